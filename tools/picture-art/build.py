"""Writes the colouring pictures and, for review, filled copies in /tmp."""
import importlib
import sys
import os

sys.path.insert(0, os.path.dirname(__file__))
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "pictures")
REVIEW = "/tmp/artF"

NAMES = ["apple", "cat", "dog", "owl", "clown", "elephant", "flower", "grapes",
         "lion", "melon", "beet", "rabbit"]

if __name__ == "__main__":
    os.makedirs(REVIEW, exist_ok=True)
    for name in sys.argv[1:] or NAMES:
        mod = importlib.import_module("pic_" + name)
        pic, expected, note = mod.build()
        pic.write(expected, os.path.join(OUT, name + ".svg"), note,
                  os.path.join(REVIEW, name + "_filled.svg"))
        print("wrote", name)
