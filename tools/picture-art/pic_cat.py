from artkit import *


def build():
    p = Picture("cat")
    p.area("cat7_mc", curve([(280, 352), (350, 350), (392, 300), (394, 240),
                             (378, 196)]).buffer(16, cap_style=1))
    p.area("cat1_mc", blob([(220, 200), (280, 215), (312, 290), (318, 350),
                            (290, 382), (220, 388), (150, 382), (122, 350),
                            (128, 290), (160, 215)]))
    p.area("cat11_mc", ellipse(220, 308, 52, 62))
    p.area("cat8_mc", ellipse(178, 372, 36, 22))
    p.area("cat9_mc", ellipse(262, 372, 36, 22))
    p.stroke(curve([(170, 362), (172, 378)]), curve([(186, 362), (184, 378)]),
             curve([(254, 362), (256, 378)]), curve([(270, 362), (268, 378)]))
    p.area("cat13_mc", rrect(150, 196, 140, 34, 17))
    p.area("cat3_mc", rounded(poly([(106, 112), (112, 10), (200, 56)]), 10))
    p.area("cat4_mc", rounded(poly([(334, 112), (328, 10), (240, 56)]), 10))
    p.area("cat5_mc", rounded(poly([(124, 96), (128, 34), (180, 64)]), 7))
    p.area("cat6_mc", rounded(poly([(316, 96), (312, 34), (260, 64)]), 7))
    p.area("cat2_mc", ellipse(220, 134, 112, 80))
    p.area("cat10_mc", unary_union([circle(196, 178, 30), circle(244, 178, 30)]))
    p.area("cat12_mc", rounded(poly([(197, 148), (243, 148), (220, 176)]), 6))
    p.dot(ellipse(174, 124, 12, 17), ellipse(266, 124, 12, 17))
    p.stroke(curve([(220, 170), (220, 182)]),
             arc(208, 182, 12, 10, 0, 140), arc(232, 182, 12, 10, 40, 180))
    for dy, ang in ((0, 0), (14, 10), (-14, -10)):
        p.stroke(LineString([(160, 178 + dy * 0.5), (100, 172 + dy + ang)]))
        p.stroke(LineString([(280, 178 + dy * 0.5), (340, 172 + dy + ang)]))
    return p, [f"cat{i}_mc" for i in range(1, 14)], None
