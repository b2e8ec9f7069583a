from artkit import *
from extra import quad_split
from names import ROWS


def build():
    """A kite flying under a cloud, with bows on its tail."""
    p = Picture("pg35")
    p.area("V9_mc", unary_union([circle(338, 74, 30), circle(372, 62, 36),
                                 circle(402, 82, 22), rrect(316, 72, 108, 36, 18)]))
    top, right, bottom, left = (190, 26), (312, 118), (190, 276), (76, 138)
    m, parts = quad_split(top, right, bottom, left)
    kite = rounded(poly([top, right, bottom, left]), 8)
    for area_id, part in zip(("V1_mc", "V2_mc", "V3_mc", "V4_mc"), parts):
        p.area(area_id, part.buffer(0.01).intersection(kite))
    tail = curve([(190, 276), (218, 314), (264, 322), (304, 302), (344, 318), (374, 350)])
    p.stroke(tail)
    p.stroke(curve([(76, 138), (60, 220), (40, 330)]))
    for area_id, (x, y), turn in (("V5_mc", (222, 316), 30), ("V6_mc", (300, 304), -15),
                                  ("V8_mc", (370, 346), 45)):
        bow = unary_union([rounded(poly([(x, y), (x - 32, y - 18), (x - 32, y + 18)]), 4),
                           rounded(poly([(x, y), (x + 32, y - 18), (x + 32, y + 18)]), 4),
                           circle(x, y, 8)])
        p.area(area_id, rot(bow, turn, (x, y)))
    return p, ROWS["pg35"], None
