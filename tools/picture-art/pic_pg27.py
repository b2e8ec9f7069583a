"""A friendly long-necked dinosaur with six plates on its back: body, belly,
neck, head, eye, tail, four legs; the ground and an egg."""
from artkit import *
import math


def build():
    p = Picture("pg27")
    p.area("O17_mc", rrect(16, 344, 408, 40, 20))
    p.area("O18_mc", ellipse(392, 328, 22, 30))
    p.stroke(LineString([(372, 326), (382, 316), (392, 328), (402, 316), (412, 326)]))
    # Far legs behind the body, stepping out from behind the near legs far
    # enough to show a finger-wide piece.
    p.area("O7_mc", rrect(262, 258, 46, 88, 20))
    p.area("O8_mc", rrect(136, 258, 46, 88, 20))
    # Plates along the back, behind the body.
    cx, cy, rx, ry = 190, 246, 120, 82
    for k, a in enumerate(range(188, 308, 23)):
        t = math.radians(a)
        bx, by = cx + rx * math.cos(t), cy + ry * math.sin(t)
        nx, ny = math.cos(t) * ry, math.sin(t) * rx
        n = math.hypot(nx, ny)
        nx, ny = nx / n, ny / n
        tx, ty = -ny, nx
        plate = poly([(bx - tx * 24 + nx * 2, by - ty * 24 + ny * 2),
                      (bx + nx * 50, by + ny * 50),
                      (bx + tx * 24 + nx * 2, by + ty * 24 + ny * 2)])
        p.area(f"O{k + 10}_mc", rounded(plate, 5))
    tail = blob([(90, 230), (60, 280), (36, 318), (20, 330), (44, 328), (80, 306),
                 (112, 290)])
    p.area("O4_mc", tail)
    neck = curve([(280, 230), (318, 180), (336, 130), (350, 100)]).buffer(26, cap_style=1)
    p.area("O2_mc", neck)
    p.area("O3_mc", ellipse(362, 86, 50, 34, -10))
    p.area("O16_mc", circle(372, 74, 14))
    p.dot(circle(380, 71, 4))
    p.stroke(arc(380, 98, 22, 10, 20, 120))
    p.dot(circle(402, 82, 3))
    p.area("O1_mc", ellipse(cx, cy, rx, ry))
    p.area("O9_mc", ellipse(cx + 8, cy + 40, 80, 34).intersection(ellipse(cx, cy, rx, ry)))
    p.area("O5_mc", rrect(232, 270, 46, 88, 20))
    p.area("O6_mc", rrect(102, 270, 46, 88, 20))
    for x in (114, 126, 138, 244, 256, 268):
        p.stroke(LineString([(x, 342), (x, 354)]))
    return p, [f"O{i}_mc" for i in range(1, 19)], None
