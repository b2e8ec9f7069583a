"""A castle on a green hill: the wall with battlements, gate and windows, two
round towers and the keep with pointed roofs and flags, the path, a cloud."""
from artkit import *


def arch_window(cx, top, w, h):
    return unary_union([box(cx - w / 2, top + w / 2, cx + w / 2, top + h),
                        circle(cx, top + w / 2, w / 2)])


def flag(x, top):
    p = (x, top)
    return rounded(poly([(x, top), (x + 42, top + 17), (x, top + 34)]), 3), p


def build():
    p = Picture("pg21")
    p.area("I18_mc", rrect(16, 336, 408, 48, 24))
    p.area("I19_mc", unary_union([circle(280, 64, 18), circle(304, 52, 22),
                                  circle(326, 66, 15), rrect(262, 60, 80, 24, 12)]))
    # Flags fly from poles on the three roofs.
    for name, x, top, apex in (("I12_mc", 80, 22, 64), ("I14_mc", 220, 12, 52),
                               ("I13_mc", 360, 22, 64)):
        p.stroke(LineString([(x, apex), (x, top)]))
        p.area(name, flag(x, top)[0])
    # The keep stands behind the wall.
    p.area("I6_mc", box(166, 110, 274, 220))
    p.area("I7_mc", rounded(poly([(154, 118), (286, 118), (220, 50)]), 6))
    p.area("I11_mc", arch_window(220, 140, 30, 44))
    wall = unary_union([box(110, 214, 330, 350)] +
                       [box(x, 194, x + 22, 216) for x in range(116, 320, 40)])
    p.area("I1_mc", wall)
    p.area("I16_mc", arch_window(152, 240, 26, 38))
    p.area("I17_mc", arch_window(288, 240, 26, 38))
    p.area("I8_mc", arch_window(220, 262, 66, 88))
    p.stroke(LineString([(220, 262), (220, 350)]))
    p.area("I15_mc", poly([(187, 350), (253, 350), (282, 384), (158, 384)])
           .intersection(rrect(16, 336, 408, 48, 24)))
    for tower, roof, window, x in (("I2_mc", "I4_mc", "I9_mc", 80),
                                   ("I3_mc", "I5_mc", "I10_mc", 360)):
        p.area(tower, box(x - 42, 140, x + 42, 352))
        p.area(roof, rounded(poly([(x - 56, 148), (x + 56, 148), (x, 62)]), 6))
        p.area(window, arch_window(x, 190, 28, 46))
    return p, [f"I{i}_mc" for i in range(1, 20)], None
