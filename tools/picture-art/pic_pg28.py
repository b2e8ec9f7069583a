from artkit import *
from names import ROWS


def build():
    """A parrot on a branch, facing left."""
    p = Picture("pg28")
    p.area("P8_mc", curve([(206, 262), (192, 316), (180, 366)]).buffer(15, cap_style=1))
    p.area("P9_mc", curve([(234, 262), (248, 316), (260, 366)]).buffer(15, cap_style=1))
    p.area("P7_mc", curve([(220, 262), (220, 320), (220, 372)]).buffer(16, cap_style=1))
    p.area("P1_mc", ellipse(218, 200, 74, 100))
    p.area("P3_mc", ellipse(204, 220, 44, 64))
    wing = blob([(250, 140), (290, 172), (302, 240), (290, 310), (270, 350),
                 (248, 300), (236, 220)])
    p.area("P4_mc", wing)
    p.area("P5_mc", wing.intersection(box(0, 250, 440, 290)))
    p.area("P6_mc", wing.intersection(box(0, 290, 440, 400)))
    p.area("P13_mc", rounded(poly([(30, 292), (410, 280), (412, 306), (32, 318)]), 12))
    p.area("P16_mc", rot(ellipse(368, 250, 46, 20), -35, (368, 250)))
    p.stroke(curve([(336, 272), (368, 250), (402, 226)]))
    for cx in (188, 236):
        p.area("P14_mc" if cx < 220 else "P15_mc", ellipse(cx, 296, 20, 13))
        p.stroke(LineString([(cx - 7, 300), (cx - 7, 309)]),
                 LineString([(cx + 7, 300), (cx + 7, 309)]))
    p.area("P2_mc", circle(200, 106, 62))
    p.area("P12_mc", ellipse(186, 98, 26, 24))
    p.dot(circle(182, 98, 9))
    p.area("P11_mc", blob([(148, 128), (138, 148), (152, 162), (170, 154), (172, 134)]))
    p.area("P10_mc", blob([(166, 88), (138, 90), (116, 110), (110, 140), (116, 164),
                           (128, 148), (144, 134), (168, 130)]))
    return p, ROWS["pg28"], None
