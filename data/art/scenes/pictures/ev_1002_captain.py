"""Event 02: the guard captain blocks the stairs up.

A stocky man in a dented plumed helmet, moustache bristling, chest puffed out,
his spear held across the staircase behind him."""
import figures as F
import motifs as M
import palettes as P

PICTURE = 1002
SIZE = (355, 185)

FLOOR_TOP = 126


def paint(c):
    c.ambient = -0.05
    M.torch_light(c, 60, 50, 110, 0.5)
    M.torch_light(c, 295, 50, 110, 0.5)
    M.backdrop(c, P.STONE_COLD, P.STONE_COLD, FLOOR_TOP, block=(30, 15), seed=102)
    c.arch(110, 8, 245, FLOOR_TOP, P.STONE_COLD, 0.5, outline=P.STONE_COLD[0])
    c.arch(118, 16, 237, FLOOR_TOP, P.STONE_COLD, 0.05, lit=False)
    M.staircase(c, 120, 235, FLOOR_TOP + 4, 30, 9, P.STONE_WARM, width_top=80)
    for x in (60, 295):
        M.torch(c, x, 50)
    M.shadow_ellipse(c, 177, 176, 40, 6)
    F.spear(c, 92, 132, 250, 118)
    F.person(c, 177, 178, 120, arms="out", **F.CAPTAIN)
    M.banner(c, 20, 10, 22, 60, P.PURPLE_CLOTH, M.emblem_crown)
    M.banner(c, 313, 10, 22, 60, P.PURPLE_CLOTH, M.emblem_crown)
