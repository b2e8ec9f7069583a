from artkit import *
from names import ROWS


def build():
    """A duck walking on the grass beside a flower."""
    p = Picture("pg31")
    p.area("S7_mc", rrect(24, 346, 392, 38, 19))
    p.stroke(LineString([(196, 296), (196, 346)]), LineString([(250, 292), (250, 346)]))
    for area_id, x in (("S5_mc", 196), ("S6_mc", 250)):
        p.area(area_id, rounded(poly([(x - 2, 330), (x - 36, 366), (x + 26, 366)]), 6))
    p.stroke(LineString([(372, 330), (372, 350)]))
    p.area("S8_mc", unary_union([circle(372 + 20 * dx, 300 + 20 * dy, 15)
                                 for dx, dy in ((0, -1), (0.95, -0.31), (0.59, 0.81),
                                                (-0.59, 0.81), (-0.95, -0.31))]))
    p.area("S9_mc", circle(372, 300, 12))
    head = unary_union([circle(148, 132, 58), rrect(112, 150, 76, 110, 38)])
    p.area("S2_mc", head)
    p.area("S1_mc", blob([(112, 230), (160, 206), (236, 212), (300, 196), (348, 140),
                          (354, 206), (338, 262), (284, 300), (190, 308), (124, 290),
                          (100, 260)]))
    p.area("S3_mc", blob([(190, 236), (250, 220), (316, 226), (302, 266), (250, 282),
                          (204, 268)]))
    p.stroke(arc(262, 244, 28, 18, 30, 150), arc(230, 240, 26, 16, 40, 150))
    p.area("S4_mc", rounded(unary_union([ellipse(84, 152, 40, 17),
                                         ellipse(90, 166, 34, 12)]), 2))
    p.dot(circle(138, 118, 9))
    p.stroke(LineString([(58, 158), (100, 158)]))
    return p, ROWS["pg31"], None
