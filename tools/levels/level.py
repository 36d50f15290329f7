"""Builds level scene files from a short description: the track's control points, pieces placed by
distance along the track and sideways offset, rows of roots, widened stretches, colours."""
import json
import math
import os

from track import Track

ASSETS = os.environ.get('LEVEL_ASSETS', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets'))
START = 20.0  # metres of track behind the chain's start


def write_material(name, color, **extra):
    m = {"type": "Material", "name": name, "_Color": color}
    m.update(extra)
    with open(os.path.join(ASSETS, 'data', name + '.json'), 'w') as f:
        f.write(json.dumps(m) + "\n")


class Level:
    def __init__(self, name, points, end, colors, start=START):
        self.name = name
        # The last stretch runs 1.5 m downhill into the end zone, so that balls let go slowly
        # still roll in.
        a, b = points[-2], points[-1]
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(dx, dz)
        points = points + [[round(b[0] + 15 * dx / n, 3), b[1] - 1.5, round(b[2] + 15 * dz / n, 3)]]
        self.track = Track(points)
        self.points = points
        self.end = end  # "score" or "peg"
        self.colors = colors
        self.start = start
        self.objects = []
        self.keys = []
        self.counts = {}
        self.rows = 0

    def _name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return "%s%d" % (base, self.counts[base])

    def piece(self, template, d, side=0.0, base=None, components=None, yaw=None):
        t = self.track
        o = {"instance": template, "name": self._name(base or template), "position": t.place(d, side)}
        h = t.heading(d) if yaw is None else yaw
        if abs(h) > 0.5:
            o["rotation"] = [0, round(h, 2), 0]
        if components:
            o["components"] = components
        self.objects.append(o)
        return o

    def post(self, d, side=0.0): return self.piece("StandardObstacle", d, side, "Post")
    def crate(self, d, side=0.0): return self.piece("CrashObstacle", d, side, "Crate")
    def gate(self, d, n, side=0.0):
        return self.piece("Gate", d, side, "Gate", [{"type": "BallAugmenter", "_ballAmountToAdd": n}])
    def hold_hint(self, d): return self.piece("HoldToSpeedZone", d, 0, "HoldHint")
    def release_hint(self, d): return self.piece("ReleaseToStopZone", d, 0, "ReleaseHint")

    def roots(self, d0, d1, side, count):
        """A row of `count` roots beside the track from d0 to d1, `side` metres off its centre."""
        self.rows += 1
        n = "Roots%d" % self.rows
        t = self.track
        pts = [t.place(d0 + (d1 - d0) * i / 4.0, side) for i in range(5)]
        self.objects.append({"name": n + "Path", "components": [{"type": "SplinePath", "points": pts}]})
        self.objects.append({"instance": "Root", "name": n + "Template", "active": False,
                             "components": [{"type": "SplinePositioner", "spline": n + "Path"}],
                             "children": [{"name": "Detector", "components": [
                                 {"type": "RootEdgeController", "playerPathFollower": "LevelRig/Chain"}]}]})
        o = {"name": n, "position": pts[0],
             "components": [{"type": "EdgeController", "_rootSize": count, "_rootOffset": [0, 1.6, 0],
                             "_testSphere": n + "Template"}]}
        h = t.heading(d0)
        if abs(h) > 0.5:
            o["rotation"] = [0, round(h, 2), 0]
        self.objects.append(o)

    def widen(self, d0, d1, size):
        L = self.track.length
        self.keys.append({"outerStart": round(d0 / L, 5), "outerEnd": round(d1 / L, 5), "size": size})

    def build(self):
        t = self.track
        c = self.colors
        p = self.name.replace("Level", "L")
        write_material(p + "Track", c["track"])
        rig = {"instance": "LevelRig", "children": [
            {"name": "Sun", "rotation": c.get("sun", [50, 30, 0]),
             "components": [{"type": "Light", "color": c.get("light", "#FFFFFF"),
                             "ambientColor": c.get("ambient", "#59606E")}]},
            {"name": "Track", "components": [
                {"type": "SplinePath", "points": self.points},
                {"type": "SplineMesh", "sizeModifier": self.keys},
                {"type": "MeshRenderer", "material": {"asset": p + "Track"}}]},
            {"name": "Chain", "components": [{"type": "SplineFollower",
                                              "startPercent": round(self.start / t.length, 6)}]},
            {"name": "CameraGroup", "children": [{"name": "Main Camera", "components": [
                {"type": "Camera", "isMain": True, "backgroundColor": c["bg"], "skyColor": c["sky"]}]}]},
        ]}
        end_d = t.length
        h = t.heading(end_d - 1)
        if self.end == "score":
            pos = t.place(end_d)
            write_material(p + "Zone", c["zone"])
            zone = {"instance": "ScoreZone", "name": "ScoreZone", "position": pos,
                    "components": [{"type": "EndGameController", "_coverPercent": c.get("cover", 60)}],
                    "children": [{"name": "Chute", "children": [{"name": "Look", "components": [
                        {"type": "MeshRenderer", "material": {"asset": p + "Zone"}}]}]}]}
            if abs(h) > 0.5:
                zone["rotation"] = [0, round(h, 2), 0]
            low = pos[1] - 30
        else:
            ahead = t.place(end_d)
            r = math.radians(h)
            pos = [round(ahead[0] + 10 * math.sin(r), 3), round(ahead[1] - 14, 3), round(ahead[2] + 10 * math.cos(r), 3)]
            write_material(p + "Board", c["zone"])
            zone = {"instance": "PegBoard", "name": "PegBoard", "position": pos, "rotation": [0, round(h + 90, 2), 0],
                    "children": [{"name": "WallFar", "children": [{"name": "Look", "components": [
                        {"type": "MeshRenderer", "material": {"asset": p + "Board"}}]}]}]}
            low = pos[1] - 26
        lowest = min(pt[1] for pt in self.points)
        rig["children"].append({"name": "KillHeight", "components": [
            {"type": "KillHeight", "_height": round(min(low, lowest - 30), 1)}]})
        if os.environ.get('SHOW'):
            marks = []
            for p in self.points:
                best = min(range(len(t.pos)), key=lambda i: sum((t.pos[i][k] - p[k]) ** 2 for k in range(3)))
                marks.append("%s@%.0f" % (p, t.dist[best]))
            print(self.name, "length %.0f:" % t.length, " ".join(marks))
        scene = {"name": self.name, "objects": [rig] + self.objects + [zone]}
        with open(os.path.join(ASSETS, 'scenes', self.name + '.json'), 'w') as f:
            f.write(json.dumps(scene, indent=1) + "\n")
        return scene
