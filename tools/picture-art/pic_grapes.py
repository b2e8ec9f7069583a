from artkit import *


def build():
    p = Picture("grapes")
    p.area("grapes2_mc", curve([(222, 110), (222, 60), (236, 22)]).buffer(10, cap_style=1))
    p.area("grapes3_mc", blob([(236, 72), (276, 30), (336, 22), (392, 40),
                               (372, 84), (320, 110), (268, 104)]))
    p.vein(curve([(246, 76), (300, 58), (370, 44)]))
    p.area("grapes4_mc", blob([(210, 78), (180, 48), (132, 40), (96, 52),
                               (120, 88), (170, 100)]))
    p.vein(curve([(204, 78), (160, 62), (112, 56)]))
    grapes = []
    for k, n in enumerate([4, 5, 4, 3, 2, 1]):
        for i in range(n):
            grapes.append(circle(220 + (i - (n - 1) / 2) * 56, 118 + k * 48, 31))
    p.area("grapes1_mc", *grapes)
    return p, [f"grapes{i}_mc" for i in range(1, 5)], None
