"""An apple tree: the leafy crown with five apples, the trunk with its knot
hole, the grass, a fallen apple and a basket."""
from artkit import *


def apple(cx, cy, r):
    return unary_union([circle(cx - r * 0.35, cy, r * 0.8), circle(cx + r * 0.35, cy, r * 0.8),
                        circle(cx, cy + r * 0.2, r * 0.8)])


def build():
    p = Picture("pg25")
    p.area("M9_mc", rrect(16, 330, 408, 54, 26))
    p.area("M2_mc", poly([(186, 380), (200, 330), (204, 220), (236, 220),
                          (240, 330), (254, 380)]))
    p.area("M11_mc", ellipse(220, 292, 13, 18))
    crown = unary_union([circle(220, 150, 110), circle(120, 170, 74), circle(320, 170, 74),
                         circle(160, 80, 62), circle(280, 80, 62), circle(220, 60, 56),
                         circle(170, 230, 56), circle(270, 230, 56)])
    p.area("M1_mc", crown)
    spots = [(150, 112), (262, 96), (316, 196), (210, 196), (112, 214)]
    for k, (x, y) in enumerate(spots):
        p.area(f"M{k + 3}_mc", apple(x, y, 28))
        p.stroke(LineString([(x, y - 20), (x + 4, y - 32)]))
    p.area("M8_mc", apple(112, 354, 22))
    p.stroke(LineString([(112, 336), (116, 326)]))
    basket = rounded(poly([(298, 318), (398, 318), (386, 378), (310, 378)]), 8)
    p.stroke(arc(348, 322, 40, 40, 180, 360))
    p.area("M10_mc", basket)
    p.stroke(LineString([(302, 340), (394, 340)]), LineString([(306, 360), (390, 360)]))
    return p, [f"M{i}_mc" for i in range(1, 12)], None
