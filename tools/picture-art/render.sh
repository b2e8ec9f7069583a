#!/bin/sh
# Renders pictures and their filled copies at 2x, thumbnails, and a contact sheet.
cd "$(dirname "$0")/../../assets/pictures"
for n in "$@"; do
  rsvg-convert -z 2 -b white -o /tmp/picture-art/$n.png $n.svg
  rsvg-convert -z 2 -b white -o /tmp/picture-art/${n}_filled.png /tmp/picture-art/${n}_filled.svg
  rsvg-convert -w 130 -h 118 -b white -o /tmp/picture-art/${n}_thumb.png $n.svg
  montage /tmp/picture-art/$n.png /tmp/picture-art/${n}_filled.png -tile 2x1 -geometry +4+4 /tmp/picture-art/${n}_pair.png
done
