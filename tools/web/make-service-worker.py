#!/usr/bin/env python3
"""Writes the service worker into the page's folder: the template with every
file of the folder listed and the cache named by a hash of their contents,
so a new build is a new cache and an unchanged one keeps the old.

Usage: make-service-worker.py TEMPLATE.js OUT_DIR"""

import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    template, out = sys.argv[1], sys.argv[2]
    files = sorted(f for f in os.listdir(out) if f != "sw.js" and os.path.isfile(os.path.join(out, f)))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update(open(os.path.join(out, name), "rb").read())
    text = open(template).read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(text)


main()
