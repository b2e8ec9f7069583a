from artkit import *
from names import ROWS


def build():
    """A farm tractor puffing smoke, facing right."""
    p = Picture("pg40")
    p.area("BB17_mc", rrect(20, 350, 400, 36, 18))
    p.area("BB4_mc", rrect(64, 62, 162, 26, 12))
    p.area("BB2_mc", rrect(76, 84, 140, 166, 12))
    p.area("BB3_mc", rrect(98, 104, 96, 78, 10))
    p.area("BB9_mc", rrect(300, 116, 20, 70, 6))
    p.area("BB10_mc", circle(312, 96, 15))
    p.area("BB11_mc", circle(336, 70, 19))
    p.area("BB12_mc", circle(370, 44, 22))
    p.area("BB1_mc", rrect(196, 176, 190, 84, 16))
    p.area("BB15_mc", rrect(356, 194, 30, 58, 8))
    for y in (210, 224, 238):
        p.stroke(LineString([(362, y), (380, y)]))
    p.area("BB13_mc", circle(326, 206, 13))
    p.area("BB16_mc", rrect(380, 232, 30, 40, 10))
    rear = (130, 286)
    # Mudguards a finger wide over a gap above each wheel.
    p.area("BB14_mc", circle(*rear, 104).difference(circle(*rear, 82))
           .intersection(box(0, 0, 440, rear[1] - 10)))
    p.area("BB5_mc", circle(*rear, 80))
    p.area("BB6_mc", circle(*rear, 32))
    for k in range(8):
        p.stroke(rot(LineString([(rear[0], rear[1] - 64), (rear[0], rear[1] - 80)]), 45 * k, rear))
    front = (330, 318)
    p.area("BB18_mc", circle(*front, 69).difference(circle(*front, 48))
           .intersection(box(0, 0, 440, front[1] - 8)))
    p.area("BB7_mc", circle(*front, 46))
    p.area("BB8_mc", circle(*front, 19))
    return p, ROWS["pg40"], None
