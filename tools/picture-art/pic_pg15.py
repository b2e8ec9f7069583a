"""A smiling butterfly over four flowers in the grass: wings with spots,
body, head, antennae; petals, centres, a tulip, stems, leaves and grass."""
from artkit import *
import math

AX = 220  # the butterfly's middle line


def petals(cx, cy, n, dist, rx, ry, start=-90):
    out = []
    for k in range(n):
        a = start + k * 360 / n
        x = cx + dist * math.cos(math.radians(a))
        y = cy + dist * math.sin(math.radians(a))
        out.append(ellipse(x, y, rx, ry, a))
    return unary_union(out)


def build():
    p = Picture("pg15")
    # Flowers: a daisy, a tulip, a round flower and a second daisy.
    heads = [(66, 256), (160, 272), (280, 268), (378, 256)]
    stems = [rrect(x - 11, y, 22, 356 - y, 11) for x, y in heads]
    p.area("C17_mc", *stems)
    p.area("C19_mc", rrect(16, 342, 408, 42, 21))
    leaves = []
    for (x, y), side in zip(heads, (1, 1, -1, -1)):
        leaves.append(ellipse(x + side * 27, 320, 26, 15, -side * 28))
    p.area("C18_mc", *leaves)
    # The vein stops short of the tip, leaving room there for a finger.
    for (x, y), side in zip(heads, (1, 1, -1, -1)):
        p.vein(LineString([(x + side * 8, 329), (x + side * 31, 317)]))
    p.area("C12_mc", petals(66, 256, 8, 28, 16, 10))
    p.area("C13_mc", circle(66, 256, 18))
    tulip = poly([(128, 246), (144, 262), (160, 238), (176, 262), (192, 246),
                  (190, 284), (174, 300), (146, 300), (130, 284)])
    p.area("C14_mc", rounded(tulip, 6))
    p.stroke(curve([(146, 264), (152, 284), (160, 296)]),
             curve([(174, 264), (168, 284), (160, 296)]))
    p.area("C15_mc", unary_union([circle(280 + 24 * math.cos(math.radians(a)),
                                         268 + 24 * math.sin(math.radians(a)), 19)
                                  for a in range(-90, 270, 72)]))
    p.area("C16_mc", circle(280, 268, 15))
    p.area("C20_mc", petals(378, 256, 6, 26, 18, 12))
    p.area("C21_mc", circle(378, 256, 15))
    # Butterfly: wings behind the body, a spot on each wing.
    wings = [("C3_mc", "C7_mc", ellipse(158, 92, 66, 50, -28), circle(152, 88, 22)),
             ("C5_mc", "C9_mc", ellipse(172, 178, 46, 36, 28), circle(170, 180, 15))]
    for wing, spot, shape, dot in wings:
        p.area(wing, shape)
        p.area(spot, dot)
    for wing, spot, shape, dot in wings:
        right_wing = {"C3_mc": "C4_mc", "C5_mc": "C6_mc"}[wing]
        right_spot = {"C7_mc": "C8_mc", "C9_mc": "C10_mc"}[spot]
        p.area(right_wing, mirror(shape, AX))
        p.area(right_spot, mirror(dot, AX))
    p.area("C1_mc", ellipse(AX, 146, 15, 62))
    for y in (130, 150, 170):
        p.stroke(arc(AX, y - 8, 14, 8, 30, 150))
    # Round antenna tips wide enough for a finger; each antenna stops at its tip.
    tips = [circle(177, 23, 12), circle(263, 23, 12)]
    head = circle(AX, 72, 25)
    p.stroke(curve([(210, 62), (198, 42), (181, 27)]).difference(tips[0]).difference(head),
             curve([(230, 62), (242, 42), (259, 27)]).difference(tips[1]).difference(head))
    p.area("C11_mc", *tips)
    # Eyes high and the smile low leave the face's middle open.
    p.area("C2_mc", head)
    p.dot(circle(211, 64, 3.5), circle(229, 64, 3.5))
    p.stroke(arc(AX, 81, 9, 6, 25, 155))
    return p, [f"C{i}_mc" for i in range(1, 22)], None
