#!/usr/bin/env python3
"""Median ratios with their range from Google Benchmark JSON output (used by run-benchmarks).

pairs PAIRS_FILE RESULT.json: for every "ours peer" line of PAIRS_FILE whose two benchmarks are
in the result, the ratio ours/peer of real time per repetition, printed as median [min..max].
against OLD1 NEW1 OLD2 NEW2 ...: for every benchmark in both, new/old per round.
"""
import json
import statistics
import sys
from collections import defaultdict


def runs(path):
    """name -> list of real times (per repetition, in submission order); errors stop the run."""
    with open(path) as f:
        text = f.read()
    if not text.strip():
        return {}  # the filter matched nothing in this program
    data = json.loads(text)
    times = defaultdict(list)
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            sys.exit(f"{path}: {b['name']} failed: {b.get('error_message')}")
        if b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"])
        times[name].append(float(b["real_time"]) * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]])
    return times


def show(label, ratios):
    if not ratios:
        return
    print(f"  {label:70s} {statistics.median(ratios):6.2f}x  [{min(ratios):.2f}..{max(ratios):.2f}]  n={len(ratios)}")


def pairs(pairs_file, result):
    times = runs(result)
    with open(pairs_file) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if len(line) != 2 or line[0] not in times or line[1] not in times:
                continue
            ours, peer = times[line[0]], times[line[1]]
            show(f"{line[0]} / {line[1]}", [a / b for a, b in zip(ours, peer)])


def against(files):
    per_round = [(runs(files[i]), runs(files[i + 1])) for i in range(0, len(files), 2)]
    names = [n for n in per_round[0][1] if n in per_round[0][0]]
    for name in names:
        show(f"{name} (new / old)", [statistics.median(new[name]) / statistics.median(old[name])
                                     for old, new in per_round if name in old and name in new])


if __name__ == "__main__":
    if sys.argv[1] == "pairs":
        pairs(sys.argv[2], sys.argv[3])
    else:
        against(sys.argv[2:])
