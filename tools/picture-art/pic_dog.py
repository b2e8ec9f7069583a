from artkit import *


def build():
    p = Picture("dog")
    p.area("dog11_mc", curve([(290, 350), (350, 336), (384, 290), (384, 236),
                              (368, 206)]).buffer(15, cap_style=1))
    body = blob([(220, 200), (284, 214), (320, 290), (324, 352), (296, 386),
                 (220, 390), (144, 386), (116, 352), (120, 290), (156, 214)])
    p.area("dog1_mc", body)
    p.area("dog14_mc", ellipse(300, 300, 34, 40).intersection(body))
    p.area("dog9_mc", rrect(152, 262, 50, 126, 25))
    p.area("dog10_mc", rrect(238, 262, 50, 126, 25))
    p.stroke(LineString([(170, 372), (170, 386)]), LineString([(184, 372), (184, 386)]),
             LineString([(256, 372), (256, 386)]), LineString([(270, 372), (270, 386)]))
    p.area("dog12_mc", rrect(150, 198, 140, 32, 16))
    p.area("dog13_mc", circle(220, 246, 18))
    p.area("dog2_mc", ellipse(220, 124, 102, 90))
    p.area("dog8_mc", ellipse(262, 104, 36, 32, 10))
    p.area("dog7_mc", unary_union([circle(220, 222, 19), box(201, 190, 239, 222)]))
    p.area("dog5_mc", ellipse(220, 170, 56, 40))
    p.area("dog6_mc", ellipse(220, 152, 22, 15))
    p.area("dog3_mc", rot(ellipse(112, 140, 34, 74), 18, (112, 80)))
    p.area("dog4_mc", rot(ellipse(328, 140, 34, 74), -18, (328, 80)))
    p.dot(circle(180, 108, 11), circle(260, 108, 11))
    p.stroke(LineString([(220, 166), (220, 186)]),
             arc(204, 186, 16, 12, 0, 150), arc(236, 186, 16, 12, 30, 180),
             LineString([(220, 212), (220, 226)]))
    return p, [f"dog{i}_mc" for i in range(1, 15)], None
