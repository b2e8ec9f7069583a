from artkit import *
from names import ROWS


def build():
    """A birthday cake with four candles, balloons on either side."""
    p = Picture("pg39")
    p.area("AA25_mc", rrect(20, 352, 400, 34, 17))
    balloons = (("AA14_mc", 72, 92, 34, 42), ("AA15_mc", 132, 62, 30, 38),
                ("AA16_mc", 308, 62, 30, 38), ("AA17_mc", 368, 92, 34, 42))
    strings = []
    for area_id, x, y, rx, ry in balloons:
        s = 1 if x < 220 else -1
        strings.append(curve([(x, y + ry + 8), (x + s * 4, y + ry + 60), (x + s * 8, 352)]))
        p.area(area_id, unary_union([ellipse(x, y, rx, ry),
                                     rounded(poly([(x, y + ry - 4), (x - 8, y + ry + 8),
                                                   (x + 8, y + ry + 8)]), 2)]))
    cake = unary_union([ellipse(220, 352, 156, 18), rrect(90, 244, 260, 108, 14),
                        rrect(130, 176, 180, 78, 12)])
    p.stroke(*(s.difference(cake) for s in strings))
    p.area("AA1_mc", ellipse(220, 352, 156, 18))
    p.area("AA2_mc", rrect(96, 252, 248, 100, 14))
    p.area("AA3_mc", unary_union([rrect(90, 244, 260, 28, 14)] +
                                 [circle(x, 272, 12) for x in (122, 172, 220, 268, 318)]))
    for x, area_id in zip((136, 188, 252, 304), ("AA18_mc", "AA19_mc", "AA20_mc", "AA21_mc")):
        p.area(area_id, circle(x, 316, 14))
    p.area("AA4_mc", rrect(136, 182, 168, 72, 12))
    p.area("AA5_mc", unary_union([rrect(130, 176, 180, 24, 12)] +
                                 [circle(x, 200, 10) for x in (160, 200, 240, 280)]))
    for x, area_id in zip((180, 220, 260), ("AA22_mc", "AA23_mc", "AA24_mc")):
        p.area(area_id, circle(x, 230, 12))
    candles = (("AA6_mc", "AA10_mc", 166), ("AA7_mc", "AA11_mc", 198),
               ("AA8_mc", "AA12_mc", 242), ("AA9_mc", "AA13_mc", 274))
    for candle, flame, x in candles:
        p.area(candle, rrect(x - 10, 124, 20, 56, 5))
        p.area(flame, blob([(x, 82), (x + 10, 102), (x + 9, 114), (x, 120), (x - 9, 114),
                            (x - 10, 102)]))
        p.stroke(LineString([(x, 120), (x, 126)]))
    return p, ROWS["pg39"], None
