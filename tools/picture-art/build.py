"""Writes the colouring pictures into assets/pictures and, for review,
filled copies into /tmp/picture-art.

    /usr/bin/python3 tools/picture-art/build.py [NAME...]
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from names import ROWS  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
REVIEW = os.environ.get("PICTURE_REVIEW_DIR", "/tmp/picture-art")

if __name__ == "__main__":
    os.makedirs(REVIEW, exist_ok=True)
    bad = 0
    for name in sys.argv[1:] or list(ROWS):
        if name not in ROWS:
            sys.exit(f"build.py: unknown picture {name}")
        mod = importlib.import_module("pic_" + name)
        pic, expected, note = mod.build()
        seed = int(name[2:]) if name.startswith("pg") else 1
        bad += len(pic.write(expected, os.path.join(OUT, name + ".svg"), note,
                             os.path.join(REVIEW, name + "_filled.svg"), seed=seed))
        print("wrote", name)
    sys.exit(1 if bad else 0)
