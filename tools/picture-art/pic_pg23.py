"""A sailing boat on the sea: hull with a stripe and portholes, mast, two
sails and a flag; two bands of waves, the sun and two clouds."""
from artkit import *
import math


def waves(top, amp, period, bottom):
    pts = [(x, top + amp * math.sin(x / period)) for x in range(16, 425, 3)]
    return rounded(poly(pts + [(424, bottom), (16, bottom)]), 4)


def build():
    p = Picture("pg23")
    p.area("K9_mc", circle(70, 70, 32))
    for a in range(0, 360, 45):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        p.stroke(LineString([(70 + 40 * c, 70 + 40 * s), (70 + 52 * c, 70 + 52 * s)]))
    p.area("K10_mc", unary_union([circle(344, 74, 20), circle(370, 60, 26),
                                  circle(396, 76, 18), rrect(322, 68, 96, 28, 14)]))
    p.area("K12_mc", unary_union([circle(300, 150, 14), circle(318, 140, 18),
                                  circle(338, 152, 12), rrect(288, 148, 62, 20, 10)]))
    sea = rrect(16, 200, 408, 184, 20)
    p.area("K8_mc", waves(304, 6, 16, 384).intersection(sea))
    p.area("K5_mc", rrect(207, 40, 22, 250, 9))
    p.area("K6_mc", rounded(poly([(226, 42), (270, 56), (226, 70)]), 3))
    p.area("K3_mc", rounded(poly([(204, 70), (204, 266), (76, 266)]), 8))
    p.area("K4_mc", rounded(poly([(234, 96), (234, 266), (344, 266)]), 8))
    hull = rounded(poly([(52, 270), (392, 270), (336, 346), (108, 346)]), 12)
    p.area("K1_mc", hull)
    p.area("K2_mc", hull.intersection(box(0, 270, 440, 296)))
    p.area("K7_mc", *[circle(x, 318, 11) for x in (168, 220, 272)])
    p.area("K11_mc", waves(346, 7, 13, 384).intersection(sea))
    return p, [f"K{i}_mc" for i in range(1, 13)], None
