#!/usr/bin/env python3
"""Reads Google Benchmark's JSON output on stdin and prints, for every
benchmark, its median real time in nanoseconds as "bench.<name>_ns<TAB>value"
(the name without its BM_ prefix)."""
import json
import sys

SCALE_TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

report = json.load(sys.stdin)
for run in report["benchmarks"]:
    if run.get("aggregate_name") != "median":
        continue
    name = run["run_name"].removeprefix("BM_")
    ns = run["real_time"] * SCALE_TO_NS[run["time_unit"]]
    print(f"bench.{name}_ns\t{ns:.2f}")
