from artkit import *
from names import ROWS


def build():
    """A pig standing in a mud puddle, seen from the side."""
    p = Picture("pg32")
    p.area("T14_mc", ellipse(236, 362, 196, 22))
    legs = ((172, "T6_mc", "T10_mc"), (214, "T7_mc", "T11_mc"),
            (300, "T8_mc", "T12_mc"), (342, "T9_mc", "T13_mc"))
    for x, leg, hoof in legs:
        p.area(leg, rrect(x - 19, 270, 38, 80, 14))
        p.area(hoof, rrect(x - 19, 340, 38, 24, 9))
        p.stroke(LineString([(x, 350), (x, 364)]))
    p.stroke(curve([(374, 206), (396, 196), (404, 174), (388, 166), (380, 182),
                    (394, 192), (412, 184)]))
    p.area("T1_mc", ellipse(256, 222, 132, 92))
    p.area("T15_mc", ellipse(300, 196, 40, 30, -10))
    p.area("T4_mc", rounded(poly([(144, 136), (166, 78), (204, 146)]), 12))
    p.area("T2_mc", circle(134, 196, 74))
    p.area("T3_mc", rounded(poly([(80, 152), (54, 90), (136, 122)]), 12))
    p.area("T5_mc", ellipse(74, 218, 30, 36))
    p.dot(ellipse(66, 206, 6, 9), ellipse(84, 206, 6, 9), circle(128, 176, 10))
    p.stroke(arc(120, 226, 26, 20, 20, 120))
    return p, ROWS["pg32"], None
