from artkit import *
from names import ROWS


def build():
    """A penguin in a woolly hat and scarf, standing on the ice."""
    p = Picture("pg37")
    p.area("Y14_mc", rrect(20, 350, 400, 36, 18))
    p.area("Y8_mc", rounded(poly([(44, 336), (396, 330), (382, 370), (60, 374)]), 10))
    p.area("Y4_mc", rot(ellipse(124, 240, 24, 70), 24, (124, 200)))
    p.area("Y5_mc", rot(ellipse(316, 240, 24, 70), -24, (316, 200)))
    p.area("Y6_mc", ellipse(184, 344, 36, 15))
    p.area("Y7_mc", ellipse(256, 344, 36, 15))
    body = ellipse(220, 216, 98, 130)
    p.area("Y1_mc", body)
    face = unary_union([ellipse(220, 262, 70, 80), circle(190, 148, 34), circle(250, 148, 34),
                        ellipse(220, 180, 56, 40)]).buffer(8).buffer(-8)
    p.area("Y2_mc", face.intersection(body.buffer(-10)))
    p.dot(circle(192, 146, 9), circle(248, 146, 9))
    p.area("Y3_mc", rounded(poly([(200, 164), (240, 164), (220, 192)]), 6))
    p.area("Y10_mc", rot(rrect(248, 200, 32, 84, 12), -10, (264, 204)))
    p.stroke(LineString([(254, 262), (282, 257)]), LineString([(258, 272), (284, 267)]))
    p.area("Y9_mc", rrect(110, 196, 220, 30, 15).intersection(body.buffer(5)))
    hat = ellipse(220, 112, 86, 64).intersection(box(0, 0, 440, 112))
    p.area("Y11_mc", hat)
    p.area("Y13_mc", rrect(128, 98, 184, 28, 14))
    p.area("Y12_mc", circle(220, 46, 20))
    return p, ROWS["pg37"], None
