"""Checks the written SVGs on their own: names, layering, colours, bounds."""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROWS = {"apple": ("apple", 6), "cat": ("cat", 13), "dog": ("dog", 14),
        "owl": ("owl", 10), "clown": ("fish", 16), "elephant": ("ele", 7),
        "flower": ("flo", 6), "grapes": ("grapes", 4), "lion": ("lion", 8),
        "melon": ("melon", 5), "beet": ("beet", 4), "rabbit": ("rabbit", 9)}
NS = "{http://www.w3.org/2000/svg}"
bad = 0
total = 0
for name, (prefix, n) in ROWS.items():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures", f"{name}.svg")
    root = ET.parse(path).getroot()
    errs = []
    if root.get("viewBox") != "0 0 440 400":
        errs.append("viewBox")
    groups = [g for g in root if g.tag == NS + "g"]
    ids = [g.get("id") for g in groups if g.get("id")]
    want = [f"{prefix}{i}_mc" for i in range(1, n + 1)]
    if sorted(ids) != sorted(want):
        errs.append(f"ids {ids}")
    if groups[-1].get("id") or groups[-1].get("stroke") != "#000000":
        errs.append("last group is not the unnamed line layer")
    for g in groups[:-1]:
        for el in g.iter():
            if el.tag == NS + "path" and el.get("fill") != "#ffffff":
                errs.append(f"{g.get('id')}: fill {el.get('fill')}")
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
