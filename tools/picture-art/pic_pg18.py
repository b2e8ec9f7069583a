"""A rocket flying among the planets: body, nose, window, stripe, two fins,
the nozzle and a two-part flame; a ringed planet, a small planet, the moon, three stars."""
from artkit import *
import math

TILT = (28, (160, 230))  # the rocket leans into its flight


def star(cx, cy, r_out, r_in):
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded(poly(pts), 3)


def build():
    p = Picture("pg18")
    # Planets and stars behind the rocket.
    ring = ellipse(334, 126, 86, 28, -14).difference(ellipse(334, 126, 64, 13, -14))
    # The ring passes in front of the planet below its middle and behind it
    # above; as one piece it needs no seam where the two halves meet.
    upper = rot(box(0, 0, 440, 126), -14, (334, 126))
    planet = circle(334, 126, 48)
    p.area("F10_mc", planet)
    p.area("F11_mc", ring.difference(upper.intersection(planet)))
    p.stroke(arc(334, 126, 34, 34, 200, 250))
    p.area("F12_mc", circle(354, 312, 38))
    p.stroke(circle(340, 300, 9).boundary, circle(370, 326, 7).boundary)
    p.area("F13_mc", circle(62, 66, 38).difference(circle(86, 52, 32)))
    p.area("F14_mc", star(214, 42, 28, 14))
    p.area("F55_mc", star(398, 236, 28, 14))
    p.area("F77_mc", star(250, 350, 28, 14))
    # Rocket, drawn upright and then tilted.
    rocket = Picture("rocket")
    shell = ellipse(160, 196, 58, 134)
    rocket.area("F8_mc", blob([(120, 318), (200, 318), (206, 352), (184, 380),
                                (160, 414), (136, 380), (114, 352)]))
    rocket.area("F7_mc", blob([(142, 326), (178, 326), (178, 346), (160, 370),
                                (142, 346)]))
    rocket.area("F6_mc", rounded(poly([(126, 280), (194, 280), (206, 328),
                                       (114, 328)]), 6))
    fin = rounded(poly([(112, 226), (66, 294), (74, 322), (120, 292)]), 6)
    rocket.area("F4_mc", fin)
    rocket.area("F5_mc", mirror(fin, 160))
    rocket.area("F1_mc", shell.intersection(box(0, 112, 440, 300)))
    rocket.area("F2_mc", shell.intersection(box(0, 0, 440, 112)))
    rocket.area("F9_mc", shell.intersection(box(0, 228, 440, 254)))
    rocket.area("F3_mc", circle(160, 170, 27))
    rocket.stroke(circle(160, 170, 18).boundary)
    rocket.fit(0.86, (160, 230))
    for name, shape in rocket.layers:
        p.area(name, rot(shape, *TILT))
    p.stroke(*[rot(s, *TILT) for s in rocket.strokes])
    names = [f"F{i}_mc" for i in range(1, 15)] + ["F55_mc", "F77_mc"]
    return p, names, None
