#!/usr/bin/env python3
"""Levels and spectrum of a 16-bit PCM WAV written by `ballchain --audio-wav FILE`.

    python3 tools/wav-levels.py run.wav [--window 0.5] [--from 0] [--to END]

Prints the whole file's peak and RMS, then one line per window: RMS, peak and the share of
the energy of the window's loudest tenth of a second in four bands (below 300 Hz, 300-1200,
1200-4000, above 4000), measured with a Goertzel filter bank. No third-party modules.
"""
import argparse
import math
import struct
import sys

BANDS = [(0, 300), (300, 1200), (1200, 4000), (4000, 24000)]


def read(path):
    data = open(path, "rb").read()
    if len(data) < 44 or data[0:4] != b"RIFF" or data[8:16] != b"WAVEfmt " or data[36:40] != b"data":
        sys.exit(f"{path}: not a plain PCM WAV file")
    channels, rate = struct.unpack("<HI", data[22:28])
    bits = struct.unpack("<H", data[34:36])[0]
    if bits != 16:
        sys.exit(f"{path}: {bits}-bit samples; only 16-bit files are read")
    count = (len(data) - 44) // 2
    samples = struct.unpack(f"<{count}h", data[44 : 44 + 2 * count])
    return rate, [s / 32767.0 for s in samples[::channels]]


def goertzel(seg, rate, hz):
    k = 2.0 * math.cos(2.0 * math.pi * hz / rate)
    a = b = 0.0
    for x in seg:
        a, b = x + k * a - b, a
    return a * a + b * b - k * a * b


def band_shares(seg, rate):
    energy = []
    for low, high in BANDS:
        high = min(high, rate / 2 - 1)
        probes = [low + (high - low) * (i + 0.5) / 6 for i in range(6)]
        energy.append(sum(goertzel(seg, rate, f) for f in probes))
    total = sum(energy) or 1.0
    return [e / total for e in energy]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("wav")
    p.add_argument("--window", type=float, default=0.5, help="seconds per line")
    p.add_argument("--from", dest="start", type=float, default=0.0)
    p.add_argument("--to", dest="end", type=float, default=None)
    a = p.parse_args()
    rate, s = read(a.wav)
    print(f"{a.wav}: {len(s) / rate:.2f} s at {rate} Hz, peak {max(map(abs, s), default=0):.3f}, "
          f"RMS {math.sqrt(sum(x * x for x in s) / max(len(s), 1)):.4f}")
    w = max(1, int(a.window * rate))
    end = len(s) if a.end is None else min(len(s), int(a.end * rate))
    print("  time    RMS    peak   <300  300-1k2  1k2-4k  >4k")
    for i in range(int(a.start * rate), end, w):
        seg = s[i : i + w]
        rms = math.sqrt(sum(x * x for x in seg) / len(seg))
        peak = max(map(abs, seg))
        # The spectrum of the loudest 0.1 s of the window (a whole window would be slow here).
        loud = max(range(len(seg)), key=lambda j: abs(seg[j]))
        at = max(0, min(loud - rate // 40, len(seg) - rate // 10))
        shares = band_shares(seg[at : at + rate // 10], rate) if rms > 1e-4 else [0, 0, 0, 0]
        print(f"{i / rate:6.2f}  {rms:.4f}  {peak:.3f}  " + "  ".join(f"{x:5.2f}" for x in shares))


if __name__ == "__main__":
    main()
