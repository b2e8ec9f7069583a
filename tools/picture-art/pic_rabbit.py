from artkit import *


def build():
    p = Picture("rabbit")
    p.area("rabbit7_mc", circle(318, 334, 30))
    p.area("rabbit1_mc", blob([(220, 216), (282, 232), (312, 296), (314, 352),
                               (286, 386), (220, 390), (154, 386), (126, 352),
                               (128, 296), (158, 232)]))
    p.area("rabbit9_mc", ellipse(220, 312, 52, 58))
    p.area("rabbit8_mc", ellipse(170, 374, 40, 20), ellipse(270, 374, 40, 20))
    p.area("rabbit3_mc", rot(ellipse(176, 86, 30, 78), -12, (176, 86)))
    p.area("rabbit4_mc", rot(ellipse(264, 86, 30, 78), 12, (264, 86)))
    p.area("rabbit5_mc", rot(ellipse(176, 90, 15, 58), -12, (176, 90)))
    p.area("rabbit6_mc", rot(ellipse(264, 90, 15, 58), 12, (264, 90)))
    p.area("rabbit2_mc", ellipse(220, 180, 92, 74))
    p.dot(ellipse(186, 166, 10, 13), ellipse(254, 166, 10, 13),
          rounded(poly([(208, 190), (232, 190), (220, 204)]), 4))
    p.stroke(LineString([(220, 204), (220, 214)]),
             arc(209, 214, 11, 9, 0, 150), arc(231, 214, 11, 9, 30, 180))
    p.stroke(rrect(210, 222, 20, 18, 4).boundary, LineString([(220, 222), (220, 240)]))
    for dy in (-8, 4):
        p.stroke(LineString([(190, 204 + dy), (138, 198 + dy * 2)]),
                 LineString([(250, 204 + dy), (302, 198 + dy * 2)]))
    return p, [f"rabbit{i}_mc" for i in range(1, 10)], None
