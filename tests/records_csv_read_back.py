#!/usr/bin/env python3
"""tarvik-dump --records --csv read back by Python's csv module (strict) and
by pandas: every row whole, as many fields as the header, the same in both,
and each row the entry that --records --json gives in the same place.

    records_csv_read_back.py TARVIK_DUMP TARVIK_SEEDS FOLDER

FOLDER is made afresh: the seed files (every hostile text among them), and
two of them again under names with a comma, quotes, a line break and a
non-ASCII letter, so that their entries are held by two files.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys

dump, seeds, folder = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
subprocess.run([seeds, folder], check=True, stdout=subprocess.DEVNULL)
names = sorted(os.listdir(folder))
shutil.copy(os.path.join(folder, names[0]), os.path.join(folder, '\u00e9, "quoted".rpl'))
with open(os.path.join(folder, names[1]), "rb") as source:
    data = bytearray(source.read())
data[4000] ^= 0xFF  # past every field: the same records, not a copy
with open(os.path.join(folder, "line\nbreak.rpl"), "wb") as changed:
    changed.write(data)


def run(*args):
    done = subprocess.run([dump, "--records", *args, folder], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL)
    if done.returncode not in (0, 1):
        sys.exit(f"tarvik-dump --records {' '.join(args)} exited {done.returncode}")
    return done.stdout


raw = run("--csv")
if not raw.endswith(b"\r\n"):
    sys.exit("the CSV does not end in CRLF")
text = raw.decode("utf-8")
rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
header, body = rows[0], rows[1:]
want_header = ["Track", "Direction", "Track Replays", "Place", "Name", "Car", "Time", "Ticks",
               "Replays", "Files"]
if header != want_header:
    sys.exit(f"the header is {header}")
boards = json.loads(run("--json").decode("utf-8"))
entries = [(board, e) for board in boards for e in board["records"]]
if len(body) != len(entries) or not body:
    sys.exit(f"{len(body)} CSV rows, {len(entries)} JSON entries")
held_twice = 0
for row, (board, e) in zip(body, entries):
    if len(row) != len(header):
        sys.exit(f"a row of {len(row)} fields under a header of {len(header)}")
    want = [board["track"], board["direction"] or "", str(board["replays"]), str(e["place"]),
            e["name"], e["car"], e["time"], str(e["ticks"]), str(len(e["replays"])),
            "\n".join(e["replays"])]
    if row != want:
        sys.exit(f"the CSV row {row!r} is {want!r} in the JSON")
    held_twice += len(e["replays"]) > 1
if held_twice == 0:
    sys.exit("no entry held by two files")

try:
    import pandas
except ImportError:
    sys.exit("pandas is missing: run scripts/setup")
frame = pandas.read_csv(io.BytesIO(raw), dtype=str, keep_default_na=False, encoding="utf-8")
if list(frame.columns) != header or frame.values.tolist() != body:
    sys.exit("pandas reads the CSV otherwise than the csv module")
print(f"records_csv_read_back: {len(body)} entries of {len(boards)} boards read back whole by csv and pandas")
