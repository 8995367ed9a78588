#!/usr/bin/env python3
"""Reads "figure<TAB>value" lines on stdin (from the benchmarks, the bulk
run of tarvik-dump and the window run) and prints them as one Markdown
table: what was measured, Tarvik's figure, the floor or baseline, their
ratio and the goal. Rows whose figures are missing are left out."""
import sys

fig = {}
for line in sys.stdin:
    key, sep, value = line.rstrip("\n").partition("\t")
    if not sep:
        continue
    # A figure that a part could not take (an empty value, a program that
    # printed something else) is missing, as if it had not been printed.
    try:
        fig[key] = float(value)
    except ValueError:
        print(f"bench: figure {key} has no value ({value!r}); its rows are left out", file=sys.stderr)


def have(*keys):
    return all(k in fig for k in keys)


def ns(v):
    return f"{v / 1000:.1f} µs" if v >= 1000 else f"{v:.1f} ns"


def ms(v):
    return f"{v:.1f} ms"


def kib(v):
    return f"{v:,.0f} KiB"


def times(a, b):
    return f"{a / b:.2f}×" if b else ""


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
               "OpenReadCloseFloor", "open + read 4,583 bytes + close", "≤ 1.3×")
bench_row("One load of a complete replay (`LoadReplaySummary`)", "LoadReplaySummary",
          "OpenStatReadCloseFloor", "open + `fstat` + read + close")
bench_row("open + `fstat` + read + close (the load's floor with its look at the file's type)",
          "OpenStatReadCloseFloor", "OpenReadCloseFloor", "open + read + close")
if have("bench.SummarizeReplay_ns"):
    rows.append(("The three passes over bytes read (`SummarizeReplay`)", ns(fig["bench.SummarizeReplay_ns"]),
                 "", "", ""))
bench_row("`FormatRecordTime`", "FormatRecordTime", "FormatRecordTimeBaseline", "copy a time text")
bench_row("`FindTrackName`", "FindTrackName", "FindTrackNameBaseline", "one `strcmp`")
bench_row("`FindRatioOffset`", "FindRatioOffset", "FindRatioOffsetBaseline", "one comparison")
bench_row("`TuningSliderPos`", "TuningSliderPos", "TuningSliderPosBaseline", "one addition")

if have("bulk.files", "bulk.cat_ms"):
    files = f"{fig['bulk.files']:,.0f}"
    threads = f"{min(fig.get('bulk.threads', 16), 16):.0f} threads"
    for mode, label, goal in (("text", "tarvik-dump", "≤ 1.0×"), ("json", "tarvik-dump --json", "≤ 1.0×"),
                              ("csv", "tarvik-dump --csv", "≤ 1.0×"),
                              ("text_j1", "tarvik-dump -j 1", "no slower than before the threads"),
                              ("json_j1", "tarvik-dump -j 1 --json", "no slower than before the threads"),
                              ("csv_j1", "tarvik-dump -j 1 --csv", "no slower than before the threads")):
        form = mode.split("_")[0]
        key, floor = f"bulk.{mode}_ms", f"bulk.floor_{form}_ms"
        if have(key, floor, f"bulk.{form}_bytes"):
            on = "" if mode.endswith("_j1") else f", {threads}"
            rows.append((f"{label}, {files} replays{on} (median of {fig['bulk.rounds']:.0f})",
                         ms(fig[key]),
                         f"{ms(fig[floor])} (floor: open + read + close of each, "
                         f"{fig[f'bulk.{form}_bytes'] / 1e6:.1f} MB written in 64 KiB writes, one thread)",
                         times(fig[key], fig[floor]), goal))
    for mode, label, goal in (("text", "tarvik-dump", ""), ("json", "tarvik-dump --json", ""),
                              ("csv", "tarvik-dump --csv", ""),
                              ("folder", "tarvik-dump FOLDER", "≤ 1.3×")):
        key = f"bulk.{mode}_ms"
        if key in fig:
            rows.append((f"{label}, {files} replays (median of {fig['bulk.rounds']:.0f})",
                         ms(fig[key]), f"{ms(fig['bulk.cat_ms'])} (`cat` of the same files)",
                         times(fig[key], fig["bulk.cat_ms"]), goal))
if have("fields.files", "fields.dump_ms", "fields.xxd_ms"):
    rows.append((f"tarvik-dump --fields, {fig['fields.files']:,.0f} replays "
                 f"({fig['fields.dump_bytes'] / 1e6:.1f} MB out)", ms(fig["fields.dump_ms"]),
                 f"{ms(fig['fields.xxd_ms'])} (`xxd` of the same bytes, "
                 f"{fig['fields.xxd_bytes'] / 1e6:.1f} MB out)",
                 times(fig["fields.dump_ms"], fig["fields.xxd_ms"]), "≤ 1.0×"))
if have("syscalls.text_per_file", "syscalls.cat_per_file"):
    rows.append(("System calls per replay, tarvik-dump", f"{fig['syscalls.text_per_file']:.1f}",
                 f"{fig['syscalls.cat_per_file']:.1f} (`cat`)",
                 times(fig["syscalls.text_per_file"], fig["syscalls.cat_per_file"]), ""))
for mode, label in (("text", "tarvik-dump"), ("json", "tarvik-dump --json"), ("csv", "tarvik-dump --csv"),
                    ("folder", "tarvik-dump FOLDER")):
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
if have("compare.window_ms", "compare.main_ms"):
    rows.append((f"Opening a compare window of two replays, under Wine (median of {fig['compare.rounds']:.0f})",
                 ms(fig["compare.window_ms"]), f"{ms(fig['compare.main_ms'])} (main window on one of them)",
                 times(fig["compare.window_ms"], fig["compare.main_ms"]), "≤ 1.2×"))
if have("many.window_ms", "many.two_ms"):
    rows.append((f"Opening a compare window of {fig.get('many.columns', 64):.0f} replays, under Wine "
                 f"(median of {fig['many.rounds']:.0f})", ms(fig["many.window_ms"]),
                 f"{ms(fig['many.two_ms'])} (a compare window of two, opened the same way)",
                 times(fig["many.window_ms"], fig["many.two_ms"]), "≤ 3×"))
if have("setup.open_ms", "setup.list_rows"):
    rows.append((f"Opening the setup history on a list of {fig['setup.list_rows']:,.0f} replays, under Wine "
                 f"(median of {fig['setup.rounds']:.0f}; {fig['setup.rows']:.0f} rows on average; "
                 f"slowest {ms(fig['setup.open_slowest_ms'])})",
                 ms(fig["setup.open_ms"]), "", "", "≤ 100 ms"))
if have("setup.wide_ms"):
    rows.append((f"The same, widened to any car and any driver ({fig['setup.wide_rows']:,.0f} rows on average)",
                 ms(fig["setup.wide_ms"]), "", "", ""))
if have("chart.draw_10000_ms"):
    rows.append((f"The time chart drawn with 10,000 points, under Wine (median of {fig['chart.rounds']:.0f}; "
                 f"slowest {ms(fig['chart.draw_10000_slowest_ms'])})",
                 ms(fig["chart.draw_10000_ms"]), "", "", "≤ 16 ms"))
if have("fields.window_ms", "fields.compare_ms"):
    rows.append((f"Opening the field inspector on a replay, under Wine (median of {fig['fields.rounds']:.0f})",
                 ms(fig["fields.window_ms"]), f"{ms(fig['fields.compare_ms'])} (a compare window of two)",
                 times(fig["fields.window_ms"], fig["fields.compare_ms"]), "≤ 1.2×"))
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

for count in (1000, 10000, 100000):
    a, b = f"scan.{count}.scan_ms", f"scan.{count}.read_ms"
    if have(a, b, "scan.rounds"):
        rows.append((f"Folder scan of {count:,} replays, listed, sorted, read into rows "
                     f"(median of {fig['scan.rounds']:.0f})",
                     f"{ms(fig[a])} ({fig[f'scan.{count}.scan_us_per_file']:.2f} µs a file)",
                     f"{ms(fig[b])} ({fig[f'scan.{count}.read_us_per_file']:.2f} µs a file; "
                     "listing + open, read, close of each)",
                     times(fig[a], fig[b]), "≤ 1.2×, linear"))
    c = f"scan.{count}.board_ms"
    if have(a, c):
        rows.append((f"The board of {count:,} replays: the scan, every replay's records pooled, the boards merged",
                     ms(fig[c]), f"{ms(fig[a])} (the scan alone)", times(fig[c], fig[a]), "≤ 1.2×"))
for threads in (1, 2, 4, 8, 16):
    a, b = f"scan.100000.threads_{threads}_ms", "scan.100000.threads_floor_ms"
    if have(a, b):
        rows.append((f"Folder scan of 100,000 replays on {threads} reading thread{'s' if threads > 1 else ''}",
                     ms(fig[a]), f"{ms(fig[b])} (one thread: listing + open, read, close of each)",
                     times(fig[a], fig[b]), "≤ 0.35×" if threads == 16 else ""))
if have("boards.files", "boards.csv_ms"):
    files = f"{fig['boards.files']:,.0f}"
    for mode, label in (("records", "tarvik-dump --records"), ("records_json", "tarvik-dump --records --json"),
                        ("records_csv", "tarvik-dump --records --csv")):
        key = f"boards.{mode}_ms"
        if key in fig:
            rows.append((f"{label}, {files} replays (median of {fig['boards.rounds']:.0f})", ms(fig[key]),
                         f"{ms(fig['boards.csv_ms'])} (`tarvik-dump --csv` of the same files)",
                         times(fig[key], fig["boards.csv_ms"]), "≤ 1.2×"))
if have("records100k.files", "records100k.csv.j1_ms"):
    files = f"{fig['records100k.files']:,.0f}"
    rounds = f"{fig['records100k.rounds']:.0f}"
    for threads, said in (("1", "-j 1"), ("default", "every thread")):
        base = f"records100k.csv.j{threads}"
        for mode, label in (("records", "tarvik-dump --records"), ("records_json", "tarvik-dump --records --json"),
                            ("records_csv", "tarvik-dump --records --csv")):
            key = f"records100k.{mode}.j{threads}"
            if have(f"{key}_ms", f"{base}_ms"):
                rows.append((f"{label}, a folder of {files} replays, {said} (median of {rounds}; peak "
                             f"{fig[key + '_bytes_per_file']:.0f} bytes a file, --csv "
                             f"{fig[base + '_bytes_per_file']:.0f})", ms(fig[f"{key}_ms"]),
                             f"{ms(fig[base + '_ms'])} (`tarvik-dump --csv` of the folder, {said})",
                             times(fig[f"{key}_ms"], fig[f"{base}_ms"]), "≤ 1.2×"))
if have("boards.copies_ms", "boards.scan_ms"):
    rows.append((f"tarvik-dump --copies FOLDER, {fig['boards.files']:,.0f} replays, no copies "
                 f"(median of {fig['boards.rounds']:.0f})", ms(fig["boards.copies_ms"]),
                 f"{ms(fig['boards.scan_ms'])} (the scan of the folder alone, `scan-replays scan`)",
                 times(fig["boards.copies_ms"], fig["boards.scan_ms"]), "≤ 1.1×"))
if have("history.files", "history.csv_ms"):
    files = f"{fig['history.files']:,.0f}"
    for mode, label, goal in (("history", "tarvik-dump --history", "≤ 1.3×"),
                              ("history_json", "tarvik-dump --history --json", ""),
                              ("history_csv", "tarvik-dump --history --csv", ""),
                              ("progression", "tarvik-dump --progression", "")):
        key = f"history.{mode}_ms"
        if key in fig:
            rows.append((f"{label}, {files} replays, {fig['history.timelines']:,.0f} timelines, "
                         f"{fig[f'history.{mode}_mb']:.1f} MB out (median of {fig['history.rounds']:.0f})",
                         ms(fig[key]),
                         f"{ms(fig['history.csv_ms'])} (`tarvik-dump --csv` of the same files, "
                         f"{fig['history.csv_mb']:.1f} MB out)",
                         times(fig[key], fig["history.csv_ms"]), goal))
if have("league.files", "league.json_ms", "league.html_ms"):
    rows.append((f"tarvik-dump --records --html, {fig['league.files']:,.0f} replays (median of "
                 f"{fig['league.rounds']:.0f})", ms(fig["league.html_ms"]),
                 f"{ms(fig['league.json_ms'])} (`tarvik-dump --records --json` of the same files)",
                 times(fig["league.html_ms"], fig["league.json_ms"]), "≤ 1.2×"))
if have("league.large_files", "league.board_ms", "league.aliases_ms"):
    rows.append((f"tarvik-dump --records --aliases (a file of {fig['league.alias_lines']:,.0f} lines), a folder of "
                 f"{fig['league.large_files']:,.0f} replays (median of {fig['league.rounds']:.0f})",
                 ms(fig["league.aliases_ms"]), f"{ms(fig['league.board_ms'])} (the same board without aliases)",
                 times(fig["league.aliases_ms"], fig["league.board_ms"]), "≤ 1.05×"))
if have("diff.files", "diff.csv_ms"):
    files = f"{fig['diff.files']:,.0f}"
    for mode, label, goal in (("diff_json", "tarvik-dump --diff --json", "≤ 1.3×"),
                              ("diff_text", "tarvik-dump --diff", ""),
                              ("diff_csv", "tarvik-dump --diff --csv", "")):
        key = f"diff.{mode}_ms"
        if have(key, f"diff.{mode}_bytes", "diff.csv_bytes"):
            rows.append((f"{label}, {files} replays, {fig[f'diff.{mode}_bytes'] / 1e6:.1f} MB out "
                         f"(median of {fig['diff.rounds']:.0f})", ms(fig[key]),
                         f"{ms(fig['diff.csv_ms'])} (`tarvik-dump --csv` of the same files, "
                         f"{fig['diff.csv_bytes'] / 1e6:.1f} MB out)",
                         times(fig[key], fig["diff.csv_ms"]), goal))
if have("list.fill_ms", "list.bare_ms"):
    files = f"{fig['list.files']:,.0f}"
    rows.append((f"List window filled with {files} replays, under Wine (median of {fig['list.rounds']:.0f})",
                 ms(fig["list.fill_ms"]), f"{ms(fig['list.bare_ms'])} (open + read + close loop)",
                 times(fig["list.fill_ms"], fig["list.bare_ms"]), "≤ 1.5×"))
if have("list.scan_only_ms", "list.bare_ms"):
    rows.append(("The scan alone, rows made, no window (the window's reading threads)", ms(fig["list.scan_only_ms"]),
                 f"{ms(fig['list.bare_ms'])} (open + read + close loop)",
                 times(fig["list.scan_only_ms"], fig["list.bare_ms"]), ""))
for prefix in ("list", "list100k"):
    if have(f"{prefix}.fill_busy_ms", f"{prefix}.fill_finish_ms", f"{prefix}.fill_messages"):
        rows.append((f"The window thread's time in its messages during a fill of {fig[f'{prefix}.files']:,.0f} replays "
                     f"({fig[f'{prefix}.fill_messages']:,.0f} messages)", ms(fig[f"{prefix}.fill_busy_ms"]),
                     f"{ms(fig[f'{prefix}.fill_finish_ms'])} (of which the message that ends the scan)", "", ""))
for prefix in ("list", "list100k"):
    if have(f"{prefix}.scan_bare_rows_ms", f"{prefix}.scan_only_ms"):
        rows.append((f"The same scan of {fig[f'{prefix}.files']:,.0f} replays, its rows counted, none made",
                     ms(fig[f"{prefix}.scan_bare_rows_ms"]), f"{ms(fig[f'{prefix}.scan_only_ms'])} (rows made)",
                     times(fig[f"{prefix}.scan_bare_rows_ms"], fig[f"{prefix}.scan_only_ms"]), ""))
if have("list.first_rows_ms"):
    rows.append(("List window shown to its first rows", ms(fig["list.first_rows_ms"]),
                 f"{ms(fig['list.listing_ms'])} (the names listed and put in natural order)"
                 if have("list.listing_ms") else "", "", "≤ 100 ms"))
if have("list.longest_gap_ms"):
    rows.append(("Longest wait of a message during a scan", ms(fig["list.longest_gap_ms"]), "", "", "≤ 50 ms"))
for key, label in (("sort", "Sort of the rows by a column (slowest column, either way)"),
                   ("filter", "Filter of the rows (slowest of six texts)")):
    if have(f"list.{key}_ms"):
        rows.append((f"{label}, {fig['list.rows']:,.0f} rows", ms(fig[f"list.{key}_ms"]), "", "", "≤ 16 ms"))
for key, label in (("click", "Header click, the list painted again"),
                   ("typed", "Filter text put in the box, the list painted again")):
    if have(f"list.{key}_ms"):
        rows.append((label, ms(fig[f"list.{key}_ms"]), "", "", ""))
if have("list.bytes_per_row"):
    rows.append((f"Heap per row of the list, {fig['list.rows']:,.0f} rows (the watch's 32 bytes apart)",
                 f"{fig['list.bytes_per_row']:,.0f} bytes", "", "", "≤ 800 bytes"))
for prefix in ("list", "list100k"):
    if have(f"{prefix}.row_struct_bytes", f"{prefix}.pool_per_row", f"{prefix}.blocks_per_row",
            f"{prefix}.free_per_row"):
        rows.append((f"Of that, {fig[f'{prefix}.rows']:,.0f} rows: the row itself, the record pool's share, "
                     "heap blocks a row; and free heap a row (gaps left among the rows)",
                     f"{fig[f'{prefix}.row_struct_bytes']:.0f} bytes, {fig[f'{prefix}.pool_per_row']:.0f} bytes, "
                     f"{fig[f'{prefix}.blocks_per_row']:.2f}; {fig[f'{prefix}.free_per_row']:,.0f} bytes",
                     "", "", ""))
if have("list.handles_gained", "list.gdi_gained", "list.user_gained"):
    rows.append(("Ten scans in one list window: handles, GDI, USER objects gained",
                 f"{fig['list.handles_gained']:+.0f}, {fig['list.gdi_gained']:+.0f}, {fig['list.user_gained']:+.0f}",
                 "", "", "0, 0, 0"))

# The list window over 100,000 replays (one round): the same figures, and
# the cost of a row against the cost at 10,000.
big = "list100k"
if have(f"{big}.fill_ms", f"{big}.bare_ms"):
    files = f"{fig[f'{big}.files']:,.0f}"
    rows.append((f"List window filled with {files} replays, under Wine", ms(fig[f"{big}.fill_ms"]),
                 f"{ms(fig[f'{big}.bare_ms'])} (open + read + close loop)",
                 times(fig[f"{big}.fill_ms"], fig[f"{big}.bare_ms"]), "≤ 1.5×"))
    if have("list.fill_ms", "list.files"):
        small = fig["list.fill_ms"] / fig["list.files"]
        large = fig[f"{big}.fill_ms"] / fig[f"{big}.files"]
        rows.append((f"Cost of a row filled, {files} against {fig['list.files']:,.0f} replays",
                     f"{large * 1000:.1f} µs", f"{small * 1000:.1f} µs", times(large, small), "≤ 1.2×"))
for prefix, count in (("list", fig.get("list.files", 0)), (big, fig.get(f"{big}.files", 0))):
    for threads in (1, 2, 4, 8, 16):
        key = f"{prefix}.scan_threads_{threads}_ms"
        if have(key, f"{prefix}.bare_ms"):
            goal = "≤ 0.6× (where Wine lets the opens overlap)" if prefix == big and threads == 16 else ""
            rows.append((f"The list's scan of {count:,.0f} replays under Wine, rows made, no window, "
                         f"on {threads} reading thread{'s' if threads > 1 else ''}", ms(fig[key]),
                         f"{ms(fig[f'{prefix}.bare_ms'])} (one thread's open + read + close loop)",
                         times(fig[key], fig[f"{prefix}.bare_ms"]), goal))
        bare = f"{prefix}.bare_threads_{threads}_ms"
        if have(bare, f"{prefix}.bare_ms"):
            rows.append((f"The bare open + read + close loop over the same {count:,.0f} replays under Wine, "
                         f"on {threads} thread{'s' if threads > 1 else ''} (the folder listed first)", ms(fig[bare]),
                         f"{ms(fig[f'{prefix}.bare_ms'])} (one thread's open + read + close loop)",
                         times(fig[bare], fig[f"{prefix}.bare_ms"]), ""))
if have(f"{big}.first_rows_ms"):
    rows.append((f"List window shown to its first rows, {fig[f'{big}.files']:,.0f} replays",
                 ms(fig[f"{big}.first_rows_ms"]),
                 f"{ms(fig[f'{big}.listing_ms'])} (the names listed and put in natural order)"
                 if have(f"{big}.listing_ms") else "", "", "≤ 150 ms"))
for key, label in (("sort", "Sort of the rows by a column (slowest column, either way)"),
                   ("filter", "Filter of the rows (slowest of six texts)")):
    if have(f"{big}.{key}_ms"):
        rows.append((f"{label}, {fig[f'{big}.rows']:,.0f} rows", ms(fig[f"{big}.{key}_ms"]), "", "", "≤ 50 ms"))
if have(f"{big}.bytes_per_row"):
    rows.append((f"Heap per row of the list, {fig[f'{big}.rows']:,.0f} rows (the watch's 32 bytes apart)",
                 f"{fig[f'{big}.bytes_per_row']:,.0f} bytes", "", "", "≤ 800 bytes"))

if have("watch.update_ms", "watch.files"):
    files = f"{fig['watch.files']:,.0f}"
    rows.append((f"One file changed in a watched folder of {files}: the window thread's time to update its row "
                 f"(median of {fig['watch.rounds']:.0f})", f"{fig['watch.update_ms']:.2f} ms", "", "", "≤ 5 ms"))
    if have("watch.update_sorted_ms"):
        rows.append(("The same, the list sorted by driver (the row moves)", f"{fig['watch.update_sorted_ms']:.2f} ms",
                     "", "", "≤ 5 ms"))
    if have("watch.paint_ms", "watch.paint_sorted_ms"):
        rows.append(("The list's page painted again after it (scan's order, sorted)",
                     f"{ms(fig['watch.paint_ms'])}, {ms(fig['watch.paint_sorted_ms'])}", "", "", ""))
    if have("watch.reads_per_change"):
        rows.append(("Files read per file changed", f"{fig['watch.reads_per_change']:.0f}", "", "", "1"))

# The list at rest and while typing, measured from outside its process.
for count in ("10000", "100000"):
    if have(f"rest.{count}.cpu_pct"):
        rows.append((f"The list of {int(count):,} replays at rest: CPU of its process over a quiet spell, "
                     "read from `/proc` (`bench/run rest`)", f"{fig[f'rest.{count}.cpu_pct']:.2f} % of a core",
                     "", "", "≤ 0.2 %"))
    if have(f"rest.{count}.typed_ms", f"rest.{count}.burst_ms"):
        rows.append((f"A word typed into the filter of {int(count):,} rows by another process, settled after "
                     "its last key (slowest of five words): a key every 100 ms, keys at once",
                     f"{ms(fig[f'rest.{count}.typed_ms'])}, {ms(fig[f'rest.{count}.burst_ms'])}", "", "",
                     "≤ 100 ms"))
    if have(f"rest.{count}.rss_kib"):
        rows.append((f"Resident memory (VmRSS) of the list of {int(count):,} replays",
                     kib(fig[f"rest.{count}.rss_kib"]), "", "", ""))
if have("rest.rss_bytes_per_row"):
    rows.append(("Resident memory (VmRSS) per row, 10,000 to 100,000 rows",
                 f"{fig['rest.rss_bytes_per_row']:,.0f} bytes", "", "", "≤ 800 bytes"))

print("| Measured | Tarvik | Floor or baseline | Ratio | Goal |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
