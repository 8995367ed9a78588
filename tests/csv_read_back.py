#!/usr/bin/env python3
"""tarvik-dump --csv read back by Python's csv module (strict) and by pandas:
every row whole, with as many fields as the header, the same in both, and
the texts equal to what --json gives for the same files.

    csv_read_back.py TARVIK_DUMP TARVIK_SEEDS FOLDER

FOLDER is made afresh: the seed files, and one of them again under a name
with a comma, quotes and a non-ASCII letter.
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
first = sorted(os.listdir(folder))[0]
shutil.copy(os.path.join(folder, first), os.path.join(folder, '\u00e9, "quoted".rpl'))


def run(*args):
    done = subprocess.run([dump, *args, folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if done.returncode not in (0, 1):
        sys.exit(f"tarvik-dump {' '.join(args)} exited {done.returncode}")
    return done.stdout


raw = run("--csv")
if not raw.endswith(b"\r\n"):
    sys.exit("the CSV does not end in CRLF")
text = raw.decode("utf-8")  # strict: fails on anything but UTF-8
rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
header, body = rows[0], rows[1:]
objects = json.loads(run("--json").decode("utf-8"))
if len(body) != len(objects) or not body:
    sys.exit(f"{len(body)} CSV rows, {len(objects)} JSON objects")
for row, obj in zip(body, objects):
    if len(row) != len(header):
        sys.exit(f"a row of {len(row)} fields under a header of {len(header)}")
    got = dict(zip(header, row))
    want = {"File": obj["file"], "Track": obj["track"], "Driver": obj["driver"], "Car": obj["car"],
            "Laps": obj["laps"], "Brake Balance": str(obj["tuning"]["brakeBalance"]["value"]),
            "Brake Balance slider": str(obj["tuning"]["brakeBalance"]["slider"])}
    for k, record in enumerate(obj["records"], 1):
        want[f"Record {k} Name"] = record["name"]
        want[f"Record {k} Car"] = record["car"]
        want[f"Record {k} Time"] = record["time"]
    for key, value in want.items():
        if got[key] != value:
            sys.exit(f"{obj['file']}: {key} is {got[key]!r} in the CSV, {value!r} in the JSON")

try:
    import pandas
except ImportError:
    sys.exit("pandas is missing: run scripts/setup")
frame = pandas.read_csv(io.BytesIO(raw), dtype=str, keep_default_na=False, encoding="utf-8")
if list(frame.columns) != header or frame.values.tolist() != body:
    sys.exit("pandas reads the CSV otherwise than the csv module")
print(f"csv_read_back: {len(body)} rows of {len(header)} fields read back whole by csv and pandas")
