#!/usr/bin/env python3
"""Reads "figure<TAB>value" lines on stdin (from the benchmarks, the bulk
run of tarvik-dump and the window run) and prints them as one Markdown
table: what was measured, Tarvik's figure, the floor or baseline, their
ratio and the goal. Rows whose figures are missing are left out."""
import sys

fig = {}
for line in sys.stdin:
    key, sep, value = line.rstrip("\n").partition("\t")
    if sep:
        fig[key] = float(value)


def have(*keys):
    return all(k in fig for k in keys)


def ns(v):
    return f"{v / 1000:.1f} µs" if v >= 1000 else f"{v:.1f} ns"


def ms(v):
    return f"{v:.1f} ms"


def kib(v):
    return f"{v:,.0f} KiB"


def times(a, b):
    return f"{a / b:.2f}×"


rows = []


def bench_row(what, name, floor, floor_what):
    a, b = f"bench.{name}_ns", f"bench.{floor}_ns"
    if have(a, b):
        rows.append((what, ns(fig[a]), f"{ns(fig[b])} ({floor_what})", times(fig[a], fig[b]), ""))


def bench_goal_row(what, name, floor, floor_what, goal):
    a, b = f"bench.{name}_ns", f"bench.{floor}_ns"
    if have(a, b):
        rows.append((what, ns(fig[a]), f"{ns(fig[b])} ({floor_what})", times(fig[a], fig[b]), goal))


bench_goal_row("One load of a complete replay (`LoadReplaySummary`)", "LoadReplaySummary",
               "OpenReadCloseFloor", "open + read 4,583 bytes + close", "≤ 1.5×")
bench_row("`FormatRecordTime`", "FormatRecordTime", "FormatRecordTimeBaseline", "copy a time text")
bench_row("`FindTrackName`", "FindTrackName", "FindTrackNameBaseline", "one `strcmp`")
bench_row("`FindRatioOffset`", "FindRatioOffset", "FindRatioOffsetBaseline", "one comparison")
bench_row("`TuningSliderPos`", "TuningSliderPos", "TuningSliderPosBaseline", "one addition")

if have("bulk.files", "bulk.cat_ms"):
    files = f"{fig['bulk.files']:,.0f}"
    for mode, label in (("text", "tarvik-dump"), ("json", "tarvik-dump --json")):
        key = f"bulk.{mode}_ms"
        if key in fig:
            rows.append((f"{label}, {files} replays (median of {fig['bulk.rounds']:.0f})",
                         ms(fig[key]), f"{ms(fig['bulk.cat_ms'])} (`cat` of the same files)",
                         times(fig[key], fig["bulk.cat_ms"]), "≤ 2×"))
if have("syscalls.text_per_file", "syscalls.cat_per_file"):
    rows.append(("System calls per replay, tarvik-dump", f"{fig['syscalls.text_per_file']:.1f}",
                 f"{fig['syscalls.cat_per_file']:.1f} (`cat`)",
                 times(fig["syscalls.text_per_file"], fig["syscalls.cat_per_file"]), ""))
for mode, label in (("text", "tarvik-dump"), ("json", "tarvik-dump --json")):
    a, b = f"rss.{mode}.1000_kib", f"rss.{mode}.10000_kib"
    if have(a, b, "rss.cat.1000_kib", "rss.cat.10000_kib", "rss.true.1000_kib", "rss.true.10000_kib"):
        rows.append((f"Peak memory (max RSS), {label}, 1,000 → 10,000 replays",
                     f"{kib(fig[a])} → {kib(fig[b])} ({fig[b] - fig[a]:+,.0f})",
                     f"`cat` {kib(fig['rss.cat.1000_kib'])} → {kib(fig['rss.cat.10000_kib'])} "
                     f"({fig['rss.cat.10000_kib'] - fig['rss.cat.1000_kib']:+,.0f}); "
                     f"`true` {kib(fig['rss.true.1000_kib'])} → {kib(fig['rss.true.10000_kib'])} "
                     f"({fig['rss.true.10000_kib'] - fig['rss.true.1000_kib']:+,.0f})",
                     "", "flat"))
if have("window.tarvik_ms", "window.bare_ms"):
    rows.append((f"Start to window showing the loaded file, under Wine (median of {fig['window.rounds']:.0f})",
                 ms(fig["window.tarvik_ms"]), f"{ms(fig['window.bare_ms'])} (the same template, shown by a bare program, until its list answers)",
                 times(fig["window.tarvik_ms"], fig["window.bare_ms"]), "≤ 1.05×"))
if have("window.tarvik_ms", "window.bare_shown_ms"):
    rows.append((f"Start to window showing the loaded file, under Wine (median of {fig['window.rounds']:.0f})",
                 ms(fig["window.tarvik_ms"]),
                 f"{ms(fig['window.bare_shown_ms'])} (the bare program, until merely visible)",
                 times(fig["window.tarvik_ms"], fig["window.bare_shown_ms"]), ""))
if have("window.nofile_ms", "window.bare_ms"):
    rows.append(("Start to window showing, tarvik.exe without a file", ms(fig["window.nofile_ms"]),
                 f"{ms(fig['window.bare_ms'])} (the bare program)",
                 times(fig["window.nofile_ms"], fig["window.bare_ms"]), ""))
if have("window.tarvik_ms", "window.empty_ms"):
    rows.append((f"Start to window showing the loaded file, under Wine (median of {fig['window.rounds']:.0f})",
                 ms(fig["window.tarvik_ms"]), f"{ms(fig['window.empty_ms'])} (empty dialog)",
                 times(fig["window.tarvik_ms"], fig["window.empty_ms"]), ""))
if have("window.nofile_ms", "window.empty_ms"):
    rows.append(("Start to window showing, tarvik.exe without a file", ms(fig["window.nofile_ms"]),
                 f"{ms(fig['window.empty_ms'])} (empty dialog)",
                 times(fig["window.nofile_ms"], fig["window.empty_ms"]), ""))
if have("size.tarvik_bytes", "size.empty_bytes"):
    rows.append(("Size of tarvik.exe", f"{fig['size.tarvik_bytes']:,.0f} bytes",
                 f"{fig['size.empty_bytes']:,.0f} bytes (empty dialog)", "", ""))
if have("size.tarvik_bytes", "size.bare_bytes"):
    rows.append(("Size of tarvik.exe", f"{fig['size.tarvik_bytes']:,.0f} bytes",
                 f"{fig['size.bare_bytes']:,.0f} bytes (the bare program, same resources)", "", ""))
for kind, label in (("private", "private dirty"), ("rss", "resident (RSS)")):
    a, b = f"memory.tarvik.{kind}_kib", f"memory.empty.{kind}_kib"
    if have(a, b):
        rows.append((f"Memory once idle, {label}, under Wine", kib(fig[a]), f"{kib(fig[b])} (empty dialog)",
                     times(fig[a], fig[b]), ""))

print("| Measured | Tarvik | Floor or baseline | Ratio | Goal |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
