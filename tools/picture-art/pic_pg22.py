"""A hot-air balloon between two clouds: five coloured panels, the skirt, the
basket on its ropes."""
from artkit import *


def build():
    p = Picture("pg22")
    p.area("J8_mc", unary_union([circle(62, 286, 24), circle(92, 270, 30),
                                 circle(122, 288, 20), rrect(38, 280, 106, 30, 15)]))
    p.area("J9_mc", unary_union([circle(336, 70, 22), circle(366, 56, 28),
                                 circle(394, 72, 20), rrect(314, 64, 100, 30, 15)]))
    envelope = unary_union([circle(220, 136, 120),
                            poly([(112, 190), (328, 190), (262, 296), (178, 296)])])
    envelope = rounded(envelope, 20)
    left = box(0, 0, 220, 400)
    right = box(220, 0, 440, 400)
    p.area("J1_mc", envelope.intersection(left))
    p.area("J5_mc", envelope.intersection(right))
    mid = ellipse(220, 150, 76, 164).intersection(envelope)
    p.area("J2_mc", mid.intersection(left))
    p.area("J4_mc", mid.intersection(right))
    p.area("J3_mc", ellipse(220, 150, 30, 164).intersection(envelope))
    for x in (186, 254):
        p.stroke(LineString([(x, 306), (x + (6 if x < 220 else -6), 332)]))
    p.area("J7_mc", rrect(178, 282, 84, 28, 10))
    p.area("J6_mc", rounded(poly([(180, 330), (260, 330), (252, 386), (188, 386)]), 8))
    p.stroke(LineString([(184, 348), (256, 348)]),
             LineString([(206, 348), (208, 386)]), LineString([(234, 348), (232, 386)]))
    return p, [f"J{i}_mc" for i in range(1, 10)], None
