#!/usr/bin/env python3
"""Writes a stand-in picture, assets/pictures/<label>.svg, for every picture
of the colouring book that has no artwork yet.

Each stand-in carries exactly the picture's colourable areas (white rounded
cells with black outlines, one named group each) on a grey hatch inside a
dashed frame, so it plainly looks unfinished and yet every screen works.
Pictures already drawn (files without the placeholder marker) are never
touched; real artwork drops in by replacing the file (same 440 x 400 frame) and clearing the
placeholder mark of its layer in assets/manifest.xml.

Dev-only: run from the repository root, commit the output.
    python3 tools/make_placeholders.py [label ...]
"""
import math
import os
import sys

WIDTH, HEIGHT = 440, 400  # every picture document uses this frame
MARKER = "<!-- placeholder: written by tools/make_placeholders.py -->"


def numbered(prefix, numbers):
    return [f"{prefix}{n}_mc" for n in numbers]


def span(first, last):
    return range(first, last + 1)


# Menu order: label and area names of each picture.
CATALOGUE = [
    ("apple", numbered("apple", span(1, 6))),
    ("cat", numbered("cat", span(1, 13))),
    ("dog", numbered("dog", span(1, 14))),
    ("owl", numbered("owl", span(1, 10))),
    ("clown", numbered("fish", span(1, 16))),
    ("elephant", numbered("ele", span(1, 7))),
    ("flower", numbered("flo", span(1, 6))),
    ("grapes", numbered("grapes", span(1, 4))),
    ("lion", numbered("lion", span(1, 8))),
    ("melon", numbered("melon", span(1, 5))),
    ("beet", numbered("beet", span(1, 4))),
    ("rabbit", numbered("rabbit", span(1, 9))),
    ("pg13", numbered("A", span(1, 20))),
    ("pg14", numbered("B", span(1, 13))),
    ("pg15", numbered("C", span(1, 21))),
    ("pg16", numbered("D", span(1, 15))),
    ("pg17", numbered("E", list(span(1, 6)) + list(span(8, 21)))),
    ("pg18", numbered("F", list(span(1, 14)) + [55, 77])),
    ("pg19", numbered("G", span(1, 9))),
    ("pg20", numbered("H", span(1, 9))),
    ("pg21", numbered("I", span(1, 19))),
    ("pg22", numbered("J", span(1, 9))),
    ("pg23", numbered("K", span(1, 12))),
    ("pg24", numbered("L", span(1, 10))),
    ("pg25", numbered("M", span(1, 11))),
    ("pg26", numbered("N", span(1, 10))),
    ("pg27", numbered("O", span(1, 18))),
    ("pg28", numbered("P", span(1, 16))),
    ("pg29", numbered("Q", span(1, 7))),
    ("pg30", numbered("R", span(1, 17))),
    ("pg31", numbered("S", span(1, 9))),
    ("pg32", numbered("T", span(1, 15))),
    ("pg33", numbered("U", span(1, 18))),
    ("pg34", numbered("W", span(1, 18))),
    ("pg35", numbered("V", list(span(1, 6)) + [8, 9])),
    ("pg36", numbered("X", span(1, 15))),
    ("pg37", numbered("Y", span(1, 14))),
    ("pg38", numbered("Z", span(1, 23))),
    ("pg39", numbered("AA", span(1, 25))),
    ("pg40", numbered("BB", span(1, 18))),
    ("pg41", numbered("CC", span(1, 13))),
    ("pg42", numbered("DD", span(1, 8))),
]

FRAME = (8, 8, WIDTH - 16, HEIGHT - 16)  # x, y, w, h of the dashed frame
CELLS = (34, 34, WIDTH - 68, HEIGHT - 68)  # where the area cells go
GAP = 12


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def dashes(x, y, w, h, dash=16, gap=10):
    """Dash segments along a rectangle's edges (strokes have no dash pattern)."""
    d = []
    for (x0, y0, x1, y1) in [(x, y, x + w, y), (x + w, y, x + w, y + h),
                             (x + w, y + h, x, y + h), (x, y + h, x, y)]:
        length = math.hypot(x1 - x0, y1 - y0)
        count = max(1, round((length + gap) / (dash + gap)))
        step = length / count
        for i in range(count):
            a = (i * step) / length
            b = (i * step + step - gap) / length
            d.append(f"M {fmt(x0 + (x1 - x0) * a)} {fmt(y0 + (y1 - y0) * a)} "
                     f"L {fmt(x0 + (x1 - x0) * b)} {fmt(y0 + (y1 - y0) * b)}")
    return " ".join(d)


def hatch(x, y, w, h, spacing=22):
    """Diagonal lines (rising to the right) clipped to a rectangle."""
    d = []
    c = spacing
    while c < w + h:
        # the line x' + y' = c in the rectangle's own coordinates
        x0, y0 = (c, 0) if c <= w else (w, c - w)
        x1, y1 = (0, c) if c <= h else (c - h, h)
        d.append(f"M {fmt(x + x0)} {fmt(y + y0)} L {fmt(x + x1)} {fmt(y + y1)}")
        c += spacing
    return " ".join(d)


def layout(n):
    """Rows of cells for n areas: as square as the frame allows, the last row
    centred when it is short."""
    x, y, w, h = CELLS
    cols = max(1, round(math.sqrt(n * w / h)))
    rows = math.ceil(n / cols)
    cw = (w - GAP * (cols - 1)) / cols
    ch = (h - GAP * (rows - 1)) / rows
    cells = []
    for i in range(n):
        r, c = divmod(i, cols)
        in_row = min(cols, n - r * cols)
        offset = (cols - in_row) * (cw + GAP) / 2
        cells.append((x + offset + c * (cw + GAP), y + r * (ch + GAP), cw, ch))
    return cells


def document(label, areas):
    fx, fy, fw, fh = FRAME
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        MARKER,
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'viewBox="0 0 {WIDTH} {HEIGHT}">',
        f'  <rect x="{fx}" y="{fy}" width="{fw}" height="{fh}" fill="#f1f3f5"/>',
        f'  <path d="{hatch(fx, fy, fw, fh)}" fill="none" stroke="#ced4da" stroke-width="3" '
        'stroke-linecap="round"/>',
        f'  <path d="{dashes(fx, fy, fw, fh)}" fill="none" stroke="#868e96" stroke-width="4" '
        'stroke-linecap="round"/>',
    ]
    for name, (x, y, w, h) in zip(areas, layout(len(areas))):
        lines += [
            f'  <g id="{name}">',
            f'    <rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="10" '
            'fill="#ffffff" stroke="#000000" stroke-width="3" stroke-linejoin="round"/>',
            '  </g>',
        ]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main(argv):
    wanted = set(argv)
    known = {label for label, _ in CATALOGUE}
    unknown = wanted - known
    if unknown:
        sys.exit(f"make_placeholders: unknown picture label(s): {', '.join(sorted(unknown))}")
    out_dir = os.path.join("assets", "pictures")
    if not os.path.isdir("assets"):
        sys.exit("make_placeholders: run from the repository root (no assets/ here)")
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    for label, areas in CATALOGUE:
        if wanted and label not in wanted:
            continue
        assert len(set(areas)) == len(areas), label
        path = os.path.join(out_dir, f"{label}.svg")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if MARKER not in f.read():
                    print(f"make_placeholders: keeping drawn picture {path}")
                    continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(document(label, areas))
        written += 1
    total = sum(len(a) for _, a in CATALOGUE)
    print(f"make_placeholders: wrote {written} placeholder(s); the catalogue has "
          f"{len(CATALOGUE)} pictures, {total} areas")


if __name__ == "__main__":
    main(sys.argv[1:])
