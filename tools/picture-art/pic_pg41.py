from artkit import *
from names import ROWS


def build():
    """A monkey holding up a banana, its tail curled."""
    p = Picture("pg41")
    p.area("CC9_mc", curve([(270, 336), (340, 350), (392, 318), (394, 262), (360, 246),
                            (346, 276)]).buffer(11, cap_style=1))
    p.area("CC10_mc", curve([(158, 236), (120, 280), (120, 330)]).buffer(17, cap_style=1))
    p.area("CC11_mc", curve([(282, 236), (328, 212), (346, 160)]).buffer(17, cap_style=1))
    banana = curve([(338, 158), (344, 122), (362, 94), (392, 76)])
    n = len(banana.coords)
    p.area("CC13_mc", unary_union([Point(c).buffer(15 - 8 * i / n) for i, c in
                                   enumerate(banana.coords)]))
    p.area("CC7_mc", ellipse(220, 282, 82, 92))
    p.area("CC8_mc", ellipse(220, 296, 50, 60))
    p.area("CC12_mc", ellipse(168, 362, 44, 22), ellipse(272, 362, 44, 22))
    p.area("CC3_mc", circle(134, 118, 34))
    p.area("CC4_mc", circle(306, 118, 34))
    p.area("CC5_mc", circle(126, 118, 14))
    p.area("CC6_mc", circle(314, 118, 14))
    p.area("CC1_mc", circle(220, 118, 80))
    face = unary_union([circle(194, 110, 32), circle(246, 110, 32),
                        ellipse(220, 158, 60, 42)]).buffer(10).buffer(-10)
    p.area("CC2_mc", face)
    p.dot(circle(196, 108, 9), circle(244, 108, 9), circle(212, 148, 3.5), circle(228, 148, 3.5))
    p.stroke(arc(220, 166, 30, 20, 20, 160))
    return p, ROWS["pg41"], None
