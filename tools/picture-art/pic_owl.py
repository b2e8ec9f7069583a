from artkit import *


def build():
    p = Picture("owl")
    p.area("owl8_mc", rrect(24, 330, 392, 36, 18))
    body = unary_union([
        ellipse(220, 212, 132, 146),
        rounded(poly([(92, 150), (104, 40), (170, 96)]), 10),
        rounded(poly([(348, 150), (336, 40), (270, 96)]), 10)])
    p.area("owl1_mc", body)
    p.area("owl2_mc", ellipse(220, 270, 80, 82))
    for y, xs in ((226, (190, 220, 250)), (258, (175, 205, 235, 265)),
                  (290, (190, 220, 250))):
        for x in xs:
            p.stroke(arc(x, y, 15, 12, 10, 170))
    p.area("owl3_mc", rot(ellipse(104, 246, 38, 82), -14, (104, 246)))
    p.area("owl4_mc", rot(ellipse(336, 246, 38, 82), 14, (336, 246)))
    p.area("owl5_mc", circle(168, 150, 48))
    p.area("owl6_mc", circle(272, 150, 48))
    p.area("owl7_mc", rounded(poly([(200, 182), (240, 182), (220, 218)]), 6))
    p.dot(circle(176, 154, 18), circle(264, 154, 18))
    for cx in (182, 258):
        toes = unary_union([ellipse(cx - 16, 344, 10, 17, 20),
                            ellipse(cx, 348, 10, 18),
                            ellipse(cx + 16, 344, 10, 17, -20)])
        p.area("owl9_mc" if cx < 220 else "owl10_mc", rounded(toes, 2))
    return p, [f"owl{i}_mc" for i in range(1, 11)], None
