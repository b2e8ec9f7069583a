"""A ladybird on a leaf: two wings with spots, head with big eyes and
antennae; the leaf in two halves, its stalk and a second leaf behind."""
from artkit import *
import math


def lens(p0, p1, half_width):
    """A pointed leaf from p0 to p1: the overlap of two equal circles."""
    (x0, y0), (x1, y1) = p0, p1
    half_len = math.hypot(x1 - x0, y1 - y0) / 2
    r = (half_len ** 2 + half_width ** 2) / (2 * half_width)
    off = r - half_width
    ux, uy = (x1 - x0) / (2 * half_len), (y1 - y0) / (2 * half_len)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    a = circle(mx - uy * off, my + ux * off, r)
    b = circle(mx + uy * off, my - ux * off, r)
    return rounded(a.intersection(b), 6)


def build():
    p = Picture("pg24")
    base, tip = (58, 356), (404, 52)
    p.area("L10_mc", lens((84, 364), (392, 320), 46))
    p.vein(LineString([(96, 362), (380, 322)]))
    p.area("L3_mc", curve([(70, 346), (48, 370), (26, 378)]).buffer(11, cap_style=1))
    leaf = lens(base, tip, 112)
    ux, uy = tip[0] - base[0], tip[1] - base[1]
    # The half of the page on the upper-left side of the midrib.
    upper = poly([(base[0] - ux, base[1] - uy), (tip[0] + ux, tip[1] + uy),
                  (tip[0] + ux + uy, tip[1] + uy - ux),
                  (base[0] - ux + uy, base[1] - uy - ux)])
    p.area("L1_mc", leaf.intersection(upper))
    p.area("L2_mc", leaf.difference(upper))
    cx, cy = 226, 206
    # The antennae grow from the top of the head, clear of the eyes.
    p.stroke(curve([(214, 91), (200, 80), (176, 75)]),
             curve([(238, 91), (252, 80), (276, 75)]))
    p.dot(circle(172, 75, 8), circle(280, 75, 8))
    p.area("L6_mc", ellipse(cx, 130, 50, 40))
    p.area("L9_mc", circle(204, 118, 15), circle(248, 118, 15))
    p.dot(circle(205, 127, 5), circle(247, 127, 5))
    p.stroke(arc(cx, 138, 14, 9, 25, 155))
    body = ellipse(cx, cy + 22, 98, 92)
    p.area("L4_mc", body.intersection(box(0, 0, cx, 400)))
    p.area("L5_mc", body.intersection(box(cx, 0, 440, 400)))
    spots = (circle(cx - 52, 192, 18), circle(cx - 66, 254, 16), circle(cx - 26, 286, 15))
    p.area("L7_mc", *spots)
    p.area("L8_mc", *[mirror(c, cx) for c in spots])
    return p, [f"L{i}_mc" for i in range(1, 11)], None
