"""Levels 1-6. Distances are metres along the track from its first point; the chain starts at 20.
Posts: 1.5 m or more off the centre line miss a chain at any speed; 1.35-1.45 graze it (a ball
or none); 1.2 takes a column of balls. Zig-zags throw a fast chain off the track."""
import sys

from level import Level

only = sys.argv[1:]


def want(n): return not only or n in only


def zig(x0, z0, amp, step, n, y=0.0):
    """n control points swinging +-amp about x0, `step` apart along z from z0."""
    return [[x0 + (amp if i % 2 == 0 else -amp), y, z0 + step * (i + 1)] for i in range(n)]


# 1: first steps. Straights and soft curves; the hold hint, the release hint before the first
# posts; two gates, two crates. Score holes.
if want("Level01"):
    l = Level("Level01", [[0, 0, -20], [0, 0, 0], [0, 0, 50], [4, 0, 80], [4, 0, 100], [-2, 0, 130],
                          [-2, 0, 150], [0, 0, 175], [0, 0, 195]], "score",
              {"cover": 100, "track": "#E8B86A", "zone": "#FF7A59", "bg": "#FFF3DC", "sky": "#7CC4F2", "light": "#FFF6E8", "ambient": "#66604F"})
    l.hold_hint(26)
    l.gate(45, 3)
    l.release_hint(72)
    l.post(80, 1.45)
    l.post(86, -1.45)
    l.crate(110, 0.3)
    l.gate(128, 2)
    l.post(150, 1.35)
    l.post(156, -1.4)
    l.crate(176, -0.3)
    l.post(202, 1.35)
    l.build()

# 2: the hints again, crates, the first S-bends, a gate. Peg board.
if want("Level02"):
    l = Level("Level02", [[0, 0, -20], [0, 0, 0], [0, 0, 45], [0, 0, 60], [8, 0, 75], [8, 0, 90], [0, 0, 105],
                          [-8, 0, 120], [-8, 0, 140], [0, 0, 160], [0, 0, 190], [0, 0, 215]], "peg",
              {"track": "#3FB8AF", "zone": "#F2A93B", "bg": "#DFFAF4", "sky": "#4E93CF", "light": "#F0FFFA", "ambient": "#4D6360"})
    l.hold_hint(26)
    l.crate(42, -0.5)
    l.release_hint(58)
    l.crate(92, 0.5)
    l.gate(112, 4)
    l.post(150, -1.3)
    l.crate(164, 0.0)
    l.post(198, 1.4)
    l.post(204, -1.4)
    l.crate(226, 0.4)
    l.build()

# 3: roots beside a straight, a hairpin and an S back, the hints once more. Score holes.
if want("Level03"):
    l = Level("Level03", [[0, 0, -20], [0, 0, 0], [0, 0, 40], [0, 0, 75], [0, 0, 95], [8, 0, 106], [16, 0, 95],
                          [16, 0, 70], [16, 0, 50], [22, 0, 35], [30, 0, 35], [36, 0, 50], [36, 0, 95]], "score",
              {"cover": 100, "track": "#C8584E", "zone": "#3F8FD9", "bg": "#FFE7D6", "sky": "#EE9A6A", "light": "#FFE2C4", "ambient": "#6A4E48"})
    l.hold_hint(24)
    l.release_hint(36)
    l.roots(42, 62, 2.7, 4)
    l.gate(72, 3)
    l.post(92, 1.3)
    l.crate(150, 0.0)
    l.crate(172, 0.6)
    l.roots(236, 254, -2.7, 4)
    l.gate(258, 3)
    l.post(262, 1.3)
    l.post(268, -1.4)
    l.build()

# 4: climbs and drops, a widened stretch strewn with posts, crates and roots. Peg board.
if want("Level04"):
    l = Level("Level04", [[0, 0, -20], [0, 0, 0], [0, 0, 30], [0, 4, 55], [0, 5, 70], [0, 0, 95], [-6, -3, 115],
                          [-6, -3, 150], [0, -1, 175], [6, 2, 200], [6, 2, 225], [0, 0, 250], [0, 0, 275]], "peg",
              {"track": "#8C6BD1", "zone": "#3FBF8F", "bg": "#EEE6FF", "sky": "#6050C0", "light": "#F2EEFF", "ambient": "#5A5070"})
    l.gate(36, 3)
    l.crate(62, 0.6)
    l.crate(70, -0.6)
    l.widen(134, 178, 1.2)
    for d, side in [(144, 2.6), (148, -1.3), (153, 1.25), (158, -2.8), (162, 2.2), (167, -1.35)]:
        l.post(d, side)
    l.gate(212, 4)
    l.roots(226, 246, 2.7, 4)
    l.crate(262, 0.0)
    l.roots(278, 296, -2.7, 3)
    l.post(298, 1.3)
    l.build()

# 5: long fast straights broken by clusters, S-bends lined with posts. Score holes.
if want("Level05"):
    l = Level("Level05", [[0, 0, -20], [0, 0, 0], [0, 0, 70]] + zig(0, 70, 4, 10, 4) +
              [[0, 0, 122], [0, 0, 190]] + zig(0, 190, 4, 8, 4) + [[0, 0, 230], [0, 0, 280]], "score",
              {"cover": 80, "track": "#58B35A", "zone": "#E05C8A", "bg": "#EEFFE4", "sky": "#87CF7A", "light": "#FAFFF0", "ambient": "#4F6048"})
    l.gate(36, 3)
    l.post(56, -1.3)
    l.crate(59, 0.5)
    l.post(62, 1.4)
    for i, d in enumerate(range(94, 140, 4)):
        l.post(d, 2.3 if i % 2 else -2.3)
    l.gate(165, 4)
    l.roots(178, 198, 2.7, 4)
    l.roots(178, 198, -2.7, 4)
    l.crate(212, 0.0)
    l.crate(292, -0.5)
    l.post(298, 1.3)
    l.crate(318, 0.0)
    l.build()

# 6: everything, denser; a tight zig-zag that throws a rushing chain off the track. Peg board.
if want("Level06"):
    l = Level("Level06", [[0, 0, -20], [0, 0, 0], [0, 0, 40], [0, 0, 60]] + zig(0, 60, 6, 6, 5) +
              [[0, 0, 102], [0, 0, 120], [10, 3, 140], [10, 3, 170], [0, 0, 190], [0, 0, 232], [0, 0, 250]], "peg",
              {"track": "#5E7096", "zone": "#C9A227", "bg": "#27324C", "sky": "#0F1628", "light": "#CFDBFF", "ambient": "#3A4560"})
    l.gate(36, 6)
    l.crate(50, 0.5)
    l.post(56, -1.3)
    l.gate(206, 6)
    l.post(216, 1.25)
    l.crate(224, -0.6)
    l.widen(262, 302, 1.0)
    for i, d in enumerate(range(268, 300, 4)):
        l.post(d, [-2.4, 1.3, 2.6, -1.3, 1.6, -2.5, 1.35, 2.2][i])
    l.roots(302, 318, 2.7, 3)
    l.roots(302, 318, -2.7, 3)
    l.build()
