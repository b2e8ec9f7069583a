from artkit import *
from names import ROWS


def build():
    """A spotted giraffe looking right."""
    p = Picture("pg34")
    p.stroke(curve([(86, 214), (64, 250), (58, 296)]))
    p.area("W13_mc", ellipse(58, 306, 12, 20))
    for x, area_id in ((108, "W9_mc"), (150, "W10_mc"), (226, "W11_mc"), (268, "W12_mc")):
        p.area(area_id, rrect(x - 15, 244, 30, 130, 14))
        p.stroke(LineString([(x - 15, 356), (x + 15, 356)]))
    neck = rounded(poly([(206, 226), (272, 214), (342, 96), (298, 72)]), 12)
    p.area("W2_mc", neck)
    p.area("W1_mc", ellipse(186, 228, 112, 56))
    p.area("W17_mc", ellipse(266, 162, 16, 20, 30).intersection(neck))
    p.area("W18_mc", ellipse(302, 112, 14, 18, 30).intersection(neck))
    body = ellipse(186, 228, 112, 56)
    p.area("W14_mc", ellipse(130, 214, 26, 20).intersection(body))
    p.area("W15_mc", ellipse(196, 240, 28, 20, -10).intersection(body))
    p.area("W16_mc", ellipse(252, 214, 22, 18).intersection(body))
    p.area("W7_mc", unary_union([rrect(302, 30, 10, 30, 5), circle(307, 30, 11)]))
    p.area("W8_mc", unary_union([rrect(326, 30, 10, 30, 5), circle(331, 30, 11)]))
    p.area("W5_mc", ellipse(276, 62, 26, 12, -20))
    p.area("W6_mc", ellipse(360, 52, 24, 12, -40))
    p.area("W3_mc", ellipse(326, 80, 52, 34, 15))
    p.area("W4_mc", ellipse(372, 106, 30, 25, 18))
    p.dot(circle(322, 74, 8), circle(380, 100, 3.5), circle(366, 96, 3.5))
    p.stroke(arc(364, 112, 16, 9, 30, 130))
    return p, ROWS["pg34"], None
