"""Small kit for drawing colouring pictures as layered shapes.

A picture is a stack of named layers (the colourable areas) drawn bottom to
top, plus detail strokes and black dots.  From the stack the kit computes
what a child sees: each area's visible region (its shapes minus everything
stacked above), and the outline, which is exactly the visible part of every
shape's boundary.  It writes one SVG: white area surfaces reaching under the
lines, then one unnamed layer of bold black lines on top.
"""

import math
import random
import re

from shapely import affinity
from shapely.geometry import LineString, MultiLineString, Point, Polygon, box
from shapely.geometry.base import BaseGeometry
from shapely.ops import linemerge, unary_union

W, H = 440, 400
STROKE = 3.5
# White surfaces reach this far under the lines so fills leave no seams,
# short of the lines' outer edge (STROKE / 2) so no fill peeks past them.
UNDERLAP = 1.5
MIN_ACROSS = 14.0
# A tap on a line fills nothing, so detail lines keep clear of every area's
# middle, where a child aims: a circle this wide around it stays open.
OPEN_MIDDLE = 17.0
# Pieces of a cut detail line shorter than this are dropped.
MIN_PIECE = 5.0


# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    return Point(cx, cy).buffer(r, resolution=48)


def ellipse(cx, cy, rx, ry, rot=0.0):
    e = affinity.scale(Point(0, 0).buffer(1.0, resolution=48), rx, ry)
    e = affinity.rotate(e, rot, origin=(0, 0))
    return affinity.translate(e, cx, cy)


def _catmull(pts, closed, steps=18):
    n = len(pts)
    out = []
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed else pts[max(i - 1, 0)]
        p1 = pts[i]
        p2 = pts[(i + 1) % n] if closed else pts[i + 1]
        p3 = pts[(i + 2) % n] if closed else pts[min(i + 2, n - 1)]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t +
                       (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2 +
                       (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t +
                       (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2 +
                       (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    if not closed:
        out.append(pts[-1])
    return out


def blob(pts):
    """A smooth closed shape through the given points."""
    return Polygon(_catmull(pts, True)).buffer(0)


def curve(pts):
    """A smooth open stroke through the given points."""
    return LineString(_catmull(pts, False))


def poly(pts):
    return Polygon(pts).buffer(0)


def rounded(g, r):
    """Rounds the corners of a shape by r."""
    return g.buffer(-r, resolution=24).buffer(r, resolution=24)


def rrect(x, y, w, h, r):
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, resolution=24)


def arc(cx, cy, rx, ry, a0, a1, n=40):
    """Open elliptic arc, angles in degrees, y down (0 = right, 90 = down)."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return LineString(pts)


def deepest(g):
    """The point of a shape farthest inside it, and its distance to the edge."""
    lo, hi = 0.0, 200.0
    core = g
    while hi - lo > 0.05:
        r = (lo + hi) / 2
        shrunk = g.buffer(-r, resolution=8)
        if shrunk.is_empty:
            hi = r
        else:
            lo, core = r, shrunk
    return core.representative_point(), lo


def mirror(g, axis_x):
    return affinity.scale(g, -1, 1, origin=(axis_x, 0))


def rot(g, deg, origin):
    return affinity.rotate(g, deg, origin=origin)


# ---------------------------------------------------------------- picture


class Picture:
    def __init__(self, name):
        self.name = name
        self.layers = []  # (area id, shape), bottom to top
        self.strokes = []  # detail lines drawn on top
        self.veins = []  # detail lines growing from their first point
        self.dots = []  # black filled details drawn on top

    def area(self, area_id, *shapes):
        for s in shapes:
            self.layers.append((area_id, s))
        return self

    def stroke(self, *lines):
        self.strokes.extend(lines)
        return self

    def vein(self, *lines):
        """Detail lines that grow from their first point, like a leaf's
        midrib: where one would cross a middle it ends there instead."""
        self.veins.extend(lines)
        return self

    def dot(self, *shapes):
        self.dots.extend(shapes)
        return self

    def fit(self, scale, origin, dx=0.0, dy=0.0):
        """Scales everything drawn so far about origin, then moves it."""
        def f(g):
            g = affinity.scale(g, scale, scale, origin=origin)
            return affinity.translate(g, dx, dy)
        self.layers = [(a, f(g)) for a, g in self.layers]
        self.strokes = [f(g) for g in self.strokes]
        self.veins = [f(g) for g in self.veins]
        self.dots = [f(g) for g in self.dots]
        return self

    # The visible region of each area: its shapes less all shapes above.
    def visible(self):
        vis = {}
        order = []
        above = Polygon()
        for area_id, shape in reversed(self.layers):
            part = shape.difference(above)
            above = unary_union([above, shape])
            vis[area_id] = unary_union([vis.get(area_id, Polygon()), part])
            if area_id not in order:
                order.append(area_id)
        order.reverse()
        return order, vis

    def borders(self):
        """The visible edges of the stacked shapes: the lines closing the areas."""
        lines = []
        above = Polygon()
        for _, shape in reversed(self.layers):
            b = shape.boundary
            if not above.is_empty:
                b = b.difference(above)
            lines.append(b)
            above = unary_union([above, shape])
        return lines

    def middles(self):
        """Each area's middle: the point of its surface farthest from the
        lines that close it."""
        order, vis = self.visible()
        ink = unary_union(self.borders()).buffer(STROKE / 2, resolution=8)
        return [deepest(vis[a].difference(ink))[0] for a in order]

    def details(self):
        """The detail strokes, cut back wherever they would cross an area's
        middle."""
        keep = unary_union([p.buffer(OPEN_MIDDLE / 2 + STROKE / 2, resolution=24)
                            for p in self.middles()])
        out = []
        for s in self.strokes + self.veins:
            if not s.intersects(keep):
                out.append(s)
                continue
            rest = s.difference(keep)
            pieces = [piece for piece in getattr(rest, "geoms", [rest])
                      if piece.length >= MIN_PIECE]
            if s in self.veins:
                base = Point(s.coords[0])
                pieces = [piece for piece in pieces if piece.distance(base) < 0.01]
            out.extend(pieces)
        return out

    def outline(self):
        lines = self.borders()
        lines.extend(self.details())
        merged = unary_union(lines)
        if isinstance(merged, LineString):
            merged = MultiLineString([merged])
        m = linemerge(merged) if not merged.is_empty else merged
        return m

    def check(self, expected):
        order, vis = self.visible()
        problems = []
        if sorted(order) != sorted(expected):
            problems.append(f"areas {sorted(order)} != expected")
        frame = box(0, 0, W, H)
        for a, g in vis.items():
            if g.is_empty:
                problems.append(f"{a}: hidden")
                continue
            if not frame.contains(g.buffer(UNDERLAP)):
                problems.append(f"{a}: outside viewBox")
            # Some part of the area must be a comfortable finger target.
            if g.buffer(-MIN_ACROSS / 2 + 0.01).is_empty:
                problems.append(f"{a}: narrower than {MIN_ACROSS}")
        return problems

    def svg(self, note=None, fills=None):
        order, vis = self.visible()
        out = ['<?xml version="1.0" encoding="UTF-8"?>']
        out.append(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" '
                   f'height="{H}" viewBox="0 0 {W} {H}">')
        if note:
            out.append("<!--\n" + note.strip("\n") + "\n-->")
        out.append(f"<!-- {self.name}: colourable areas first, lines on top -->")
        frame = box(0, 0, W, H)
        for a in order:
            g = vis[a].buffer(UNDERLAP, resolution=16,
                              join_style=1).intersection(frame)
            g = g.simplify(0.08)
            fill = fills[a] if fills else "#ffffff"
            out.append(f'<g id="{a}"><path fill="{fill}" fill-rule="evenodd" '
                       f'd="{path_d(g)}"/></g>')
        out.append(f'<g fill="none" stroke="#000000" stroke-width="{STROKE}" '
                   'stroke-linecap="round" stroke-linejoin="round">')
        lines = self.outline().simplify(0.08)
        for ln in getattr(lines, "geoms", [lines]):
            if ln.is_empty or ln.length < 0.5:
                continue
            out.append(f'<path d="{line_d(ln)}"/>')
        if self.dots:
            d = " ".join(path_d(g.simplify(0.05)) for g in self.dots)
            out.append(f'<path fill="#000000" stroke="#000000" '
                       f'stroke-width="1" d="{d}"/>')
        out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def write(self, expected, path, note=None, filled_path=None, seed=1):
        problems = self.check(expected)
        for p in problems:
            print(f"{self.name}: {p}")
        with open(path, "w") as f:
            f.write(self.svg(note))
        if filled_path:
            rnd = random.Random(seed)
            fills = {a: "#%02x%02x%02x" % (rnd.randint(40, 240),
                                           rnd.randint(40, 240),
                                           rnd.randint(40, 240))
                     for a in expected}
            with open(filled_path, "w") as f:
                f.write(self.svg(note, fills))
        return problems


def _fmt(v):
    s = f"{v:.1f}"
    s = s[:-2] if s.endswith(".0") else s
    return "0" if s == "-0" else s


def _ring(coords, close):
    pts = list(coords)
    if close and len(pts) > 1 and pts[0] == pts[-1]:
        pts = pts[:-1]
    d = "M" + " ".join(f"{_fmt(x)} {_fmt(y)}" for x, y in pts[:1])
    d += "L" + " ".join(f"{_fmt(x)} {_fmt(y)}" for x, y in pts[1:])
    return d + ("Z" if close else "")


def path_d(g):
    parts = []
    for p in getattr(g, "geoms", [g]):
        if p.is_empty or p.geom_type != "Polygon":
            continue
        parts.append(_ring(p.exterior.coords, True))
        for r in p.interiors:
            parts.append(_ring(r.coords, True))
    return "".join(parts)


def line_d(ln):
    c = list(ln.coords)
    return _ring(c, c[0] == c[-1])
