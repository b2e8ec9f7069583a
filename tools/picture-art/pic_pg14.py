"""Car seen from the side, with a smiling driver: body, roof, windows, door,
wheels and hubcaps, lights and bumpers."""
from artkit import *

DY = 0


def build():
    p = Picture("pg14")
    p.area("B2_mc", rounded(poly([(110, 204 + DY), (150, 92 + DY),
                                  (292, 92 + DY), (352, 204 + DY)]), 16))
    p.area("B4_mc", rounded(poly([(132, 196 + DY), (164, 110 + DY),
                                  (222, 110 + DY), (222, 196 + DY)]), 8))
    p.area("B3_mc", rounded(poly([(238, 196 + DY), (238, 110 + DY),
                                  (282, 110 + DY), (330, 196 + DY)]), 8))
    p.area("B13_mc", circle(262, 152 + DY, 19))
    p.dot(circle(256, 148 + DY, 3.5), circle(270, 148 + DY, 3.5))
    p.stroke(arc(263, 156 + DY, 8, 6, 20, 160))
    p.area("B12_mc", rrect(46, 254 + DY, 40, 26, 13), rrect(380, 254 + DY, 36, 26, 13))
    p.area("B1_mc", rounded(poly([(56, 200 + DY), (76, 172 + DY), (396, 172 + DY),
                                  (406, 206 + DY), (406, 276 + DY),
                                  (56, 276 + DY)]), 22))
    p.area("B11_mc", rrect(190, 186 + DY, 86, 66, 10))
    p.stroke(LineString([(244, 206 + DY), (262, 206 + DY)]))
    p.area("B9_mc", ellipse(390, 208 + DY, 12, 17))
    p.area("B10_mc", rrect(60, 192 + DY, 20, 32, 7))
    for cx, tyre, hub in ((136, "B6_mc", "B8_mc"), (332, "B5_mc", "B7_mc")):
        p.area(tyre, circle(cx, 288 + DY, 46))
        p.area(hub, circle(cx, 288 + DY, 20))
        p.dot(circle(cx, 288 + DY, 5))
    # Enlarge the car to fill the page.
    p.fit(1.06, (231, 214), 0, -10)
    return p, [f"B{i}_mc" for i in range(1, 14)], None
