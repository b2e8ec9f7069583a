"""Shapes the later pictures share on top of artkit's."""
import math

from artkit import poly, rounded


def star(cx, cy, r_out, r_in, turn=0.0, corner=3.0):
    """A five-pointed star with softened points."""
    pts = []
    for i in range(10):
        a = math.radians(-90 + turn + 36 * i)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded(poly(pts), corner)


def quad_split(a, b, c, d):
    """Splits the quadrilateral a-b-c-d by its diagonals into four triangles."""
    (x1, y1), (x2, y2) = a, c
    (x3, y3), (x4, y4) = b, d
    den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
    m = (x1 + t * (x2 - x1), y1 + t * (y2 - y1))
    return m, [poly([a, b, m]), poly([b, c, m]), poly([c, d, m]), poly([d, a, m])]
