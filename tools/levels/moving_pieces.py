#!/usr/bin/env python3
"""Puts the moving pieces on levels 4-12: sweepers (an arm that spins about a post beside the
track) and posts or crates that slide across it, each with a PeriodicMotion. A chain that crawls
past a moving piece is still in its way when it comes round or back; one that comes at the right
moment, fast or slow, slips by. The pieces stand on straights, clear of bends, other pieces and
the hint zones: none within LET_GO_RUN_OUT metres after a zone that asks the player to let go.
A piece placed too close is refused and nothing is written.

Each level's own pieces are rewritten (objects named Mover*); the rest of the scene is kept.

    python3 tools/levels/moving_pieces.py            # write levels 4-12
    python3 tools/levels/moving_pieces.py --show     # list what lies along each track, by distance
"""
import json
import math
import os
import sys

from track import Track

ASSETS = os.environ.get('LEVEL_ASSETS', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets'))

# Metres after a let-go hint that stay free of moving pieces: the chain the player has just let go
# slows down here, and a piece that catches a slow chain would punish obeying the hint.
LET_GO_RUN_OUT = 25.0

# Per level: (kind, metres along the track, period s, phase 0..1[, side m]).
#   sweeper: an arm spinning about a post `side` metres off the centre line (default 2.6)
#   slider: a post sliding across the track, 2.4 m to either side
#   crate: a crate sliding across the track, knocked free (and left alone) by the ball it pops
PIECES = {
    4: [("slider", 48, 3.2, 0.0), ("sweeper", 100, 3.0, 0.0), ("slider", 128, 3.2, 0.3), ("sweeper", 200, 3.0, 0.5, -2.6)],
    5: [("slider", 42, 3.2, 0.4), ("sweeper", 80, 3.0, 0.2), ("sweeper", 162, 3.0, 0.7, -2.6)],
    6: [("sweeper", 180, 3.0, 0.1), ("slider", 205, 3.2, 0.5), ("sweeper", 250, 3.0, 0.3, -2.6)],
    7: [("slider", 40, 3.2, 0.0), ("sweeper", 130, 3.0, 0.4), ("slider", 152, 3.2, 0.7)],
    8: [("sweeper", 45, 2.6, 0.6), ("slider", 110, 2.8, 0.2), ("crate", 211, 2.8, 0.4), ("sweeper", 252, 2.6, 0.8, -2.6)],
    9: [("sweeper", 44, 2.6, 0.0), ("slider", 72, 2.8, 0.6)],
    10: [("slider", 35, 2.8, 0.4), ("slider", 217, 2.8, 0.9), ("sweeper", 225, 2.4, 0.2)],
    11: [("slider", 37, 2.8, 0.1), ("sweeper", 114, 2.4, 0.5), ("crate", 186, 2.8, 0.3), ("slider", 278, 2.8, 0.0)],
    12: [("sweeper", 55, 2.4, 0.2, -2.6), ("slider", 177, 2.8, 0.5), ("sweeper", 278, 2.4, 0.9)],
}


def scene_path(level):
    return os.path.join(ASSETS, 'scenes', 'Level%02d.json' % level)


def track_of(scene):
    rig = scene['objects'][0]
    for child in rig['children']:
        if child['name'] == 'Track':
            for c in child['components']:
                if c['type'] == 'SplinePath':
                    return Track(c['points'])
    raise SystemExit('no track in the scene')


def start_of(scene, track):
    for child in scene['objects'][0]['children']:
        if child['name'] == 'Chain':
            return child['components'][0].get('startPercent', 0) * track.length
    return 0.0


def along(track, p):
    best = min(range(len(track.pos)), key=lambda i: (track.pos[i][0] - p[0]) ** 2 + (track.pos[i][2] - p[2]) ** 2)
    return track.dist[best]


def bends(track, degrees=25.0, window=5.0):
    out, start, inside, d = [], 0.0, False, 0.0
    while d <= track.length:
        a, b = track.heading(max(0, d - window / 2)), track.heading(min(track.length, d + window / 2))
        sharp = abs((b - a + 180) % 360 - 180) > degrees
        if sharp and not inside: start = d
        if not sharp and inside: out.append((start, d))
        inside = sharp
        d += 0.5
    if inside: out.append((start, track.length))
    return out


def dangers(scene, t):
    """Stretches of standing danger along the track: pieces, rows of roots and sharp bends, and
    the run-out after each let-go hint."""
    out = [(a - 1, b + 1) for a, b in bends(t)]
    for o in scene['objects'][1:]:
        name = o.get('name', '')
        if o.get('instance') == 'ReleaseToStopZone':
            d = along(t, o['position'])
            out.append((d - 1, d + LET_GO_RUN_OUT))
            continue
        paths = [c for c in o.get('components', []) if c.get('type') == 'SplinePath']
        if name.startswith('Roots') and paths:
            ends = [along(t, paths[0]['points'][0]), along(t, paths[0]['points'][-1])]
            out.append((min(ends) - 2.5, max(ends) + 1))
        if name.startswith('Mover') or 'position' not in o:
            continue
        if o.get('instance') in ('StandardObstacle', 'CrashObstacle'):
            d = along(t, o['position'])
            out.append((d - 1.2, d + 1.2))
    return sorted(out)


def clearance(scene, t, d, reach):
    """Metres of track clear of standing danger before and after a moving piece at d."""
    near = dangers(scene, t)
    before = min([d - reach - b for a, b in near if a <= d] + [99])
    after = min([a - d - reach for a, b in near if b >= d] + [99])
    return before, after


def reach_of(kind):
    return 4.3 if kind == 'sweeper' else 1.3


def too_close(before, after):
    return before < 8 or after < 4


def show(level):
    scene = json.load(open(scene_path(level)))
    t = track_of(scene)
    items = []
    for o in scene['objects'][1:]:
        if 'position' in o and not o.get('name', '').startswith('Mover'):
            items.append((along(t, o['position']), o.get('name')))
    items += [(a, 'bend to %.0f' % b) for a, b in bends(t)]
    print('Level%02d: length %.0f, chain starts at %.0f' % (level, t.length, start_of(scene, t)))
    for d, name in sorted(items):
        print('   %6.1f  %s' % (d, name))
    for spec in PIECES.get(level, []):
        before, after = clearance(scene, t, spec[1], reach_of(spec[0]))
        print('   mover %s at %.0f: %.0f m clear before, %.0f m after%s' % (
            spec[0], spec[1], before, after, '  <- too close' if too_close(before, after) else ''))


def mover(track, kind, d, period, phase, side, n):
    h = track.heading(d)
    if kind == 'sweeper':
        # The arm starts pointing back along the track, away from the lane.
        o = {"instance": "Sweeper", "name": "MoverSweeper%d" % n, "position": track.place(d, side),
             "rotation": [0, round(h + (180 if side > 0 else 0), 2), 0],
             "components": [{"type": "PeriodicMotion", "mode": "Spin", "period": period, "phase": phase}]}
        return o
    template = {"slider": "StandardObstacle", "crate": "CrashObstacle"}[kind]
    o = {"instance": template, "name": "Mover%s%d" % (kind.capitalize(), n), "position": track.place(d, 0.0),
         "rotation": [0, round(h, 2), 0],
         "components": [{"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 2.4,
                         "period": period, "phase": phase}]}
    return o


def placed(level):
    """The level's scene with its moving pieces put in; refuses a piece too close to danger."""
    scene = json.load(open(scene_path(level)))
    t = track_of(scene)
    objects = [o for o in scene['objects'] if not o.get('name', '').startswith('Mover')]
    movers = []
    for n, spec in enumerate(PIECES.get(level, []), 1):
        kind, d, period, phase = spec[:4]
        before, after = clearance(scene, t, d, reach_of(kind))
        if too_close(before, after):
            raise SystemExit('Level%02d: the %s at %.0f m stands %.0f m from danger before it and %.0f m after it '
                             '(it needs 8 and 4); nothing written, see --show' % (level, kind, d, before, after))
        side = spec[4] if len(spec) > 4 else 2.6
        movers.append(mover(t, kind, d, period, phase, side, n))
    # Before the end zone, which stays last.
    scene['objects'] = objects[:-1] + movers + objects[-1:]
    return scene


if __name__ == '__main__':
    levels = range(4, 13)
    if '--show' in sys.argv:
        for level in levels: show(level)
    else:
        scenes = {level: placed(level) for level in levels}
        for level, scene in scenes.items():
            with open(scene_path(level), 'w') as f:
                f.write(json.dumps(scene, indent=1) + "\n")
