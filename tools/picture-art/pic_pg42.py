from artkit import *
from extra import star
from names import ROWS


def build():
    """A sleeping crescent moon among stars, above the clouds."""
    p = Picture("pg42")
    moon = circle(176, 176, 136).difference(circle(246, 140, 118))
    p.area("DD1_mc", moon)
    p.stroke(arc(96, 176, 16, 10, 20, 160), arc(112, 240, 22, 14, 10, 150))
    stars = (("DD2_mc", 320, 70, 42, 10), ("DD3_mc", 388, 176, 32, -12),
             ("DD4_mc", 280, 184, 34, 8), ("DD5_mc", 352, 276, 38, -6),
             ("DD6_mc", 228, 44, 26, 14))
    for area_id, x, y, r, turn in stars:
        p.area(area_id, star(x, y, r, r * 0.48, turn))
    p.area("DD7_mc", unary_union([circle(150, 330, 40), circle(210, 308, 50), circle(270, 334, 36),
                                  rrect(96, 330, 214, 44, 22)]))
    p.area("DD8_mc", unary_union([circle(350, 356, 22), circle(384, 346, 26),
                                  rrect(326, 350, 90, 28, 14)]))
    return p, ROWS["pg42"], None
