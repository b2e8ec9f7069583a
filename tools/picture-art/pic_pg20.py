"""A smiling snail in the grass: a three-ring shell, body, head, two eye
stalks, the ground and a leaf to eat."""
from artkit import *


def build():
    p = Picture("pg20")
    p.area("H7_mc", rrect(16, 334, 408, 50, 24))
    for x in (40, 120, 200, 280, 360):
        p.stroke(LineString([(x, 358), (x + 8, 346)]), LineString([(x + 14, 360), (x + 20, 348)]))
    p.area("H8_mc", blob([(352, 344), (372, 300), (404, 274), (420, 282),
                          (414, 322), (384, 346)]))
    p.vein(curve([(360, 340), (386, 310), (412, 282)]))
    p.area("H6_mc", curve([(318, 222), (304, 180), (300, 132)]).buffer(10, cap_style=1),
           circle(298, 124, 17))
    p.area("H9_mc", curve([(346, 222), (362, 182), (374, 136)]).buffer(10, cap_style=1),
           circle(376, 128, 17))
    p.dot(circle(302, 124, 7), circle(380, 128, 7))
    body = blob([(40, 336), (60, 302), (200, 296), (300, 290), (330, 240),
                 (376, 236), (394, 280), (372, 330), (300, 344), (120, 346)])
    p.area("H4_mc", body)
    p.area("H5_mc", circle(344, 250, 48))
    p.dot(circle(328, 242, 6), circle(360, 242, 6))
    p.stroke(arc(344, 260, 17, 12, 20, 160))
    p.area("H1_mc", circle(176, 200, 110))
    p.area("H2_mc", circle(188, 192, 74))
    p.area("H3_mc", circle(198, 184, 38))
    p.stroke(curve([(198, 184), (212, 180), (210, 200), (192, 206)]))
    return p, [f"H{i}_mc" for i in range(1, 10)], None
