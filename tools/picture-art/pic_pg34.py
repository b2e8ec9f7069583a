from artkit import *
from names import ROWS

GROUND = 374  # where the hooves stand


def leg(x, top, knee):
    """A leg narrowing from the body to a knobbly knee, then on down to a
    flared hoof."""
    upper = poly([(x - 15, top), (x + 15, top), (x + 11, knee), (x - 11, knee)])
    lower = poly([(x - 11, knee), (x + 11, knee), (x + 9, GROUND - 20), (x - 9, GROUND - 20)])
    hoof = rounded(poly([(x - 11, GROUND - 22), (x + 11, GROUND - 22),
                         (x + 15, GROUND), (x - 15, GROUND)]), 5)
    knobbly = unary_union([upper, lower, circle(x, knee, 15), hoof])
    # Smooths the notches where the knee meets the shin.
    return knobbly.buffer(3, resolution=24).buffer(-3, resolution=24)


def build():
    """A spotted giraffe looking right: a back sloping down from high
    shoulders to the hips, long tapering legs with knees and hooves."""
    p = Picture("pg34")
    body = blob([(104, 226), (150, 214), (204, 198), (244, 184), (284, 194), (302, 222),
                 (290, 256), (248, 270), (170, 272), (110, 268), (86, 256), (86, 238)])
    tuft = ellipse(58, 306, 12, 20)
    # The tail runs from the rump's edge to the top of the tuft.
    tail = curve([(86, 240), (66, 262), (58, 296)])
    p.stroke(tail.difference(body).difference(tuft))
    p.area("W13_mc", tuft)
    # Back legs first, the hocks set higher than the front knees.
    for x, knee, area_id in ((112, 296, "W9_mc"), (152, 300, "W10_mc"),
                             (228, 312, "W11_mc"), (268, 312, "W12_mc")):
        shape = leg(x, 244, knee)
        # No line across the hoof: the flare alone shows it, and a line there
        # would read as a border of an area of its own.
        p.area(area_id, shape)
    neck = rounded(poly([(206, 226), (272, 214), (342, 96), (298, 72)]), 12)
    p.area("W2_mc", neck)
    p.area("W1_mc", body)
    p.area("W17_mc", ellipse(266, 162, 16, 20, 30).intersection(neck))
    p.area("W18_mc", ellipse(302, 112, 14, 18, 30).intersection(neck))
    p.area("W14_mc", ellipse(126, 240, 24, 18, -15).intersection(body))
    p.area("W15_mc", ellipse(192, 238, 27, 19, -15).intersection(body))
    p.area("W16_mc", ellipse(256, 222, 22, 18, -10).intersection(body))
    p.area("W7_mc", unary_union([rrect(302, 30, 10, 30, 5), circle(307, 30, 11)]))
    p.area("W8_mc", unary_union([rrect(326, 30, 10, 30, 5), circle(331, 30, 11)]))
    p.area("W5_mc", ellipse(276, 62, 26, 12, -20))
    p.area("W6_mc", ellipse(360, 52, 24, 12, -40))
    p.area("W3_mc", ellipse(326, 80, 52, 34, 15))
    p.area("W4_mc", ellipse(372, 106, 30, 25, 18))
    p.dot(circle(322, 74, 8), circle(380, 100, 3.5), circle(366, 96, 3.5))
    p.stroke(arc(364, 112, 16, 9, 30, 130))
    return p, ROWS["pg34"], None
