"""A smiling turtle walking on the sand: shell dome with its centre and side
plates and rim, head, near and far legs, tail and the ground."""
from artkit import *


def hexagon(cx, cy, rx, ry):
    return rounded(poly([(cx - rx, cy), (cx - rx / 2, cy - ry), (cx + rx / 2, cy - ry),
                         (cx + rx, cy), (cx + rx / 2, cy + ry), (cx - rx / 2, cy + ry)]), 8)


def build():
    p = Picture("pg26")
    p.area("N10_mc", rrect(16, 340, 408, 44, 22))
    p.area("N8_mc", rrect(132, 262, 40, 72, 18), rrect(272, 262, 40, 72, 18))
    p.area("N7_mc", ellipse(46, 282, 28, 13, 20))
    neck = curve([(320, 250), (352, 232), (372, 200)]).buffer(22, cap_style=1)
    p.area("N4_mc", unary_union([neck, ellipse(376, 180, 44, 38)]))
    p.dot(circle(386, 168, 7))
    p.stroke(arc(384, 190, 22, 12, 20, 120))
    p.area("N5_mc", rrect(86, 262, 50, 84, 20))
    p.area("N6_mc", rrect(240, 262, 50, 84, 20))
    for x in (98, 110, 122, 252, 264, 276):
        p.stroke(LineString([(x, 332), (x, 344)]))
    dome = ellipse(200, 262, 150, 150).intersection(box(0, 0, 440, 262))
    p.area("N1_mc", dome)
    p.area("N9_mc", hexagon(106, 214, 44, 40), hexagon(294, 214, 44, 40))
    p.area("N2_mc", hexagon(200, 188, 62, 56))
    p.area("N3_mc", rrect(40, 246, 320, 34, 17))
    return p, [f"N{i}_mc" for i in range(1, 11)], None
