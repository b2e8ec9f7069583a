from artkit import *
from names import ROWS


def build():
    """A bus driving right along the road."""
    p = Picture("pg33")
    p.area("U17_mc", rrect(20, 344, 400, 38, 19))
    p.area("U18_mc", rrect(118, 86, 190, 34, 14))
    body = rrect(30, 110, 380, 208, 30)
    p.area("U1_mc", body)
    p.area("U2_mc", box(0, 236, 440, 262).intersection(body))
    for i, area_id in enumerate(("U3_mc", "U4_mc", "U5_mc", "U6_mc")):
        p.area(area_id, rrect(52 + 60 * i, 134, 48, 68, 10))
    p.area("U8_mc", rrect(294, 134, 46, 156, 8))
    p.stroke(LineString([(317, 140), (317, 284)]))
    p.area("U7_mc", rrect(352, 134, 44, 78, 10))
    p.area("U13_mc", circle(388, 276, 13))
    p.area("U14_mc", rrect(36, 263, 24, 29, 8))
    p.area("U15_mc", rrect(396, 292, 28, 32, 10))
    p.area("U16_mc", rrect(16, 292, 28, 32, 10))
    for x, tyre, hub in ((112, "U9_mc", "U11_mc"), (322, "U10_mc", "U12_mc")):
        p.area(tyre, circle(x, 318, 40))
        p.area(hub, circle(x, 318, 17))
    return p, ROWS["pg33"], None
