#!/usr/bin/env python3
"""Runs two builds of a Google Benchmark program in turn, round after round, so that both see
the same machine load, and prints each benchmark's median wall and CPU milliseconds per frame
for both and the ratio (first / second), and the device workers' CPU milliseconds per frame
(the device_cpu_ms counter; "-" for a build without it). For a shared, busy machine, where
only a ratio taken in one run means anything:

  tools/bench/side_by_side.py OLD/bin/world_bench NEW/bin/world_bench --rounds 5 \\
      --filter 'BM_(Orbit|Siege)Frame/1024/768'
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(binary, pattern, min_time):
    out = subprocess.run(
        [binary, "--benchmark_format=json", f"--benchmark_filter={pattern}",
         f"--benchmark_min_time={min_time}"],
        check=True, capture_output=True, text=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["name"].split("/min_time")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        device = b.get("device_cpu_ms")
        rows[name] = (b["real_time"] * scale, b["cpu_time"] * scale,
                      None if device is None else float(device))
    return rows


def median_or_none(values):
    if any(v is None for v in values):
        return None
    return statistics.median(values)


def cell(value):
    return "-" if value is None else f"{value:.2f}"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("first")
    p.add_argument("second")
    p.add_argument("--filter", default=".")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--min-time", default="1")
    a = p.parse_args()
    if a.rounds < 1:
        sys.exit("--rounds takes a whole number of at least 1")
    runs = ([], [])
    for r in range(a.rounds):
        for i, binary in enumerate((a.first, a.second)):
            print(f"round {r + 1}/{a.rounds}: {binary}", file=sys.stderr)
            runs[i].append(run(binary, a.filter, a.min_time))
    names = [n for n in runs[0][0] if n in runs[1][0]]
    print(f"{'benchmark':34} {'wall 1':>8} {'wall 2':>8} {'ratio':>6}"
          f" {'cpu 1':>8} {'cpu 2':>8} {'ratio':>6} {'device 1':>8} {'device 2':>8}")
    for n in names:
        med = [[statistics.median(run[n][k] for run in side) for k in (0, 1)] for side in runs]
        device = [median_or_none([run[n][2] for run in side]) for side in runs]
        print(f"{n:34} {med[0][0]:8.2f} {med[1][0]:8.2f} {med[0][0] / med[1][0]:6.2f}"
              f" {med[0][1]:8.2f} {med[1][1]:8.2f} {med[0][1] / med[1][1]:6.2f}"
              f" {cell(device[0]):>8} {cell(device[1]):>8}")


if __name__ == "__main__":
    main()
