from artkit import *
from names import ROWS


def build():
    """A cupcake with swirled frosting and a cherry."""
    p = Picture("pg29")
    cup = rounded(poly([(108, 236), (332, 236), (300, 380), (140, 380)]), 10)
    cuts = [(108, 140), (182, 193), (258, 247), (332, 300)]
    for i, area_id in enumerate(("Q1_mc", "Q2_mc", "Q3_mc")):
        (t0, b0), (t1, b1) = cuts[i], cuts[i + 1]
        band = poly([(t0 - 40 if i == 0 else t0, 230), (t1 + 40 if i == 2 else t1, 230),
                     (b1 + 40 if i == 2 else b1, 390), (b0 - 40 if i == 0 else b0, 390)])
        p.area(area_id, cup.intersection(band))
    for x in (145, 220, 295):
        p.stroke(LineString([(x, 262), (x + (220 - x) * 0.1, 362)]))
    base = unary_union([ellipse(220, 214, 122, 36)] +
                       [circle(x, 240, 20) for x in range(118, 330, 34)])
    p.area("Q4_mc", base)
    p.area("Q5_mc", unary_union([ellipse(220, 172, 96, 36),
                                 circle(140, 186, 22), circle(300, 186, 22)]))
    p.area("Q6_mc", unary_union([ellipse(220, 132, 66, 30),
                                 blob([(184, 120), (214, 90), (238, 100), (256, 124)])]))
    p.area("Q7_mc", circle(222, 76, 26))
    p.stroke(curve([(226, 52), (236, 36), (254, 26)]))
    for x, y, a in ((170, 214, 20), (214, 226, 80), (262, 212, -30), (300, 222, 40),
                    (140, 222, -50), (190, 172, 60), (246, 176, -20), (206, 136, 10),
                    (244, 140, 70)):
        p.stroke(rot(LineString([(x - 6, y), (x + 6, y)]), a, (x, y)))
    return p, ROWS["pg29"], None
