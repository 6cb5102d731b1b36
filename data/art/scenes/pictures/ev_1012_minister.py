"""Event 12: the throne room and the scheming minister.

A red carpet runs to a tall, empty throne; before it the thin minister with a
pointed beard and a monocle rubs his hands together."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1012
SIZE = (355, 185)

FLOOR_TOP = 120


def paint(c):
    c.add_light(177, 60, 150, 0.4)
    M.backdrop(c, P.MARBLE, P.MARBLE, FLOOR_TOP, block=(58, 20), seed=112, wall_v=(0.35, 0.5), floor_v=(0.35, 0.7))
    for x in (30, 100, 241, 311):
        M.column(c, x, 18, FLOOR_TOP - 8, 14, P.MARBLE, cap=P.GOLD, fluted=True)
    for x in (138, 195):
        M.banner(c, x, 6, 22, 56, P.PURPLE_CLOTH, M.emblem_crown)
    M.carpet(c, FLOOR_TOP - 2, 185, 50, 150, P.RED_CLOTH, trim=P.GOLD)
    M.throne(c, 177, 118, 96)
    M.shadow_ellipse(c, 110, 176, 26, 5)
    F.person(c, 110, 178, 122, arms="hold", **F.MINISTER)
    for x, y in ((96, 120), (124, 118)):
        F.sparkle(c, x, y, 2, P.GOLD)     # the hand-rubbing glint
