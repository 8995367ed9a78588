#!/usr/bin/env python3
"""tarvik-dump --csv and --csv-raw read back by Python's csv module (strict)
and by pandas: every row whole, with as many fields as the header, the same
in both, and the cells equal to what --json gives for the same files: in
--csv-raw exactly, in --csv with a "'" before each text cell that a
spreadsheet would run as a formula, the number cells the same in both.

    csv_read_back.py TARVIK_DUMP TARVIK_SEEDS FOLDER MAKE_FORMULA_REPLAYS FORMULAS

FOLDER is made afresh: the seed files, and one of them again under a name
with a comma, quotes and a non-ASCII letter. FORMULAS too: replays whose
names and texts start with =, +, -, @, a tab or spaces and one of them,
named on the command line from within the folder, so that each name is the
start of its File cell.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys

dump, seeds, folder, make_formulas, formulas = sys.argv[1:6]
for made, maker in ((folder, seeds), (formulas, make_formulas)):
    shutil.rmtree(made, ignore_errors=True)
    os.makedirs(made)
    subprocess.run([maker, made], check=True, stdout=subprocess.DEVNULL)
first = sorted(os.listdir(folder))[0]
shutil.copy(os.path.join(folder, first), os.path.join(folder, '\u00e9, "quoted".rpl'))

# What a spreadsheet runs as a formula at a cell's start, after spaces.
FORMULA_STARTS = ("=", "+", "-", "@", "\t", "\r")


def guarded(text):
    return "'" + text if text.lstrip(" ")[:1] in FORMULA_STARTS else text


def run(args, where, cwd=None):
    done = subprocess.run([dump, *args, *where], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=cwd)
    if done.returncode not in (0, 1):
        sys.exit(f"tarvik-dump {' '.join(args)} exited {done.returncode}")
    return done.stdout


def read_csv(raw, option):
    if not raw.endswith(b"\r\n"):
        sys.exit(f"the {option} output does not end in CRLF")
    text = raw.decode("utf-8")  # strict: fails on anything but UTF-8
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    return rows[0], rows[1:]


def check(where, cwd=None):
    """Both CSV forms of where against --json; returns the rows of --csv
    by file name as JSON gives it, and both forms' raw bytes."""
    objects = json.loads(run(["--json"], where, cwd).decode("utf-8"))
    forms = {}
    for option in ("--csv", "--csv-raw"):
        raw = run([option], where, cwd)
        header, body = read_csv(raw, option)
        if len(body) != len(objects) or not body:
            sys.exit(f"{option}: {len(body)} CSV rows, {len(objects)} JSON objects")
        guard = guarded if option == "--csv" else (lambda text: text)
        for row, obj in zip(body, objects):
            if len(row) != len(header):
                sys.exit(f"{option}: a row of {len(row)} fields under a header of {len(header)}")
            got = dict(zip(header, row))
            texts = {"File": obj["file"], "Track": obj["track"], "Driver": obj["driver"], "Car": obj["car"],
                     "Direction": obj["direction"]}
            numbers = {"Laps": obj["laps"], "Brake Balance": str(obj["tuning"]["brakeBalance"]["value"]),
                       "Brake Balance slider": str(obj["tuning"]["brakeBalance"]["slider"]),
                       "Shocks - Ride Height": str(obj["tuning"]["rideHeight"]["value"]),
                       "Downforce Left": str(obj["downforce"]["left"]),
                       "Gear 2": obj["gearRatios"]["2"] or "-"}
            for k, record in enumerate(obj["records"], 1):
                texts[f"Record {k} Name"] = record["name"]
                texts[f"Record {k} Car"] = record["car"]
                numbers[f"Record {k} Time"] = record["time"]
            want = {key: guard(value) for key, value in texts.items()}
            want.update(numbers)
            for key, value in want.items():
                if got[key] != value:
                    sys.exit(f"{option} {obj['file']!r}: {key} is {got[key]!r} in the CSV, {value!r} wanted")
        pandas_read_back(raw, option, header, body)
        forms[option] = (raw, {obj["file"]: dict(zip(header, row)) for row, obj in zip(body, objects)})
    return forms


def pandas_read_back(raw, option, header, body):
    try:
        import pandas
    except ImportError:
        sys.exit("pandas is missing: run scripts/setup")
    frame = pandas.read_csv(io.BytesIO(raw), dtype=str, keep_default_na=False, encoding="utf-8")
    if list(frame.columns) != header or frame.values.tolist() != body:
        sys.exit(f"{option}: pandas reads the CSV otherwise than the csv module")


seeds_forms = check([folder])
names = sorted(os.listdir(formulas))
forms = check(names, cwd=formulas)

# The formula replays, cell by cell as a spreadsheet user sees them: the
# file name and the replay's texts guarded, the numbers as they are.
WANT = {  # file name: (File cell, Driver cell) in --csv
    "=eq.rpl": ("'=eq.rpl", "'=1+1"),
    "+plus.rpl": ("'+plus.rpl", "'+1"),
    "-minus.rpl": ("'-minus.rpl", "'-=Ace=-"),
    "-.rpl": ("'-.rpl", "'-"),
    "@at.rpl": ("'@at.rpl", "'@SUM(A1)"),
    "\ttab.rpl": ("'\ttab.rpl", "'\tTab"),
    " =spaced.rpl": ("' =spaced.rpl", "' =x"),
    "plain.rpl": ("plain.rpl", "Ace"),
}
if sorted(WANT) != names:
    sys.exit(f"the formula replays are {names}")
for name, (file_cell, driver) in WANT.items():
    row, raw_row = forms["--csv"][1][name], forms["--csv-raw"][1][name]
    got = (row["File"], row["Driver"], row["Record 1 Name"], row["Record 2 Name"], row["Record 3 Name"],
           row["Record 8 Name"])
    want = (file_cell, driver, "'=HYPERLINK(\"http://e.x\",\"y\")", "a=b", "'=x", "'\rCR")
    if got != want:
        sys.exit(f"--csv {name!r}: {got!r}, wanted {want!r}")
    if (raw_row["File"], raw_row["Driver"]) != (name, driver[1:] if driver.startswith("'") else driver):
        sys.exit(f"--csv-raw {name!r}: {raw_row['File']!r}, {raw_row['Driver']!r}")
    for option in ("--csv", "--csv-raw"):
        cells = forms[option][1][name]
        numbers = (cells["Laps"], cells["Downforce Left"], cells["Shocks - Ride Height"], cells["Gear 2"],
                   cells["Record 8 Time"])
        if numbers != ("-1", "-3", "-4", "-0.10", "-00:00:01"):
            sys.exit(f"{option} {name!r}: the numbers are {numbers!r}")

# pandas with its own types: the number columns stay numbers in --csv.
import pandas  # noqa: E402 (checked above)
frame = pandas.read_csv(io.BytesIO(forms["--csv"][0]), encoding="utf-8")
for column in ("Laps", "Downforce Left", "Shocks - Ride Height", "Gear 2"):
    if frame[column].dtype.kind not in "if":
        sys.exit(f"pandas reads --csv's {column} as {frame[column].dtype}, not as numbers")
if list(frame["Gear 2"]) != [-0.1] * len(names):
    sys.exit(f"pandas reads Gear 2 as {list(frame['Gear 2'])}")

count = sum(len(f[1]) for f in seeds_forms.values()) // 2
print(f"csv_read_back: {count} seed rows and {len(names)} formula rows read back whole by csv and pandas,"
      " in --csv and --csv-raw")
