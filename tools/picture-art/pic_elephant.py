from artkit import *


def build():
    p = Picture("elephant")
    p.area("ele7_mc", rrect(194, 252, 44, 118, 20), rrect(330, 252, 44, 118, 20))
    p.area("ele6_mc", curve([(366, 196), (394, 222), (404, 260)]).buffer(8, cap_style=1),
           ellipse(406, 270, 14, 20))
    p.area("ele1_mc", ellipse(262, 214, 124, 92))
    p.area("ele4_mc", rrect(160, 250, 52, 130, 24))
    p.area("ele5_mc", rrect(296, 250, 52, 130, 24))
    for x in (174, 186, 198, 310, 322, 334):
        p.stroke(LineString([(x, 366), (x, 378)]))
    head = unary_union([ellipse(132, 158, 80, 74),
                        curve([(96, 190), (72, 246), (66, 298), (52, 326),
                               (32, 332)]).buffer(20, cap_style=1)])
    p.area("ele2_mc", head)
    p.area("ele3_mc", blob([(166, 96), (222, 104), (244, 160), (226, 226),
                            (180, 244), (156, 200), (150, 140)]))
    p.dot(ellipse(112, 144, 8, 11))
    p.stroke(arc(128, 206, 18, 12, 20, 160))
    for y in (258, 278, 298):
        p.stroke(arc(62, y, 18, 6, 200, 340))
    return p, [f"ele{i}_mc" for i in range(1, 8)], None
