"""The people of the castle, drawn as round-headed comic figures.

person(c, cx, foot, height, **look) paints one standing figure whose feet touch
y = foot, centred on x = cx.  The look names colour ramps and a few choices
(hair, headgear, face, arms); HEROINE and the other dicts below are the looks of
the story's recurring people, so every scene draws them alike.
"""
import math

import palettes as P
from paint import sphere, cylinder, vgrad

HEROINE = dict(hair=P.HAIR_GOLD, hair_style="ponytail", body=P.WHITE_CLOTH, trim=P.RED_CLOTH,
               legs=P.WOOD_DARK, cape=P.RED_CLOTH, cape_len=0.45, face="sleepy", belt=P.WOOD)
CAPTAIN = dict(hair=P.HAIR_DARK, hair_style="short", body=P.STEEL, trim=P.PURPLE_CLOTH, legs=P.IRON,
               headgear="helmet", plume=P.PURPLE_CLOTH, moustache=True, width=1.3, face="proud")
BIG_CAPTAIN = dict(CAPTAIN, width=1.2, plume2=True, face="angry", trim=P.RED_CLOTH)
MUSCLE = dict(hair=None, hair_style="bald", body=P.SKIN, trim=P.RED_CLOTH, legs=P.BLUE_CLOTH,
              width=1.7, face="grin", bare=True, arm=1.8, head=0.8)
ZOMBIE = dict(skin=P.ZOMBIE, hair=P.HAIR_DARK, hair_style="messy", body=P.WOOD, trim=P.WHITE_CLOTH,
              legs=P.WOOD_DARK, face="tired")
OFFICIAL = dict(hair=P.WHITE_CLOTH, hair_style="wig", body=P.BLUE_CLOTH, trim=P.GOLD, legs=P.BLUE_CLOTH,
                width=1.6, face="smug", sash=P.RED_CLOTH)
MOTHER = dict(hair=P.HAIR_DARK, hair_style="short", body=P.IRON, trim=P.MARBLE_ROSE, legs=P.IRON,
              headgear="helmet", flower=True, width=1.6, face="angry", apron=P.MARBLE_ROSE)
TAMER = dict(hair=P.HAIR_DARK, hair_style="long", body=P.GREEN_CLOTH, trim=P.GOLD, legs=P.WOOD,
             headgear="feather_hat", face="happy")
CHAHAL = dict(hair=P.HAIR_DARK, hair_style="short", body=P.WHITE_CLOTH, trim=P.GOLD, legs=P.WHITE_CLOTH,
              headgear="turban", turban=P.RED_CLOTH, moustache=True, width=1.4, face="proud")
APPRENTICE = dict(hair=P.HAIR_DARK, hair_style="short", body=P.WHITE_CLOTH, trim=P.BLUE_CLOTH,
                  legs=P.WOOD_DARK, headgear="toque", face="nervous")
MINISTER = dict(hair=P.HAIR_DARK, hair_style="slick", body=P.PURPLE_CLOTH, trim=P.GOLD, legs=P.PURPLE_CLOTH,
                width=0.85, face="scheming", goatee=True, monocle=True, tall=1.15)
KING = dict(hair=P.HAIR_GREY, hair_style="short", body=P.RED_CLOTH, trim=P.GOLD, legs=P.RED_CLOTH,
            cape=P.PURPLE_CLOTH, cape_len=1.0, headgear="big_crown", beard=True, face="eyes_hidden")


def person(c, cx, foot, height, arms="down", back=False, **look):
    """One figure; arms: down, up (V sign), out, hips, hold (hands in front)."""
    skin = look.get("skin", P.SKIN)
    width = look.get("width", 1.0)
    head_r = height * 0.2 * look.get("head", 1.0)
    body_h = height * 0.34 * look.get("tall", 1.0)
    leg_h = height - 2 * head_r - body_h + head_r * 0.25
    body_w = head_r * 1.35 * width
    hip = foot - leg_h
    neck = hip - body_h
    head_cy = neck - head_r * 0.8

    if look.get("cape"):
        _cape(c, cx, neck, body_w, body_h + leg_h * look.get("cape_len", 0.5), look["cape"])
    if look.get("hair_style") in ("ponytail", "long") and not back:
        _hair_back(c, cx, head_cy, head_r, look)
    _legs(c, cx, hip, foot, body_w, look.get("legs", P.WOOD_DARK))
    _body(c, cx, neck, hip, body_w, look, skin)
    _arms(c, cx, neck, body_w, body_h, head_r * look.get("arm", 1.0), arms,
          look.get("body") if not look.get("bare") else skin, skin)
    if look.get("cape") and back:
        _cape(c, cx, neck, body_w, body_h + leg_h * look.get("cape_len", 0.5), look["cape"])
    head(c, cx, head_cy, head_r, back, **look)
    return dict(head=(cx, head_cy, head_r), neck=neck, hip=hip, hands=_hand_points(cx, neck, body_w, body_h, head_r, arms))


def head(c, cx, cy, r, back=False, **look):
    """A head alone (for people half hidden: in bed, behind a door)."""
    skin = look.get("skin", P.SKIN)
    c.ellipse(cx, cy, r, r * 0.95, skin, sphere(cx, cy, r, 0.45, 1.0), outline=skin[1])
    _hair(c, cx, cy, r, look, back)
    if not back:
        _face(c, cx, cy, r, look)
    _headgear(c, cx, cy, r, look)


def _cape(c, cx, top, w, h, colours):
    c.poly([(cx - w * 0.5, top), (cx + w * 0.5, top), (cx + w * 0.85, top + h), (cx - w * 0.85, top + h)],
           colours, lambda x, y: 0.45 + 0.2 * math.sin((x - cx) * 0.5) - (y - top) / (h * 3.0), outline=colours[0])


def _legs(c, cx, hip, foot, body_w, colours):
    gap = max(1, body_w * 0.08)
    leg_w = body_w * 0.32
    for side in (-1, 1):
        x0 = cx + side * gap if side > 0 else cx - gap - leg_w
        c.rect(x0, hip, x0 + leg_w, foot - 2, colours, cylinder(x0, x0 + leg_w, 0.15, 0.7), outline=colours[0])
        c.rect(x0 - (2 if side < 0 else 0), foot - 4, x0 + leg_w + (2 if side > 0 else 0), foot,
               P.WOOD_DARK, 0.45, outline=P.INK)


def _body(c, cx, neck, hip, w, look, skin):
    colours = skin if look.get("bare") else look.get("body", P.WHITE_CLOTH)
    half = w / 2.0
    pts = [(cx - half * 0.8, neck), (cx + half * 0.8, neck), (cx + half, hip), (cx - half, hip)]
    if look.get("width", 1.0) > 1.45:   # round bellies
        c.ellipse(cx, (neck + hip) / 2.0 + 1, half * 1.05, (hip - neck) / 2.0 + 1, colours,
                  sphere(cx, (neck + hip) / 2.0, half * 1.1, 0.15, 0.9), outline=colours[0])
    else:
        c.poly(pts, colours, cylinder(cx - half, cx + half, 0.15, 0.85), outline=colours[0])
    trim = look.get("trim")
    if trim:
        c.rect(cx - half * 0.85, hip - 3, cx + half * 0.85, hip, look.get("belt", trim), 0.55)
        if not look.get("bare"):
            c.rect(cx - half * 0.35, neck, cx + half * 0.35, neck + 2, trim, 0.6)
    if look.get("sash"):
        c.poly([(cx - half * 0.7, neck + 1), (cx - half * 0.35, neck + 1), (cx + half * 0.8, hip - 3),
                (cx + half * 0.45, hip - 3)], look["sash"], 0.6)
    if look.get("apron"):
        c.rect(cx - half * 0.6, (neck + hip) / 2.0 - 2, cx + half * 0.6, hip + (hip - neck) * 0.4,
               look["apron"], vgrad(neck, hip, 0.9, 0.6), outline=look["apron"][0])
        for k in range(int(cx - half * 0.6), int(cx + half * 0.6), 3):
            c.put(k, int(hip + (hip - neck) * 0.4), look["apron"][1])


def _arm_segments(cx, neck, w, body_h, head_r, arms):
    half = w / 2.0
    sy = neck + 2
    for side in (-1, 1):
        sx = cx + side * (half * 0.85)
        if arms == "up" and side < 0:
            yield side, sx, sy, sx + side * head_r * 0.5, sy - body_h * 0.95
        elif arms == "up":
            yield side, sx, sy, sx + side * head_r * 0.25, sy + body_h * 0.75
        elif arms == "out":
            yield side, sx, sy, sx + side * body_h * 0.75, sy + body_h * 0.25
        elif arms == "raise":
            yield side, sx, sy, sx + side * head_r * 0.7, sy - body_h * 0.9
        elif arms == "hips":
            yield side, sx, sy, sx + side * half * 0.55, sy + body_h * 0.6
        elif arms == "hold":
            yield side, sx, sy, cx + side * half * 0.2, sy + body_h * 0.55
        else:
            yield side, sx, sy, sx + side * head_r * 0.2, sy + body_h * 0.8


def _hand_points(cx, neck, w, body_h, head_r, arms):
    return [(ex, ey) for side, sx, sy, ex, ey in _arm_segments(cx, neck, w, body_h, head_r, arms)]


def _arms(c, cx, neck, w, body_h, head_r, arms, sleeve, skin):
    thick = max(2.0, head_r * 0.34)
    for side, sx, sy, ex, ey in _arm_segments(cx, neck, w, body_h, head_r, arms):
        capsule(c, sx, sy, ex, ey, thick / 2.0, sleeve, 0.6)
        c.ellipse(ex, ey, thick * 0.6, thick * 0.6, skin, 0.75, outline=skin[1])


def capsule(c, x0, y0, x1, y1, radius, colours, v=0.6, outline=True):
    """A thick rounded stroke from (x0, y0) to (x1, y1): arms, tails, handles."""
    lx, ly = x1 - x0, y1 - y0
    length2 = lx * lx + ly * ly or 1e-9

    def inside(x, y):
        px, py = x + 0.5 - x0, y + 0.5 - y0
        t = max(0.0, min(1.0, (px * lx + py * ly) / length2))
        dx, dy = px - t * lx, py - t * ly
        return dx * dx + dy * dy <= radius * radius
    box = (min(x0, x1) - radius - 1, min(y0, y1) - radius - 1, max(x0, x1) + radius + 2, max(y0, y1) + radius + 2)
    c.fill(box, inside, colours, v, outline=colours[0] if outline else None)


def _hair_back(c, cx, cy, r, look):
    hair = look["hair"]
    if look["hair_style"] == "ponytail":
        c.poly([(cx + r * 0.5, cy - r * 0.6), (cx + r * 1.05, cy - r * 0.9), (cx + r * 1.55, cy + r * 0.2),
                (cx + r * 1.35, cy + r * 1.1), (cx + r * 0.9, cy + r * 0.3)], hair,
               cylinder(cx + r * 0.5, cx + r * 1.55, 0.2, 0.9), outline=hair[0])
    else:
        c.rect(cx - r * 1.05, cy, cx + r * 1.05, cy + r * 1.6, hair, vgrad(cy, cy + r * 1.6, 0.6, 0.25),
               outline=hair[0])


def _hair(c, cx, cy, r, look, back):
    style, hair = look.get("hair_style"), look.get("hair")
    if style in (None, "bald") or hair is None:
        if style == "bald":
            c.ellipse(cx - r * 0.35, cy - r * 0.55, r * 0.25, r * 0.15, P.STAR, 0.9, lit=False)
        return
    if style == "wig":
        for k in range(-2, 3):
            c.ellipse(cx + k * r * 0.55, cy - r * 0.55 + abs(k) * r * 0.45, r * 0.55, r * 0.55, hair,
                      sphere(cx + k * r * 0.55, cy - r * 0.6, r * 0.55, 0.25, 1.0), outline=hair[0])
        return
    shade = sphere(cx, cy - r * 0.3, r * 1.1, 0.15, 0.95)
    if back:
        c.ellipse(cx, cy, r * 1.05, r * 1.0, hair, shade, outline=hair[0])
        if style == "ponytail":
            capsule(c, cx, cy + r * 0.5, cx + r * 0.15, cy + r * 1.7, r * 0.3, hair, 0.6)
        return
    # a cap of hair over the top of the head, with a fringe of three locks
    c.fill((cx - r * 1.1, cy - r * 1.1, cx + r * 1.1, cy + r * 0.2),
           lambda x, y: ((x + 0.5 - cx) / (r * 1.06)) ** 2 + ((y + 0.5 - cy) / (r * 1.02)) ** 2 <= 1
           and y + 0.5 < cy - r * 0.25 + r * 0.2 * abs(math.sin((x - cx) / r * 4.5)),
           hair, shade, outline=hair[0])
    if style == "messy":
        for k in range(5):
            a = math.pi * (1.1 + k * 0.2)
            c.line(cx + r * math.cos(a), cy + r * math.sin(a), cx + r * 1.35 * math.cos(a),
                   cy + r * 1.35 * math.sin(a), hair[1])
    if style == "slick":
        c.hline(cx - r * 0.5, cx + r * 0.6, cy - r * 0.7, hair[-1])


def _eye(c, x, y, r, kind, ink):
    s = max(1, int(round(r / 9.0)))
    if kind == "sleepy":
        c.rect(x - 2 * s, y, x + 2 * s, y + s, ink, 0.0, lit=False)
    elif kind == "swirl":
        for k in range(14):
            a = k * 0.9
            rr = 0.4 + k * 0.22 * s
            c.put(int(x + rr * math.cos(a)), int(y + rr * math.sin(a)), ink[0])
    elif kind == "closed_happy":
        c.line(x - 2 * s, y + s, x, y - s, ink[0])
        c.line(x, y - s, x + 2 * s, y + s, ink[0])
        if s > 1:
            c.line(x - 2 * s, y + s + 1, x, y - s + 1, ink[0])
            c.line(x, y - s + 1, x + 2 * s, y + s + 1, ink[0])
    else:
        c.rect(x - s, y - s * 1.5, x + s, y + s * 1.5, ink, 0.0, lit=False)
        c.put(int(x - s + 1), int(y - s * 1.5) + 1, P.STAR[2])


def _face(c, cx, cy, r, look):
    kind = look.get("face", "normal")
    ink = (P.INK, P.INK)
    eye_y = cy + r * 0.1
    dx = r * 0.42
    if kind == "eyes_hidden":
        pass
    else:
        eye = {"sleepy": "sleepy", "tired": "sleepy", "swirl": "swirl", "happy": "closed_happy",
               "grin": "closed_happy"}.get(kind, "dot")
        for side in (-1, 1):
            _eye(c, cx + side * dx, eye_y, r, "sleepy" if kind == "wink" and side < 0 else eye, ink)
        if kind in ("angry", "proud", "scheming"):
            for side in (-1, 1):
                c.line(cx + side * dx * 0.4, eye_y - r * 0.22, cx + side * dx * 1.5,
                       eye_y - r * (0.42 if kind == "angry" else 0.3), P.INK)
        if kind == "tired":
            for side in (-1, 1):
                c.hline(cx + side * dx - r * 0.2, cx + side * dx + r * 0.2, eye_y + r * 0.18, P.PURPLE_CLOTH[2])
        if kind in ("teary",):
            for side in (-1, 1):
                c.ellipse(cx + side * dx, eye_y + r * 0.35, 1.2, 2, P.WATER, 0.9, lit=False)
    blush = P.RED_CLOTH[4]
    if look.get("flushed"):
        for side in (-1, 1):
            c.ellipse(cx + side * dx * 1.25, eye_y + r * 0.32, r * 0.22, r * 0.12, P.RED_CLOTH, 0.9, lit=False)
    if kind not in ("tired", "scheming", "eyes_hidden"):
        for side in (-1, 1):
            c.put(int(cx + side * dx * 1.35), int(eye_y + r * 0.3), blush)
    mouth_y = cy + r * 0.5
    if kind in ("grin", "happy", "proud"):
        c.hline(cx - r * 0.25, cx + r * 0.25, mouth_y, P.INK)
        c.hline(cx - r * 0.15, cx + r * 0.15, mouth_y + 1, P.RED_CLOTH[2])
    elif kind in ("sleepy", "teary", "nervous"):
        c.ellipse(cx, mouth_y + 1, r * 0.1 + 0.6, r * 0.1 + 0.6, P.RED_CLOTH, 0.2, lit=False)
    else:
        c.hline(cx - r * 0.15, cx + r * 0.2, mouth_y, P.INK)
    if look.get("moustache"):
        for side in (-1, 1):
            c.ellipse(cx + side * r * 0.3, cy + r * 0.38, r * 0.32, r * 0.12, P.HAIR_DARK, 0.5)
    if look.get("beard"):
        c.poly([(cx - r * 0.7, cy + r * 0.3), (cx + r * 0.7, cy + r * 0.3), (cx, cy + r * 1.6)],
               P.HAIR_GREY, vgrad(cy, cy + r * 1.6, 0.95, 0.45), outline=P.HAIR_GREY[0])
    if look.get("goatee"):
        c.poly([(cx - r * 0.2, cy + r * 0.6), (cx + r * 0.2, cy + r * 0.6), (cx, cy + r * 1.3)],
               P.HAIR_DARK, 0.4)
    if look.get("monocle"):
        c.ellipse(cx + dx, eye_y, r * 0.26, r * 0.26, P.GOLD, 0.8, outline=P.GOLD[3])
        _eye(c, cx + dx, eye_y, r, "dot", ink)
        c.line(cx + dx + r * 0.2, eye_y + r * 0.2, cx + dx + r * 0.3, eye_y + r * 1.2, P.GOLD[3])


def _headgear(c, cx, cy, r, look):
    gear = look.get("headgear")
    if gear == "helmet":
        c.fill((cx - r * 1.15, cy - r * 1.2, cx + r * 1.15, cy),
               lambda x, y: ((x + 0.5 - cx) / (r * 1.1)) ** 2 + ((y + 0.5 - cy) / (r * 1.1)) ** 2 <= 1
               and y + 0.5 < cy - r * 0.2, P.STEEL, sphere(cx, cy - r * 0.4, r * 1.1, 0.15, 1.0), outline=P.STEEL[0])
        c.rect(cx - r * 1.1, cy - r * 0.35, cx + r * 1.1, cy - r * 0.15, P.STEEL, 0.5, outline=P.STEEL[0])
        c.put(int(cx - r * 0.3), int(cy - r * 0.7), P.STEEL[0])  # the dent
        plume = look.get("plume")
        if plume:
            for k, off in enumerate((0,) + ((-0.45, 0.45) if look.get("plume2") else ())):
                c.ellipse(cx + off * r, cy - r * 1.35, r * 0.28, r * 0.55, plume,
                          vgrad(cy - r * 1.9, cy - r * 0.9, 0.9, 0.3), outline=plume[0])
        if look.get("flower"):
            for k in range(5):
                a = k * 2 * math.pi / 5
                c.ellipse(cx + r * 0.55 + math.cos(a) * r * 0.2, cy - r * 0.85 + math.sin(a) * r * 0.2,
                          r * 0.16, r * 0.16, P.MARBLE_ROSE, 0.85)
            c.ellipse(cx + r * 0.55, cy - r * 0.85, r * 0.1, r * 0.1, P.GOLD, 0.9)
    elif gear in ("crown", "big_crown"):
        big = gear == "big_crown"
        w, top = (r * 1.25, cy - r * 0.1) if big else (r * 0.7, cy - r * 0.9)
        ch = r * (1.2 if big else 0.6)
        base = top + ch * 0.55
        pts = [(cx - w, base + ch * 0.45), (cx - w, top), (cx - w * 0.5, top + ch * 0.35), (cx, top - ch * 0.1),
               (cx + w * 0.5, top + ch * 0.35), (cx + w, top), (cx + w, base + ch * 0.45)]
        c.poly(pts, P.GOLD, vgrad(top, base + ch * 0.45, 1.0, 0.45), outline=P.GOLD[1])
        c.rect(cx - w, base, cx + w, base + ch * 0.45, P.GOLD, 0.75, outline=P.GOLD[1])
        for k in (-0.55, 0, 0.55):
            c.ellipse(cx + k * w, base + ch * 0.22, max(1.2, r * 0.1), max(1.2, r * 0.1), P.RED_CLOTH, 0.9)
    elif gear == "turban":
        t = look.get("turban", P.RED_CLOTH)
        c.ellipse(cx, cy - r * 0.7, r * 1.15, r * 0.75, t, sphere(cx, cy - r * 0.9, r * 1.2, 0.2, 1.0),
                  outline=t[0])
        for k in range(3):
            c.line(cx - r * (0.9 - k * 0.3), cy - r * (0.4 + k * 0.25), cx + r * 0.9, cy - r * (1.0 + k * 0.1), t[1])
        c.ellipse(cx, cy - r * 0.65, r * 0.16, r * 0.2, P.GOLD, 0.95, outline=P.GOLD[1])
    elif gear == "toque":
        c.rect(cx - r * 0.7, cy - r * 1.3, cx + r * 0.7, cy - r * 0.6, P.WHITE_CLOTH, 0.8, outline=P.WHITE_CLOTH[0])
        for k in (-0.45, 0, 0.45):
            c.ellipse(cx + k * r, cy - r * 1.45, r * 0.42, r * 0.38, P.WHITE_CLOTH, 0.9, outline=P.WHITE_CLOTH[0])
    elif gear == "feather_hat":
        c.ellipse(cx, cy - r * 0.55, r * 1.5, r * 0.32, P.PURPLE_CLOTH, 0.5, outline=P.PURPLE_CLOTH[0])
        c.ellipse(cx, cy - r * 0.95, r * 0.8, r * 0.55, P.PURPLE_CLOTH, sphere(cx, cy - r, r, 0.2, 0.9),
                  outline=P.PURPLE_CLOTH[0])
        c.poly([(cx + r * 0.3, cy - r * 1.1), (cx + r * 1.6, cy - r * 2.1), (cx + r * 0.8, cy - r * 0.9)],
               P.GOLD, 0.85, outline=P.GOLD[1])


def sword(c, x, y, length, angle_deg=-90, colours=None):
    """A sword from its hilt at (x, y) pointing along angle (degrees, -90 = up)."""
    colours = colours or P.STEEL
    a = math.radians(angle_deg)
    dx, dy = math.cos(a), math.sin(a)
    for k in range(int(length)):
        px, py = x + dx * k, y + dy * k
        c.put(int(px), int(py), colours[4])
        c.put(int(px - dy), int(py + dx), colours[2])
        c.put(int(px + dy), int(py - dx), colours[5] if k % 3 else colours[4])
    for k in range(-4, 5):
        c.put(int(x - dy * k), int(y + dx * k), P.GOLD[3])
    for k in range(1, 5):
        c.put(int(x - dx * k), int(y - dy * k), P.WOOD[2])


def spear(c, x0, y0, x1, y1):
    c.line(x0, y0, x1, y1, P.WOOD[3])
    c.line(x0 + 1, y0, x1 + 1, y1, P.WOOD[2])
    a = math.atan2(y1 - y0, x1 - x0)
    tip = (x1 + 8 * math.cos(a), y1 + 8 * math.sin(a))
    c.poly([(x1 + 3 * math.sin(a), y1 - 3 * math.cos(a)), tip, (x1 - 3 * math.sin(a), y1 + 3 * math.cos(a))],
           P.STEEL, 0.85, outline=P.STEEL[1])


def sweat(c, x, y, size=3):
    c.ellipse(x, y, size * 0.6, size, P.WATER, 0.85, lit=False, outline=P.WATER[2])
    c.put(int(x - size * 0.2), int(y - size * 0.3), P.STAR[2])


def sparkle(c, x, y, size=3, colours=None):
    colours = colours or P.STAR
    c.hline(x - size, x + size + 1, y, colours[1])
    c.vline(x, y - size, y + size + 1, colours[1])
    c.put(x, y, colours[2])


def steam(c, x, y, height, seed=0):
    for k in range(int(height)):
        c.put(int(x + 2.5 * math.sin(k * 0.35 + seed)), int(y - k), P.WHITE_CLOTH[3 if k % 4 else 4])


def little_star(c, x, y, colours=None):
    from motifs import emblem_star
    emblem_star(c, x, y, 3.5, colours or P.GOLD)


def lying(c, x, y, length, look, stars=True):
    """A knocked-out figure flat on its back, head at x, resting on the line y."""
    r = length * 0.16
    body = look.get("skin", P.SKIN) if look.get("bare") else look.get("body", P.WHITE_CLOTH)
    capsule(c, x + r * 2.2, y - r * 0.55, x + length * 0.72, y - r * 0.55, r * 0.62, look.get("legs", P.WOOD_DARK), 0.5)
    capsule(c, x + r * 0.9, y - r * 0.75, x + length * 0.45, y - r * 0.75, r * 0.85, body, 0.6)
    c.rect(x + length * 0.7, y - r * 1.5, x + length * 0.76, y, P.WOOD_DARK, 0.4, outline=P.INK)
    skin = look.get("skin", P.SKIN)
    c.ellipse(x, y - r, r, r, skin, sphere(x, y - r, r, 0.45, 1.0), outline=skin[1])
    flat = dict(look, face="swirl")
    _hair(c, x, y - r, r, flat, False)
    _face(c, x, y - r, r, flat)
    _headgear(c, x, y - r, r, flat)
    if stars:
        for k in range(3):
            a = k * 2.1
            little_star(c, int(x + r * 1.4 * math.cos(a)), int(y - r * 2.6 + r * 0.4 * math.sin(a)))


def dragon(c, cx, foot, size, scales=None, belly=None, ribbon=None):
    """A big friendly dragon sitting up: round belly, small wings, snout and a curly tail."""
    scales = scales or P.LEAF
    belly = belly or P.GOLD
    s = size
    capsule(c, cx + s * 0.3, foot - s * 0.12, cx + s * 0.75, foot - s * 0.3, s * 0.09, scales, 0.5)
    c.ellipse(cx + s * 0.8, foot - s * 0.36, s * 0.08, s * 0.08, scales, 0.6, outline=scales[0])
    for side in (-1, 1):  # wings
        wx = cx + side * s * 0.3
        c.poly([(wx, foot - s * 0.62), (wx + side * s * 0.3, foot - s * 0.88), (wx + side * s * 0.26, foot - s * 0.7),
                (wx + side * s * 0.32, foot - s * 0.62), (wx + side * s * 0.08, foot - s * 0.5)],
               scales, 0.35, outline=scales[0])
    c.ellipse(cx, foot - s * 0.33, s * 0.32, s * 0.34, scales, sphere(cx, foot - s * 0.35, s * 0.34, 0.15, 1.0),
              outline=scales[0])
    c.ellipse(cx, foot - s * 0.28, s * 0.2, s * 0.25, belly, vgrad(foot - s * 0.5, foot, 0.95, 0.5), outline=belly[1])
    for k in range(4):
        c.hline(cx - s * 0.14, cx + s * 0.14, foot - s * (0.12 + k * 0.1), belly[1])
    for side in (-1, 1):  # feet and arms
        c.ellipse(cx + side * s * 0.22, foot - s * 0.04, s * 0.12, s * 0.05, scales, 0.55, outline=scales[0])
        capsule(c, cx + side * s * 0.25, foot - s * 0.5, cx + side * s * 0.12, foot - s * 0.38, s * 0.05, scales, 0.6)
    hy = foot - s * 0.78
    c.ellipse(cx, hy, s * 0.24, s * 0.2, scales, sphere(cx, hy, s * 0.24, 0.2, 1.0), outline=scales[0])
    c.ellipse(cx, hy + s * 0.1, s * 0.16, s * 0.1, scales, 0.75, outline=scales[0])
    for side in (-1, 1):
        c.put(int(cx + side * s * 0.06), int(hy + s * 0.09), P.INK)
        c.poly([(cx + side * s * 0.12, hy - s * 0.15), (cx + side * s * 0.2, hy - s * 0.34),
                (cx + side * s * 0.2, hy - s * 0.12)], belly, 0.8, outline=belly[1])
        _eye(c, cx + side * s * 0.1, hy - s * 0.03, s * 0.2, "closed_happy", (P.INK, P.INK))
    c.hline(cx - s * 0.05, cx + s * 0.06, hy + s * 0.15, P.INK)
    if ribbon:
        hx, hy2 = cx + s * 0.2, hy - s * 0.3
        c.poly([(hx, hy2), (hx - s * 0.08, hy2 - s * 0.05), (hx - s * 0.08, hy2 + s * 0.05)], ribbon, 0.7, outline=ribbon[0])
        c.poly([(hx, hy2), (hx + s * 0.08, hy2 - s * 0.05), (hx + s * 0.08, hy2 + s * 0.05)], ribbon, 0.7, outline=ribbon[0])
    return (cx, hy)


def paper(c, x, y, w, h, lines=3, stamp=True):
    """A sheet of paper with scribbled lines and a red stamp."""
    c.rect(x, y, x + w, y + h, P.WHITE_CLOTH, vgrad(y, y + h, 0.95, 0.75), outline=P.WHITE_CLOTH[1])
    for k in range(lines):
        ly = y + 3 + k * max(2, (h - 6) // max(1, lines))
        c.hline(x + 2, x + w - 3 - (k % 2) * 3, ly, P.HAIR_DARK[2])
    if stamp:
        c.ellipse(x + w - 4, y + h - 4, 2.5, 2.5, P.RED_CLOTH, 0.7, lit=False)
