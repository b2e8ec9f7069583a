"""House with a garden: walls, roof, door, windows, chimney and smoke, sun,
cloud, tree, bush, flowers, grass and the garden path."""
from artkit import *
import math


def flower_head(cx, cy):
    return unary_union([circle(cx + 18 * math.cos(math.radians(a)),
                               cy + 18 * math.sin(math.radians(a)), 14.5)
                        for a in range(-90, 270, 72)])


def build():
    p = Picture("pg13")
    grass = rrect(16, 320, 408, 64, 22)
    p.area("A11_mc", grass)
    # Sun with short rays, top left.
    p.area("A9_mc", circle(62, 62, 28))
    for a in range(0, 360, 45):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        p.stroke(LineString([(62 + 36 * c, 62 + 36 * s),
                             (62 + 47 * c, 62 + 47 * s)]))
    p.area("A10_mc", unary_union([circle(350, 66, 22), circle(378, 54, 28),
                                  circle(404, 68, 18),
                                  rrect(330, 58, 92, 32, 16)]))
    # Tree on the right.
    p.area("A14_mc", rrect(348, 200, 32, 146, 8))
    p.area("A13_mc", unary_union([circle(364, 186, 50), circle(332, 158, 34),
                                  circle(396, 158, 28), circle(364, 134, 36)]))
    # House.
    p.area("A8_mc", unary_union([circle(218, 58, 13), circle(236, 42, 16),
                                 circle(262, 30, 15)]))
    p.area("A7_mc", rrect(198, 70, 32, 80, 4))
    p.area("A1_mc", box(66, 170, 244, 338))
    p.area("A2_mc", rounded(poly([(40, 180), (270, 180), (155, 70)]), 8))
    p.area("A6_mc", circle(155, 142, 19))
    p.stroke(LineString([(155, 123), (155, 161)]),
             LineString([(136, 142), (174, 142)]))
    p.area("A3_mc", unary_union([box(130, 268, 180, 338), circle(155, 268, 25)]))
    p.dot(circle(170, 304, 4.5))
    for x in (82, 196):
        p.area("A4_mc" if x < 155 else "A5_mc", rrect(x, 200, 40, 44, 5))
        p.stroke(LineString([(x + 20, 200), (x + 20, 244)]),
                 LineString([(x, 222), (x + 40, 222)]))
    p.area("A12_mc", poly([(132, 338), (178, 338), (206, 384), (108, 384)])
           .intersection(grass))
    # Flowers in the grass, a bush at the corner of the house.
    heads = [(276, 292), (326, 318), (42, 274)]
    stems = []
    for cx, cy in heads[:2]:
        stems.append(rrect(cx - 7, cy, 14, 370 - cy, 7))
        stems.append(ellipse(cx + 19, cy + 52, 18, 10, -30))
    stems.append(rrect(35, 274, 14, 50, 7))
    p.area("A20_mc", *stems)
    for name, (cx, cy) in zip(("A15_mc", "A16_mc", "A17_mc"), heads):
        p.area(name, flower_head(cx, cy))
    p.area("A18_mc", *[circle(x, y, 11) for x, y in heads])
    # The bush stands in front of the left flower's stem.
    p.area("A19_mc", unary_union([circle(44, 322, 24), circle(72, 308, 26),
                                  circle(94, 326, 20), rrect(20, 318, 96, 30, 15)]))
    return p, [f"A{i}_mc" for i in range(1, 21)], None
