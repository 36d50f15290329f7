#!/usr/bin/env python3
"""Lays out the peg-board end zone (assets/templates/PegBoard.json) for a phone held upright.

The board is a tall, shallow box as wide as a 9:16 screen is for its height, so an upright
phone shows it whole and a ball is large on it. The chain arrives from +x along its track,
whose end lies 10 m ahead of the board's origin and 14 m above it (where the levels place the
board); the balls drop off the track end onto a ramp that narrows them into the box and throws
them in at its top, over the triangle of pegs (laid out by EndGamePlinko from its own origin,
so its base row sits at y = 0). Under the triangle a row of deep bins, one per multiplier,
catches them; each bin's trigger lies on its floor.

The root's trigger and components, the stick template, the holes' components, labels and
counts and both cameras are kept from the file; the walls, ramp, bins and the cameras' framing
are written anew.

    python3 tools/levels/peg_board.py [FILE]
"""
import argparse
import copy
import json
import math
from pathlib import Path

INNER_HALF_WIDTH = 5.5       # x of the side walls' inner faces
WALL = 0.2                   # wall thickness
INNER_HALF_DEPTH = 0.7       # z of the glass's and back's inner faces: pins short enough to read round
FLOOR_TOP = -5.3             # the bins' floor
BIN_TOP = -1.2               # the dividers' tops, under the pegs' base row (y = 0)
BOX_TOP = 14.8               # the box's top: over the ramp's lower end, where the balls come in
RANGE, OFFSET = 5, [1.15, 2.6, 0]   # the triangle: 9 columns 1.15 m apart, 5 rows 2.6 m apart
MULTIPLIERS = [10, 5, 2, 2, 5, 10]
RAMP_HIGH = [11.4, 13.55]    # the ramp's upper end, under the track end (x 10)
RAMP_LOW = [INNER_HALF_WIDTH + WALL, 12.15]   # its lower end, on the right wall's top
RAMP_DEPTH = 4.6             # as wide as the track where it catches the balls
RAIL_TOP = 17.5
GLASS_FRICTION = 0.2         # the front and back, which the balls brush on their way down
PIN_BOUNCINESS, PIN_FRICTION = 0.4, 0.1
END_FIELD_OF_VIEW = 8
TRANSITION_VIEW = [-0.35, -0.3, 0.89]   # the first camera's view: from the track's side, above


def rounded(values):
    return [round(v, 4) for v in values]


def box(name, position, size, material, rotation=None, shadows=True, look_scale=None, look_position=None,
        friction=0.2):
    look = {"type": "MeshRenderer", "mesh": "box", "material": {"asset": material}}
    if not shadows:
        look["castShadows"] = False
    node = {"name": name, "position": rounded(position)}
    if rotation:
        node["rotation"] = rounded(rotation)
    node["components"] = [{"type": "BoxCollider", "size": rounded(size), "friction": friction}]
    shown = {"name": "Look", "scale": rounded(look_scale or size), "components": [look]}
    if look_position:
        shown["position"] = rounded(look_position)
    node["children"] = [shown]
    return node


def lay_out(board):
    kids = {c["name"]: c for c in board["children"]}
    outer = INNER_HALF_WIDTH + WALL
    bottom, top = FLOOR_TOP - WALL, BOX_TOP
    height, mid_y = top - bottom, (top + bottom) / 2
    wall_z = INNER_HALF_DEPTH + WALL / 2

    plinko = next(c for c in board["components"] if c["type"] == "EndGamePlinko")
    plinko["_range"], plinko["_offset"] = RANGE, OFFSET

    out = []
    # The glass in front (seen through) and the back, whose look is the backdrop of the shot.
    near = box("WallNear", [0, mid_y, -wall_z], [2 * outer, height, WALL], "ZoneWall", shadows=False,
               friction=GLASS_FRICTION)
    out.append(near)
    far = box("WallFar", [0, mid_y, wall_z], [2 * outer, height, WALL], "BoardViolet",
              look_scale=[48, 50, WALL], friction=GLASS_FRICTION)
    out.append(far)
    ramp_top = RAMP_LOW[1] - 0.1   # the right wall stops under the ramp's lower end
    out.append(box("WallBack", [-(INNER_HALF_WIDTH + WALL / 2), mid_y, 0], [WALL, height, 2 * INNER_HALF_DEPTH],
                   "ZoneWall", shadows=False))
    out.append(box("WallFront", [INNER_HALF_WIDTH + WALL / 2, (ramp_top + bottom) / 2, 0],
                   [WALL, ramp_top - bottom, 2 * INNER_HALF_DEPTH], "ZoneWall", shadows=False))
    out.append(box("Floor", [0, FLOOR_TOP - WALL / 2, 0], [2 * outer, WALL, 2 * INNER_HALF_DEPTH], "HoleDark"))

    # The ramp, tilted down toward the box, and two rails that narrow it to the box's depth.
    dx, dy = RAMP_HIGH[0] - RAMP_LOW[0], RAMP_HIGH[1] - RAMP_LOW[1]
    length, tilt = math.hypot(dx, dy), math.degrees(math.atan2(dy, dx))
    centre = [(RAMP_HIGH[0] + RAMP_LOW[0]) / 2, (RAMP_HIGH[1] + RAMP_LOW[1]) / 2]
    out.append(box("Ramp", [centre[0], centre[1] - 0.1, 0], [length, WALL, RAMP_DEPTH], "ZoneFloor",
                   rotation=[0, 0, tilt]))
    # Up to over the chain's height where the track ends (from 14 to 16.5 m over the origin in
    # the shipped levels), so that no ball rides over a rail and drops outside the box.
    rail_bottom, rail_top = RAMP_LOW[1] - 0.4, RAIL_TOP
    wide, narrow = RAMP_DEPTH / 2, INNER_HALF_DEPTH
    turn = math.degrees(math.atan2(wide - narrow, dx))
    rail_length = math.hypot(dx, wide - narrow)
    for name, side in (("RailNear", -1), ("RailFar", 1)):
        z = side * ((wide + narrow) / 2 + WALL / 2)
        out.append(box(name, [centre[0], (rail_bottom + rail_top) / 2, z], [rail_length, rail_top - rail_bottom, WALL],
                       "ZoneWall",
                       rotation=[0, -side * turn, 0], shadows=False))

    # The bins: one per multiplier, parted by dividers up to just under the pegs.
    lane = 2 * INNER_HALF_WIDTH / len(MULTIPLIERS)
    divider_height = BIN_TOP - FLOOR_TOP
    for i in range(1, len(MULTIPLIERS)):
        x = -INNER_HALF_WIDTH + i * lane
        out.append(box(f"Divider{i}", [x, FLOOR_TOP + divider_height / 2, 0],
                       [0.08, divider_height, 2 * INNER_HALF_DEPTH], "PegWhite"))
    for k, multiplier in enumerate(MULTIPLIERS):
        hole = copy.deepcopy(kids[f"Hole{k + 1}"])
        x = -INNER_HALF_WIDTH + (k + 0.5) * lane
        y = FLOOR_TOP + 0.35
        hole["position"] = rounded([x, y, 0])
        hole["components"][0]["size"] = rounded([lane - 0.1, 0.7, 2 * INNER_HALF_DEPTH - 0.1])
        hole["components"][1]["_multiplier"] = multiplier
        parts = {c["name"]: c for c in hole["children"]}
        parts["Pad"]["position"] = [0, -0.33, 0]
        parts["Pad"]["scale"] = rounded([lane - 0.08, 0.06, 2 * INNER_HALF_DEPTH])
        # In front of the glass, low in the bin: the multiplier, and over it the count.
        front = -(wall_z + WALL / 2 + 0.05)
        parts["Label"]["position"] = rounded([0, 0.45, front])
        parts["Count"]["position"] = rounded([0, 1.75, front])
        out.append(hole)

    # What the cameras look at: the box's middle, and the box itself for the framing.
    focus = kids["Focus"]
    focus["position"] = rounded([0, mid_y, 0])
    # The first shot of the end sequence frames the board as the end camera does, through the
    # same lens, but from the track's side and above: the blend on to the straight-on shot then
    # turns the view about the board instead of pulling back from it and sliding it aside.
    transition = kids["TransitionCam"]
    transition.pop("position", None)
    transition["components"] = [
        {"type": "VirtualCamera", "priority": 10, "fieldOfView": END_FIELD_OF_VIEW},
        {"type": "ZoneFraming", "_centre": rounded([0, mid_y, 0]), "_size": rounded([2 * outer, height]),
         "_viewDirection": TRANSITION_VIEW, "_verticalBias": 0.5, "_margin": 1.1}]
    out += [focus, transition]
    end = kids["EndCam"]
    # A long lens: from far off, the pins show their ends and hardly their sides.
    next(c for c in end["components"] if c["type"] == "VirtualCamera")["fieldOfView"] = END_FIELD_OF_VIEW
    framing = next(c for c in end["components"] if c["type"] == "ZoneFraming")
    framing["_centre"] = rounded([0, mid_y, 0])
    framing["_size"] = rounded([2 * outer, height])
    framing["_verticalBias"] = 0.5
    framing["_followBalls"] = True
    out.append(end)
    board["children"] = out


def size_sticks(stick):
    """The pins span the box's depth, into both walls, so no ball passes behind one."""
    collider = next(c for c in stick["components"] if c["type"] == "CapsuleCollider")
    collider["height"] = round(2 * INNER_HALF_DEPTH + 0.1, 4)
    collider["bounciness"], collider["friction"] = PIN_BOUNCINESS, PIN_FRICTION
    mesh = stick["children"][0]["children"][0]
    mesh["scale"][1] = round(INNER_HALF_DEPTH, 4)   # the cylinder mesh is 2 high


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=str(Path(__file__).resolve().parents[2] /
                                                        "assets/templates/PegBoard.json"))
    args = parser.parse_args()
    board = json.loads(Path(args.file).read_text())
    lay_out(board)
    Path(args.file).write_text(json.dumps(board, indent=1) + "\n")
    stick_file = Path(args.file).with_name("PlinkoStick.json")
    stick = json.loads(stick_file.read_text())
    size_sticks(stick)
    stick_file.write_text(json.dumps(stick) + "\n")


if __name__ == "__main__":
    main()
