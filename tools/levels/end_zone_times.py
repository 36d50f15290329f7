#!/usr/bin/env python3
"""Times the end zones: plays levels with the careful autoplayer and reads each run's trace.

For every level and seed it prints how the level ended and, from the chain's arrival in the end
zone (the game-over event), when the first and the last ball landed in a hole and when the
level ended (the win or lose event, which brings the panel in at once); then the median and the
range of each figure per level.

    python3 tools/levels/end_zone_times.py BUILD_DIR [--levels 2,4,6] [--seeds 1-16] [--jobs 4]
"""
import argparse
import concurrent.futures
import json
import statistics
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def play(binary, level, seed):
    with tempfile.TemporaryDirectory() as tmp:
        trace = Path(tmp) / "trace.jsonl"
        subprocess.run([str(binary), "--headless", "--quiet", "--autoplay", "smart", "--level", str(level),
                        "--seed", str(seed), "--assets", str(ROOT / "assets"), "--data-dir", str(Path(tmp) / "data"),
                        "--trace", str(trace)], check=True, capture_output=True)
        entry = end = None
        ending = "none"
        landings = []
        for line in trace.read_text().splitlines():
            record = json.loads(line)
            if record.get("type") != "event":
                continue
            name = record["name"]
            if name == "OnGameOver" and entry is None:
                entry = record["time"]
            elif name == "OnEndGameDeath" or (name == "OnBallDeath" and entry is not None and end is None):
                landings.append(record["time"])
            elif name in ("OnWin", "OnLose") and end is None:
                end, ending = record["time"], name[2:].lower()
        if entry is None or end is None:
            return {"level": level, "seed": seed, "ending": ending}
        return {"level": level, "seed": seed, "ending": ending, "end": end - entry,
                "first": (landings[0] - entry) if landings else None,
                "last": (landings[-1] - entry) if landings else None,
                "lastToEnd": (end - landings[-1]) if landings else None, "balls": len(landings)}


def seeds(text):
    a, _, b = text.partition("-")
    return range(int(a), int(b or a) + 1)


def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return f"{statistics.median(values):5.2f} ({min(values):.2f}-{max(values):.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path)
    parser.add_argument("--levels", default="2,4,6,8,10,12")
    parser.add_argument("--seeds", default="1-16")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--json", type=Path, help="also write every run as JSON here")
    args = parser.parse_args()
    binary = args.build / "src" / "ballchain"
    levels = [int(x) for x in args.levels.split(",")]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda ls: play(binary, *ls), [(l, s) for l in levels for s in seeds(args.seeds)]))
    if args.json:
        args.json.write_text(json.dumps(runs, indent=1))
    print("level  won/runs  entry->end (s)       entry->first landing  entry->last landing   last landing->end")
    for level in levels:
        mine = [r for r in runs if r["level"] == level]
        won = sum(r["ending"] == "win" for r in mine)
        print(f"{level:5}  {won:3}/{len(mine):<4}  {summary([r.get('end') for r in mine]):20} "
              f"{summary([r.get('first') for r in mine]):21} {summary([r.get('last') for r in mine]):21} "
              f"{summary([r.get('lastToEnd') for r in mine])}")
    every = [r for r in runs if "end" in r]
    print(f"all    {sum(r['ending'] == 'win' for r in runs):3}/{len(runs):<4}  {summary([r['end'] for r in every]):20} "
          f"{summary([r['first'] for r in every]):21} {summary([r['last'] for r in every]):21} "
          f"{summary([r['lastToEnd'] for r in every])}")


if __name__ == "__main__":
    main()
