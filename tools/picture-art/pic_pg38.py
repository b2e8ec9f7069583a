from artkit import *
from names import ROWS


def build():
    """A teddy bear with a bow tie, sitting beside a beach ball."""
    p = Picture("pg38")
    cx = 160
    p.area("Z10_mc", rot(ellipse(90, 252, 26, 54), 35, (90, 252)))
    p.area("Z8_mc", ellipse(cx, 262, 80, 92))
    p.area("Z9_mc", ellipse(cx, 280, 48, 54))
    p.area("Z12_mc", ellipse(104, 346, 38, 30))
    p.area("Z13_mc", ellipse(216, 346, 38, 30))
    p.area("Z14_mc", ellipse(100, 350, 20, 20))
    p.area("Z15_mc", ellipse(220, 350, 20, 20))
    # The inner ears sit low, towards the head, leaving each ear's rim a
    # finger wide above them.
    p.area("Z2_mc", circle(96, 60, 34))
    p.area("Z3_mc", circle(224, 60, 34))
    p.area("Z4_mc", circle(102, 66, 15))
    p.area("Z5_mc", circle(218, 66, 15))
    p.area("Z1_mc", circle(cx, 120, 72))
    p.area("Z6_mc", ellipse(cx, 150, 36, 28))
    p.area("Z7_mc", ellipse(cx, 138, 15, 10))
    p.dot(circle(134, 106, 9), circle(186, 106, 9))
    p.stroke(LineString([(cx, 148), (cx, 160)]), arc(cx - 10, 160, 10, 8, 0, 140),
             arc(cx + 10, 160, 10, 8, 40, 180))
    p.area("Z11_mc", rot(ellipse(244, 256, 26, 52), -40, (244, 256)))
    ball = circle(334, 292, 76)
    outer = ellipse(334, 292, 52, 76)
    inner = ellipse(334, 292, 23, 76)
    left, right = box(0, 0, 334, 400), box(334, 0, 440, 400)
    p.area("Z19_mc", ball.difference(outer).intersection(left))
    p.area("Z20_mc", outer.difference(inner).intersection(left))
    p.area("Z21_mc", inner.intersection(ball))
    p.area("Z22_mc", outer.difference(inner).intersection(right))
    p.area("Z23_mc", ball.difference(outer).intersection(right))
    p.area("Z16_mc", rounded(poly([(cx, 196), (cx - 34, 180), (cx - 34, 214)]), 5))
    p.area("Z17_mc", rounded(poly([(cx, 196), (cx + 34, 180), (cx + 34, 214)]), 5))
    p.area("Z18_mc", circle(cx, 196, 11))
    return p, ROWS["pg38"], None
