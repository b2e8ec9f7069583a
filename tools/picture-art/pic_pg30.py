from artkit import *
from names import ROWS


def build():
    """A friendly robot with an antenna, a screen and claw hands."""
    p = Picture("pg30")
    p.area("R12_mc", rrect(96, 190, 40, 96, 20))
    p.area("R13_mc", rrect(304, 190, 40, 96, 20))
    p.area("R14_mc", circle(116, 298, 22))
    p.area("R15_mc", circle(324, 298, 22))
    p.stroke(LineString([(116, 304), (116, 320)]), LineString([(324, 304), (324, 320)]))
    p.area("R16_mc", unary_union([rrect(160, 290, 40, 70, 12), rrect(146, 344, 66, 34, 16)]))
    p.area("R17_mc", unary_union([rrect(240, 290, 40, 70, 12), rrect(228, 344, 66, 34, 16)]))
    p.area("R8_mc", unary_union([rrect(128, 182, 184, 126, 22), rrect(198, 160, 44, 30, 6)]))
    p.area("R9_mc", rrect(160, 202, 120, 58, 12))
    p.stroke(curve([(176, 232), (196, 214), (206, 244), (222, 220), (236, 242), (252, 226), (264, 232)]))
    p.area("R10_mc", circle(186, 284, 14))
    p.area("R11_mc", circle(254, 284, 14))
    p.area("R6_mc", rrect(112, 94, 36, 52, 12))
    p.area("R7_mc", rrect(292, 94, 36, 52, 12))
    p.stroke(LineString([(220, 64), (220, 44)]))
    p.area("R2_mc", circle(220, 36, 14))
    p.area("R1_mc", rrect(136, 64, 168, 108, 24))
    p.area("R3_mc", circle(184, 108, 23))
    p.area("R4_mc", circle(256, 108, 23))
    p.dot(circle(190, 104, 8), circle(250, 104, 8))
    p.area("R5_mc", rrect(180, 140, 80, 22, 10))
    for x in (200, 220, 240):
        p.stroke(LineString([(x, 140), (x, 162)]))
    return p, ROWS["pg30"], None
