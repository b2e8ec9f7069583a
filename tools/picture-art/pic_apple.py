from artkit import *

NOTE = """
Colouring picture style, shared by every picture:
- Document 440 x 400 (viewBox 0 0 440 400); the subject fills most of it,
  about 20 units of margin, nothing near the edges.
- Underneath: one <g id="NAME_mc"> per colourable area, each a closed white
  surface (fill #ffffff, no stroke) covering exactly what a child sees of that
  part and reaching 1.5 units under the surrounding lines, so that fills
  meet under the lines without seams. Areas do not overlap beyond that.
- On top: one unnamed <g> of lines: stroke #000000, width 3.5, round caps,
  round joins, fill none; every area is closed by lines. Eyes, noses and
  seeds that stay black are pure #000000 shapes in this same layer.
- Shapes are round and chunky: big heads, short limbs, no part narrower than
  about 14 units that a finger should hit; no text, no grey, no gradients.
"""


def build():
    p = Picture("apple")
    stem = curve([(216, 118), (220, 84), (234, 42)]).buffer(10, cap_style=1)
    p.area("apple3_mc", stem)
    body = blob([(220, 112), (268, 88), (330, 98), (372, 142), (388, 212),
                 (368, 292), (322, 350), (268, 368), (220, 354), (172, 368),
                 (118, 350), (72, 292), (52, 212), (68, 142), (110, 98),
                 (172, 88)])
    p.area("apple1_mc", body)
    p.area("apple2_mc", rounded(ellipse(118, 200, 36, 66, 22).difference(
        ellipse(142, 212, 36, 70, 22)), 4))
    leaf = blob([(238, 74), (270, 42), (318, 28), (352, 34), (330, 66),
                 (288, 84)])
    p.area("apple4_mc", leaf)
    p.vein(curve([(246, 70), (290, 52), (336, 38)]))
    leaf2 = blob([(210, 80), (184, 58), (146, 50), (124, 56), (146, 78),
                  (180, 88)])
    p.area("apple5_mc", leaf2)
    p.vein(curve([(204, 78), (172, 66), (136, 58)]))
    worm = unary_union([
        curve([(334, 270), (366, 262), (388, 234)]).buffer(18, cap_style=1),
        circle(394, 204, 30)])
    p.area("apple6_mc", worm)
    p.dot(ellipse(328, 274, 25, 13, -12))
    p.dot(circle(383, 196, 5.5), circle(407, 194, 5.5))
    p.stroke(arc(396, 207, 12, 10, 25, 155))
    expected = [f"apple{i}_mc" for i in range(1, 7)]
    return p, expected, NOTE
