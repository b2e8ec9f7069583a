"""A steam train: the engine with cab, roof, window, boiler, dome, chimney,
smoke, light, cowcatcher and wheels, a wagon carrying three balls, rails."""
from artkit import *


def build():
    p = Picture("pg17")
    p.area("E20_mc", rrect(16, 348, 408, 20, 8))
    # Wagon with three balls.
    p.area("E17_mc", circle(54, 224, 24))
    p.area("E19_mc", circle(128, 226, 22))
    p.area("E18_mc", circle(92, 214, 27))
    p.area("E14_mc", rrect(24, 234, 130, 82, 10))
    p.stroke(LineString([(154, 296), (172, 296)]))
    # Engine.
    p.area("E6_mc", unary_union([circle(316, 98, 17), circle(344, 76, 21),
                                 circle(380, 60, 18)]))
    p.area("E5_mc", rounded(poly([(298, 222), (294, 156), (280, 126), (340, 126),
                                  (326, 156), (322, 222)]), 5))
    # The dome sits high enough on the boiler to show a finger-wide cap.
    p.area("E8_mc", circle(362, 214, 24))
    p.area("E1_mc", box(170, 150, 262, 300))
    p.area("E2_mc", rrect(158, 132, 116, 26, 10))
    p.area("E3_mc", rrect(186, 172, 58, 54, 8))
    p.area("E4_mc", rrect(250, 216, 150, 96, 36))
    p.area("E10_mc", ellipse(398, 248, 11, 17))
    p.area("E9_mc", rounded(poly([(380, 298), (404, 298), (420, 344), (372, 344)]), 4))
    wheels = (("E11_mc", 214, 308, 40), ("E12_mc", 300, 320, 28),
              ("E13_mc", 360, 320, 28), ("E15_mc", 57, 319, 29),
              ("E16_mc", 123, 319, 29))
    for name, x, y, r in wheels:
        p.area(name, circle(x, y, r))
    # Hubs: small on the small wheels so their rims stay wide enough for a
    # finger; the driving wheel's hub, with the rod starting at its rim, is
    # itself a finger target. No axle dots: they would crowd the hubs.
    big = circle(214, 308, 19)
    p.area("E21_mc", *[circle(x, y, 6.5) if r < 30 else big for _, x, y, r in wheels])
    p.stroke(LineString([(214, 308), (300, 320), (360, 320)]).difference(big))
    names = [f"E{i}_mc" for i in range(1, 22) if i != 7]
    return p, names, None
