from artkit import *
import math


def build():
    p = Picture("lion")
    p.area("lion4_mc", curve([(300, 350), (360, 344), (392, 300), (388, 250)]).buffer(10, cap_style=1))
    p.area("lion5_mc", rot(ellipse(386, 236, 17, 26), 10, (386, 236)))
    p.area("lion3_mc", blob([(220, 220), (290, 236), (322, 300), (324, 356),
                             (294, 388), (220, 392), (146, 388), (116, 356),
                             (118, 300), (150, 236)]))
    for x in (168, 182, 258, 272):
        p.stroke(LineString([(x, 372), (x, 388)]))
    p.stroke(LineString([(200, 330), (200, 390)]), LineString([(240, 330), (240, 390)]))
    cx, cy = 220, 150
    mane = unary_union([circle(cx + 100 * math.cos(math.radians(a)),
                               cy + 94 * math.sin(math.radians(a)), 34)
                        for a in range(0, 360, 30)] + [circle(cx, cy, 100)])
    p.area("lion1_mc", mane)
    p.area("lion8_mc", circle(160, 86, 22), circle(280, 86, 22))
    p.area("lion2_mc", circle(cx, 158, 80))
    p.area("lion6_mc", unary_union([circle(198, 190, 26), circle(242, 190, 26)]))
    p.area("lion7_mc", rounded(poly([(198, 160), (242, 160), (220, 186)]), 7))
    p.dot(circle(188, 136, 10), circle(252, 136, 10))
    p.stroke(LineString([(220, 184), (220, 196)]),
             arc(208, 196, 12, 10, 0, 140), arc(232, 196, 12, 10, 40, 180))
    return p, [f"lion{i}_mc" for i in range(1, 9)], None
