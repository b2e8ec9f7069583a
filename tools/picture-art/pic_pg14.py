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
    # The driver's face: eyes high and a smile low leave open cheeks.
    p.area("B13_mc", circle(264, 150 + DY, 24))
    p.dot(circle(256, 140 + DY, 3), circle(272, 140 + DY, 3))
    p.stroke(arc(264, 158 + DY, 9, 6, 20, 160))
    # Bumpers reach past the body's corners and below it.
    p.area("B12_mc", rrect(32, 248 + DY, 58, 46, 14), rrect(372, 248 + DY, 50, 46, 14))
    p.area("B1_mc", rounded(poly([(56, 200 + DY), (76, 172 + DY), (396, 172 + DY),
                                  (406, 206 + DY), (406, 276 + DY),
                                  (56, 276 + DY)]), 22))
    p.area("B11_mc", rrect(190, 186 + DY, 86, 66, 10))
    p.stroke(LineString([(244, 206 + DY), (262, 206 + DY)]))
    p.area("B9_mc", ellipse(390, 208 + DY, 12, 17))
    p.area("B10_mc", rrect(60, 192 + DY, 20, 32, 7))
    for cx, tyre, hub in ((136, "B6_mc", "B8_mc"), (332, "B5_mc", "B7_mc")):
        p.area(tyre, circle(cx, 288 + DY, 46))
        p.area(hub, circle(cx, 288 + DY, 24))
        p.dot(circle(cx, 288 + DY, 4))
    # Enlarge the car to fill the page.
    p.fit(1.06, (231, 214), 0, -10)
    return p, [f"B{i}_mc" for i in range(1, 14)], None
