from artkit import *


def build():
    p = Picture("clown")
    suit = rounded(poly([(124, 286), (316, 286), (364, 392), (76, 392)]), 28)
    p.area("fish14_mc", suit.intersection(box(0, 0, 220, 400)))
    p.area("fish15_mc", suit.intersection(box(220, 0, 440, 400)))
    p.dot(circle(176, 352, 8), circle(264, 352, 8))
    ruff = unary_union([circle(220 + dx, 282 - abs(dx) * 0.12, 26)
                        for dx in range(-96, 97, 32)])
    p.area("fish10_mc", ruff)
    # Each tuft of hair has a filler behind the face, so no notch between its
    # curls peeks out beside the face as a stub of line.
    p.area("fish4_mc", unary_union([circle(124, 150, 30), circle(106, 188, 30),
                                   circle(122, 226, 28), circle(146, 190, 34)]))
    p.area("fish5_mc", unary_union([circle(316, 150, 30), circle(334, 188, 30),
                                   circle(318, 226, 28), circle(294, 190, 34)]))
    p.area("fish1_mc", circle(220, 182, 86))
    hat = rounded(poly([(140, 120), (300, 120), (236, 26)]), 8)
    p.area("fish2_mc", hat)
    p.area("fish16_mc", hat.intersection(box(0, 90, 440, 130)))
    p.area("fish3_mc", circle(236, 28, 22))
    p.area("fish8_mc", circle(162, 212, 17))
    p.area("fish9_mc", circle(278, 212, 17))
    mouth = blob([(168, 224), (220, 240), (272, 224), (256, 256), (220, 268),
                  (184, 256)])
    p.area("fish7_mc", mouth)
    p.area("fish6_mc", circle(220, 196, 24))
    p.area("fish11_mc", rounded(poly([(158, 280), (158, 336), (214, 308)]), 8))
    p.area("fish12_mc", rounded(poly([(282, 280), (282, 336), (226, 308)]), 8))
    p.area("fish13_mc", circle(220, 308, 17))
    p.dot(ellipse(188, 158, 9, 13), ellipse(252, 158, 9, 13))
    p.stroke(arc(188, 150, 16, 14, 200, 340), arc(252, 150, 16, 14, 200, 340))
    return p, [f"fish{i}_mc" for i in range(1, 17)], None
