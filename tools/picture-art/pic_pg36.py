from artkit import *
from names import ROWS


def build():
    """A frog sitting on a lily pad in a pond."""
    p = Picture("pg36")
    p.area("X13_mc", rrect(20, 290, 400, 96, 30))
    pad = ellipse(208, 334, 154, 42).difference(poly([(214, 336), (150, 392), (104, 382)]))
    p.area("X12_mc", pad)
    p.area("X15_mc", ellipse(388, 352, 28, 11))
    lotus = unary_union([rot(ellipse(388, 320, 10, 20), a, (388, 340))
                         for a in (-36, -18, 0, 18, 36)])
    p.area("X14_mc", rounded(lotus, 2))
    p.area("X8_mc", ellipse(140, 282, 54, 40, -20))
    p.area("X9_mc", ellipse(300, 282, 54, 40, 20))
    for area_id, sx in (("X10_mc", 1), ("X11_mc", -1)):
        x = 220 - sx * 100
        p.area(area_id, ellipse(x, 322, 34, 14))
        p.stroke(LineString([(x - sx * 18, 314), (x - sx * 24, 330)]),
                 LineString([(x - sx * 6, 316), (x - sx * 9, 334)]))
    p.area("X1_mc", ellipse(220, 250, 82, 74))
    p.area("X5_mc", ellipse(220, 266, 50, 50))
    for x, area_id in ((176, "X6_mc"), (264, "X7_mc")):
        p.area(area_id, unary_union([rrect(x - 14, 262, 28, 54, 12),
                                     ellipse(x, 318, 24, 11)]))
        p.stroke(LineString([(x - 8, 312), (x - 10, 326)]), LineString([(x + 8, 312), (x + 10, 326)]))
    p.area("X3_mc", circle(166, 108, 34))
    p.area("X4_mc", circle(274, 108, 34))
    p.area("X2_mc", ellipse(220, 166, 104, 66))
    p.dot(circle(166, 104, 14), circle(274, 104, 14), circle(206, 150, 3.5), circle(234, 150, 3.5))
    p.stroke(arc(220, 170, 58, 28, 20, 160))
    return p, ROWS["pg36"], None
