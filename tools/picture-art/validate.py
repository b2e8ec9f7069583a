"""Checks the written SVGs on their own: names, layering, colours, bounds."""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(__file__))
from names import ROWS  # noqa: E402

DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
NS = "{http://www.w3.org/2000/svg}"
bad = 0
total = 0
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
    total += len(ids)
    for e in errs:
        print(f"{path}: {e}")
    bad += len(errs)
print(f"{total} areas, {bad} problems")
sys.exit(1 if bad else 0)
