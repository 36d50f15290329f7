#!/usr/bin/env python3
"""Lays out the bins of the score-hole end zone (assets/templates/ScoreZone.json).

The five lids make a shallow roof: it falls away from the middle lane to both side walls and
toward the catch wall, and the lanes step down with it. A ball that lands on a covered lid rolls
on along the catch wall toward a side and drops into the first open hole it crosses, so a chain
that arrives down the middle finds an open hole wherever the draw put it. The bins reach back to
the catch wall, so a ball that drops at the back still falls into a hole's trigger; every trigger
stays below its lid, so a ball resting on a covered lid never touches it.

The chute, the side walls, the ground, the camera and each hole's components, label and count
are kept from the file; the rest of the bin row is written anew.

    python3 tools/levels/score_zone.py [--pitch DEG] [--roll DEG] [FILE]
"""
import argparse
import copy
import json
import math
from pathlib import Path

LANE = 1.36            # lane width (hole centres are LANE apart, the middle one at x = 0)
LID_FRONT, LID_BACK = 5.15, 7.75   # z of the lids' ends (the chute ends at 5.0, the catch wall at 7.8)
RIDGE_FRONT = -2.41    # top of the middle lid at its front, just under the chute's end
FLOOR_TOP = -4.2
THICK = 0.08           # lid thickness


def rounded(values):
    return [round(v, 4) for v in values]


def box(name, position, size, material, rotation=None, shadows=True):
    look = {"type": "MeshRenderer", "mesh": "box", "material": {"asset": material}}
    if not shadows:
        look["castShadows"] = False
    node = {"name": name, "position": rounded(position)}
    if rotation:
        node["rotation"] = rounded(rotation)
    node["components"] = [{"type": "BoxCollider", "size": rounded(size), "friction": 0.2}]
    node["children"] = [{"name": "Look", "scale": rounded(size), "components": [look]}]
    return node


def lay_out(zone, pitch_deg, roll_deg):
    kids = {c["name"]: c for c in zone["children"]}
    pitch, roll = math.radians(pitch_deg), math.radians(roll_deg)
    side_slope = math.tan(roll) / math.cos(pitch)   # drop per metre across a pitched, rolled lid
    ridge = lambda z: RIDGE_FRONT - (z - LID_FRONT) * math.tan(pitch)
    mid_z = (LID_FRONT + LID_BACK) / 2
    length = (LID_BACK - LID_FRONT) / math.cos(pitch)

    out = [kids["Chute"], kids["WallLeft"], kids["WallRight"]]
    front_top = ridge(LID_FRONT) - (2 * LANE + 0.65) * side_slope - THICK - 0.02
    out.append(box("BinFront", [0, (front_top + FLOOR_TOP) / 2, 5.1], [6.8, front_top - FLOOR_TOP + 0.1, 0.1],
                   "HoleDark"))
    out.append(box("BinFloor", [0, FLOOR_TOP - 0.05, 6.45], [6.8, 0.1, 2.7], "HoleDark"))
    wall_top = 2.0
    out.append(box("CatchWall", [0, (wall_top + FLOOR_TOP - 0.1) / 2, 7.9], [7, wall_top - FLOOR_TOP + 0.1, 0.2],
                   "ZoneWall", shadows=False))
    for i, x in enumerate([-1.5 * LANE, -0.5 * LANE, 0.5 * LANE, 1.5 * LANE]):
        # A divider's top runs just under the two lids it parts, pitched with them.
        top = ridge(mid_z) - abs(x) * side_slope - THICK - 0.01
        height = top - FLOOR_TOP + 0.3
        out.append(box(f"Divider{i + 1}", [x, top - height / 2 * math.cos(pitch), mid_z],
                       [0.06, height, length - 0.1], "LidWood", rotation=[pitch_deg, 0, 0]))
    for k in range(5):
        hole = copy.deepcopy(kids[f"Hole{k + 1}"])
        x = LANE * (k - 2)
        outer_edge = abs(x) + (LANE / 2 if k == 2 else 0.65)
        trigger_top = ridge(LID_BACK) - outer_edge * side_slope - THICK - 0.06
        height = trigger_top - FLOOR_TOP + 0.1
        y = trigger_top - height / 2
        hole["position"] = rounded([x, y, mid_z])
        hole["components"][0]["size"] = rounded([1.2, height, 2.5])
        if k == 2:  # the ridge: two halves rolled apart
            lid = {"name": "Lid", "position": rounded([0, ridge(mid_z) - y, 0]), "components": [], "children": [
                box(side, [s * 0.345, -0.345 * side_slope - THICK / 2, 0], [0.7, THICK, length], "LidWood",
                    rotation=[pitch_deg, 0, -s * roll_deg]) for side, s in (("Left", -1), ("Right", 1))]}
        else:
            lid = box("Lid", [0, ridge(mid_z) - abs(x) * side_slope - THICK / 2 - y, 0], [1.3, THICK, length],
                      "LidWood", rotation=[pitch_deg, 0, roll_deg if x < 0 else -roll_deg])
        label = next(c for c in hole["children"] if c["name"] == "Label")
        label["position"] = rounded([0, -1.6 - y, 1.3])   # all labels at one height above the lids
        glow = next(c for c in hole["children"] if c["name"] == "Glow")
        glow["position"] = rounded([0, FLOOR_TOP + 0.02 - y, 0])
        glow["scale"] = [1.2, 0.04, 2.5]
        hole["children"] = [lid, label, glow]
        count = next((c for c in kids[f"Hole{k + 1}"]["children"] if c["name"] == "Count"), None)
        if count:  # the count of balls caught, above the label
            count["position"] = rounded([0, -0.75 - y, 1.3])
            hole["children"].append(count)
        out.append(hole)
    # The ground around the zone and the zone's camera are kept as they are.
    out += [kids[name] for name in ("Ground", "EndCam") if name in kids]
    zone["children"] = out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=str(Path(__file__).resolve().parents[2] /
                                                        "assets/templates/ScoreZone.json"))
    parser.add_argument("--pitch", type=float, default=12.0, help="lids' fall toward the catch wall, degrees")
    parser.add_argument("--roll", type=float, default=5.0, help="lids' fall toward the side walls, degrees")
    args = parser.parse_args()
    zone = json.loads(Path(args.file).read_text())
    lay_out(zone, args.pitch, args.roll)
    Path(args.file).write_text(json.dumps(zone, indent=1) + "\n")


if __name__ == "__main__":
    main()
