from artkit import *
import math


def half_disc(cx, cy, r):
    pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
           for a in range(0, 181, 2)]
    return Polygon(pts).buffer(0)


def build():
    p = Picture("melon")
    whole = ellipse(170, 160, 148, 116)
    p.area("melon1_mc", whole)
    stripes = []
    for x in (70, 130, 190, 250):
        c = curve([(x - 10, 30), (x + 14, 100), (x - 6, 170), (x + 12, 240), (x, 300)])
        stripes.append(c.buffer(13).intersection(whole.buffer(-0.5)))
    p.area("melon2_mc", *stripes)
    p.stroke(curve([(170, 46), (176, 30), (192, 26), (196, 40)]))
    cx, cy = 272, 236
    p.area("melon3_mc", rounded(half_disc(cx, cy, 152), 4))
    p.area("melon4_mc", half_disc(cx, cy, 132))
    p.area("melon5_mc", half_disc(cx, cy, 112))
    seeds = []
    for r, a in ((60, 40), (60, 90), (60, 140), (88, 25), (88, 65), (88, 115), (88, 155)):
        x = cx + r * math.cos(math.radians(a))
        y = cy + r * math.sin(math.radians(a))
        seeds.append(rot(ellipse(x, y, 5, 9), a - 90, (x, y)))
    p.dot(*seeds)
    return p, [f"melon{i}_mc" for i in range(1, 6)], None
