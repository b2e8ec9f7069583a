"""A round fish bowl on a table: glass, water, rim, stand, gravel, two
waterweeds, bubbles and two fish with tails and fins."""
from artkit import *
import math


def fish(cx, cy, rx, ry, facing, fin_top=0.0):
    """Body, tail and top fin of a fish; facing is 1 (right) or -1 (left).
    fin_top widens the fin's tip, for a small fish whose fin would
    otherwise be too narrow for a finger."""
    body = ellipse(cx, cy, rx, ry)
    bx = cx - facing * rx
    tail = rounded(poly([(bx + facing * 10, cy), (bx - facing * rx * 0.7, cy - ry * 0.95),
                         (bx - facing * rx * 0.7, cy + ry * 0.95)]), 8)
    tip = [(cx - facing * rx * (0.05 + fin_top), cy - ry * 1.9),
           (cx - facing * rx * (0.05 - fin_top), cy - ry * 1.9)]
    fin = rounded(poly([(cx - facing * rx * 0.65, cy - ry * 0.55)] + tip[:1 if not fin_top else 2] +
                       [(cx + facing * rx * 0.55, cy - ry * 0.65)]), 5)
    return body, tail, fin


def build():
    p = Picture("pg16")
    p.area("D15_mc", rrect(24, 356, 392, 30, 12))
    p.area("D3_mc", rounded(poly([(160, 318), (280, 318), (300, 364), (140, 364)]), 6))
    glass = circle(220, 196, 150).intersection(box(0, 74, 440, 400))
    p.area("D14_mc", glass)
    wave = [(x, 118 + 6 * math.sin(x / 18.0)) for x in range(40, 402, 4)]
    p.area("D1_mc", glass.intersection(poly(wave + [(400, 360), (40, 360)])))
    inside = glass.buffer(-4)
    p.area("D11_mc", curve([(142, 330), (128, 290), (146, 252), (130, 214)])
           .buffer(10, cap_style=1).intersection(inside))
    p.area("D12_mc", curve([(300, 330), (314, 292), (298, 256), (312, 220)])
           .buffer(10, cap_style=1).intersection(inside))
    stones = unary_union([box(0, 328, 440, 400)] +
                         [circle(x, 326, 15) for x in range(60, 400, 26)])
    p.area("D13_mc", glass.intersection(stones))
    for x, y in ((196, 336), (244, 340)):
        p.stroke(arc(x, y, 8, 5, 200, 340))
    body, tail, fin = fish(222, 198, 58, 36, 1)
    p.area("D5_mc", tail)
    p.area("D6_mc", fin)
    p.area("D4_mc", body)
    p.dot(circle(254, 188, 7))
    p.stroke(arc(268, 204, 9, 7, 60, 150), arc(208, 198, 14, 24, -60, 60))
    body, tail, fin = fish(226, 284, 42, 27, -1, fin_top=0.22)
    p.area("D8_mc", tail)
    p.area("D9_mc", fin)
    p.area("D7_mc", body)
    p.dot(circle(206, 278, 5.5))
    p.stroke(arc(198, 292, 7, 5, 30, 120))
    p.area("D10_mc", circle(300, 146, 9), circle(318, 178, 11))
    p.area("D2_mc", rrect(116, 58, 208, 30, 15))
    p.stroke(arc(220, 196, 126, 126, 196, 218))
    return p, [f"D{i}_mc" for i in range(1, 16)], None
