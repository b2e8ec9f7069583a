from artkit import *
import math


def build():
    p = Picture("flower")
    p.area("flo3_mc", rrect(209, 190, 22, 150, 11))
    p.area("flo4_mc", blob([(214, 300), (180, 262), (130, 244), (104, 250),
                            (124, 286), (170, 304)]))
    p.area("flo5_mc", blob([(226, 282), (262, 240), (314, 222), (338, 228),
                            (318, 266), (270, 286)]))
    p.vein(curve([(206, 294), (160, 268), (120, 254)]),
             curve([(234, 276), (280, 246), (324, 232)]))
    pot = rounded(poly([(146, 330), (294, 330), (276, 392), (164, 392)]), 8)
    p.area("flo6_mc", pot, rrect(128, 310, 184, 38, 12))
    cx, cy = 220, 128
    petals = unary_union([circle(cx + 70 * math.cos(math.radians(a)),
                                 cy + 70 * math.sin(math.radians(a)), 50)
                          for a in range(-90, 270, 60)])
    p.area("flo2_mc", petals)
    p.area("flo1_mc", circle(cx, cy, 46))
    p.dot(circle(204, 118, 6), circle(236, 118, 6))
    p.stroke(arc(220, 134, 18, 14, 25, 155))
    return p, [f"flo{i}_mc" for i in range(1, 7)], None
