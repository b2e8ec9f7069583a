from artkit import *


def leaf(stem_pts, tip, left, right):
    stem = curve(stem_pts).buffer(8, cap_style=1)
    return unary_union([stem, blob([stem_pts[-1], left, tip, right])])


def build():
    p = Picture("beet")
    p.area("beet2_mc", leaf([(204, 190), (170, 150), (130, 120)],
                            (40, 40), (60, 120), (140, 50)))
    p.area("beet4_mc", leaf([(236, 190), (270, 150), (310, 120)],
                            (400, 40), (380, 120), (300, 50)))
    p.area("beet3_mc", leaf([(220, 190), (220, 150), (220, 120)],
                            (220, 14), (174, 70), (266, 70)))
    p.vein(curve([(130, 120), (96, 86), (60, 56)]),
             curve([(310, 120), (344, 86), (380, 56)]),
             curve([(220, 120), (220, 70), (220, 34)]))
    root = blob([(220, 170), (296, 184), (330, 240), (306, 310), (250, 352),
                 (228, 392), (214, 392), (190, 352), (134, 310), (110, 240),
                 (144, 184)])
    p.area("beet1_mc", root)
    p.stroke(arc(220, 200, 92, 120, 150, 165), arc(220, 200, 92, 120, 15, 30),
             arc(220, 200, 60, 110, 120, 135), arc(220, 200, 60, 110, 45, 60))
    return p, [f"beet{i}_mc" for i in range(1, 5)], None
