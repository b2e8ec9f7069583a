"""An ice-cream cone with three scoops: waffle cone, scoops, a drip, chocolate
sauce, a cherry with its leaf and a wafer stick."""
from artkit import *
import math


def scoop(cx, cy, rx, ry, bumps):
    """A scoop with a scalloped lower edge."""
    shape = [ellipse(cx, cy, rx, ry)]
    for k in range(bumps):
        x = cx - rx * 0.82 + k * (1.64 * rx) / (bumps - 1)
        shape.append(circle(x, cy + ry * 0.55, ry * 0.42))
    return unary_union(shape)


def build():
    p = Picture("pg19")
    cone = rounded(poly([(142, 238), (298, 238), (220, 390)]), 8)
    p.area("G1_mc", cone)
    p.area("G8_mc", rot(rrect(284, 40, 22, 110, 11), 24, (295, 150)))
    p.area("G7_mc", ellipse(178, 274, 13, 26), ellipse(256, 280, 13, 30))
    p.area("G2_mc", scoop(220, 218, 96, 46, 6))
    p.area("G3_mc", scoop(220, 154, 82, 42, 5))
    top = scoop(220, 96, 66, 44, 4)
    p.area("G4_mc", top)
    wave = [(x, 86 + 8 * math.sin((x - 150) / 11.0) +
             (18 if 176 < x < 196 or 244 < x < 262 else 0))
            for x in range(140, 302, 2)]
    p.area("G9_mc", top.intersection(poly([(140, 0), (300, 0)] + wave[::-1])))
    # Waffle lines only where the cone shows.
    waffle = cone.difference(unary_union([g for a, g in p.layers if a != "G1_mc"]))
    waffle = waffle.buffer(-1)
    for k in range(-4, 5):
        p.stroke(LineString([(220 + k * 34 - 90, 238), (220 + k * 34 + 90, 418)])
                 .intersection(waffle),
                 LineString([(220 + k * 34 + 90, 238), (220 + k * 34 - 90, 418)])
                 .intersection(waffle))
    p.area("G6_mc", ellipse(197, 48, 26, 15, -25))
    # The vein runs from the stalk and stops short of the tip, leaving room
    # there for a finger.
    p.vein(LineString([(190, 51), (215.5, 39.4)]))
    p.area("G5_mc", circle(236, 40, 20))
    p.stroke(arc(236, 40, 12, 12, 200, 250))
    return p, [f"G{i}_mc" for i in range(1, 10)], None
