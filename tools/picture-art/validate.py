"""Checks the written SVGs on their own: names, layering, colours, bounds."""
import os
import re
import sys
import xml.etree.ElementTree as ET

from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

sys.path.insert(0, os.path.dirname(__file__))
from names import ROWS  # noqa: E402

# A finger needs this much open surface, in units across, somewhere in every
# area: a circle of it free of lines.
MIN_OPEN = 16.0

DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
NS = "{http://www.w3.org/2000/svg}"


def rings(d):
    """The point lists of a path written as M x yL x y ... with optional Z."""
    for part in re.findall(r"M[^M]*", d):
        nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", part)]
        yield list(zip(nums[0::2], nums[1::2])), part.rstrip().endswith("Z")


def surface(d):
    """The region an even-odd filled path covers."""
    g = Polygon()
    for pts, _ in rings(d):
        if len(pts) >= 3:
            g = g.symmetric_difference(Polygon(pts).buffer(0))
    return g


def ink(layer):
    """Everything the line layer paints black."""
    width = float(layer.get("stroke-width", "1"))
    shapes = []
    for el in layer.iter(NS + "path"):
        d = el.get("d")
        if not d:
            continue
        w = float(el.get("stroke-width", width))
        if el.get("fill") not in (None, "none"):
            shapes.append(surface(d).buffer(w / 2))
            continue
        for pts, closed in rings(d):
            if closed:
                pts = pts + pts[:1]
            if len(pts) >= 2:
                shapes.append(LineString(pts).buffer(w / 2, resolution=8))
    return unary_union(shapes)


def open_across(area, lines):
    """Diameter of the largest circle of the area that no line touches:
    twice the farthest the line-free surface can shrink before it vanishes."""
    free = area.difference(lines.intersection(area.envelope))
    lo, hi = 0.0, 100.0
    while hi - lo > 0.05:
        r = (lo + hi) / 2
        if free.buffer(-r, resolution=8).is_empty:
            hi = r
        else:
            lo = r
    return 2 * lo


bad = 0
total = 0
openness = []
for name, want in ROWS.items():
    path = os.path.join(DIR, f"{name}.svg")
    root = ET.parse(path).getroot()
    errs = []
    if root.get("viewBox") != "0 0 440 400":
        errs.append("viewBox")
    groups = [g for g in root if g.tag == NS + "g"]
    ids = [g.get("id") for g in groups if g.get("id")]
    if len(ids) != len(set(ids)):
        errs.append("duplicate ids")
    if sorted(ids) != sorted(want):
        missing = sorted(set(want) - set(ids))
        extra = sorted(set(ids) - set(want))
        errs.append(f"ids: missing {missing}, extra {extra}")
    if groups[-1].get("id") or groups[-1].get("stroke") != "#000000":
        errs.append("last group is not the unnamed line layer")
    for g in groups[:-1]:
        for el in g.iter():
            if el.tag == NS + "path" and el.get("fill") != "#ffffff":
                errs.append(f"{g.get('id')}: fill {el.get('fill')}")
    for el in groups[-1].iter():
        for attr in ("fill", "stroke"):
            v = el.get(attr)
            if v not in (None, "none", "#000000"):
                errs.append(f"line layer: {attr} {v}")
    for el in root.iter():
        d = el.get("d")
        if d:
            nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]
            xs, ys = nums[0::2], nums[1::2]
            if min(xs) < 0 or max(xs) > 440 or min(ys) < 0 or max(ys) > 400:
                errs.append("path outside viewBox")
    lines = ink(groups[-1])
    for g in groups[:-1]:
        d = " ".join(el.get("d") for el in g.iter(NS + "path"))
        a = surface(d)
        openness.append((open_across(a, lines), name, g.get("id")))
    total += len(ids)
    for e in errs:
        print(f"{path}: {e}")
    bad += len(errs)
openness.sort()
print("narrowest open surface (units across):")
for across, name, area in openness[:int(os.environ.get("SHOW_NARROW", "10"))]:
    print(f"  {across:5.1f}  {name} {area}")
narrow = [o for o in openness if o[0] < MIN_OPEN]
print(f"{len(narrow)} areas under {MIN_OPEN:g} across, "
      f"{sum(o[0] < 24 for o in openness)} under 24")
if narrow:
    print("  " + ", ".join(f"{name} {area}" for _, name, area in narrow))
print(f"{total} areas, {bad} problems")
sys.exit(1 if bad else 0)
