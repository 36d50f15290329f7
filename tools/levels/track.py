"""Track geometry the way the engine computes it: a centripetal Catmull-Rom curve through the
control points, open ends continued straight on, measured by 32 samples per piece."""
import math

SAMPLES = 32


def _sub(a, b): return [a[i] - b[i] for i in range(3)]
def _add(a, b): return [a[i] + b[i] for i in range(3)]
def _mul(a, s): return [a[i] * s for i in range(3)]
def _len(a): return math.sqrt(sum(x * x for x in a))


def _knot(a, b): return max(math.sqrt(_len(_sub(b, a))), 1e-6)


class Track:
    def __init__(self, points):
        self.points = [list(map(float, p)) for p in points]
        n = len(points)
        P = self.points

        def at(i):
            if i < 0: return _sub(_mul(P[0], 2), P[1])
            if i >= n: return _sub(_mul(P[n - 1], 2), P[n - 2])
            return P[i]
        self.pieces = []
        for s in range(n - 1):
            p = [at(s - 1), at(s), at(s + 1), at(s + 2)]
            t1 = _knot(p[0], p[1]); t2 = t1 + _knot(p[1], p[2]); t3 = t2 + _knot(p[2], p[3])
            self.pieces.append((p, [0, t1, t2, t3]))
        self.dist = []; self.pos = []
        trav = 0.0; prev = self.position(0, 0.0)
        segs = len(self.pieces)
        for i in range(segs * SAMPLES + 1):
            seg = min(i // SAMPLES, segs - 1)
            par = (i - seg * SAMPLES) / SAMPLES
            q = self.position(seg, par)
            trav += _len(_sub(q, prev)); prev = q
            self.dist.append(trav); self.pos.append(q)
        self.length = trav

    def position(self, seg, t):
        p, k = self.pieces[seg]
        x = k[1] + (k[2] - k[1]) * t
        def lerp(a, b, ka, kb): return _mul(_add(_mul(a, kb - x), _mul(b, x - ka)), 1.0 / (kb - ka))
        a1 = lerp(p[0], p[1], k[0], k[1]); a2 = lerp(p[1], p[2], k[1], k[2]); a3 = lerp(p[2], p[3], k[2], k[3])
        b1 = lerp(a1, a2, k[0], k[2]); b2 = lerp(a2, a3, k[1], k[3])
        return lerp(b1, b2, k[1], k[2])

    def at(self, d):
        """Position at distance d along the track (linear between samples)."""
        d = max(0.0, min(self.length, d))
        lo, hi = 0, len(self.dist) - 1
        while hi - lo > 1:
            m = (lo + hi) // 2
            if self.dist[m] <= d: lo = m
            else: hi = m
        span = self.dist[hi] - self.dist[lo]
        f = 0 if span <= 0 else (d - self.dist[lo]) / span
        return _add(self.pos[lo], _mul(_sub(self.pos[hi], self.pos[lo]), f))

    def heading(self, d):
        a = self.at(max(0, d - 0.5)); b = self.at(min(self.length, d + 0.5))
        v = _sub(b, a)
        return math.degrees(math.atan2(v[0], v[2]))

    def place(self, d, side=0.0, up=0.0):
        """World point at distance d, `side` metres to the right of the direction of travel."""
        p = self.at(d)
        h = math.radians(self.heading(d))
        right = [math.cos(h), 0, -math.sin(h)]
        return [round(p[0] + right[0] * side, 3), round(p[1] + up, 3), round(p[2] + right[2] * side, 3)]

    def fraction(self, d): return d / self.length
