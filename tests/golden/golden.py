#!/usr/bin/env python3
"""tarvik-dump's outputs against the golden files in tests/golden/expected.

    golden.py --dump DUMP --make MAKE-GOLDEN-REPLAYS --work FOLDER [--update]

Every case of cases.txt runs in a folder of its own under FOLDER/cases,
holding only the case's inputs, so that the paths in its output are the
relative ones it was given. Its stdout is compared byte for byte with
expected/NAME.out, its stderr with NAME.err and its exit status with
NAME.status (a missing .err is an empty stderr, a missing .status 0).
--update writes those files instead, and removes the ones of no case.
"""
import argparse
import calendar
import datetime
import difflib
import os
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
EXPECTED = os.path.join(HERE, "expected")
SAMPLE = os.path.join(SOURCE, "samples", "schwarzwald.rpl")
# The sample's date in every case (a checked-out file's is the checkout's).
SAMPLE_DATE = "2026-04-01T12:00:00Z"


def read_table(path):
    """The cases: (name, [(dest, fixture)], [arg]); @SET lines name inputs."""
    sets, cases, names = {}, [], set()
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            if line.startswith("@"):
                name, _, inputs = line.partition("=")
                sets[name.strip()] = expand(inputs.split(), sets, where)
                continue
            columns = [c.strip() for c in line.split("|")]
            if len(columns) != 3:
                sys.exit(f"{where}: want NAME | INPUTS | ARGUMENTS")
            name, inputs, args = columns
            if name in names:
                sys.exit(f"{where}: case '{name}' twice")
            names.add(name)
            cases.append((name, expand(inputs.split(), sets, where), shlex.split(args)))
    return cases


def expand(tokens, sets, where):
    inputs = []
    for token in tokens:
        if token.startswith("@"):
            if token not in sets:
                sys.exit(f"{where}: no input set '{token}'")
            inputs += sets[token]
        elif "=" in token:
            dest, _, fixture = token.partition("=")
            inputs.append((dest, fixture))
        else:
            sys.exit(f"{where}: input '{token}' is not DEST=FIXTURE")
    return inputs


def fixture_path(pool, fixture):
    if fixture == "sample":
        return SAMPLE
    # A fixture named with its extension is a text file (an aliases file).
    path = os.path.join(pool, fixture if "." in fixture else fixture + ".rpl")
    if not os.path.exists(path):
        sys.exit(f"no fixture '{fixture}' (make-golden-replays wrote no {fixture}.rpl)")
    return path


def utc_seconds(date):
    """2026-05-01T18:22:05Z as seconds since 1970."""
    return calendar.timegm(datetime.datetime.strptime(date, "%Y-%m-%dT%H:%M:%SZ").timetuple())


def run_case(dump, pool, folder, inputs, args):
    """Each input a copy of its fixture with the fixture's date, or with
    the date after its @ (FIXTURE@2026-05-01T18:22:05Z)."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for dest, given in inputs:
        fixture, _, date = given.partition("@")
        target = os.path.join(folder, dest)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(fixture_path(pool, fixture), target)
        if not date and fixture == "sample":
            date = SAMPLE_DATE
        if date:
            seconds = utc_seconds(date)
            os.utime(target, (seconds, seconds))
    env = dict(os.environ, LC_ALL="C", LANG="C")
    done = subprocess.run([dump] + args, cwd=folder, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return done.stdout, done.stderr, done.returncode


def golden(name):
    """What expected/ holds for a case: (stdout, stderr, status text)."""
    def read(suffix, default):
        path = os.path.join(EXPECTED, name + suffix)
        if not os.path.exists(path):
            return default
        with open(path, "rb") as f:
            return f.read()
    return read(".out", None), read(".err", b""), read(".status", b"0\n")


def write_golden(name, out, err, status):
    for suffix, data, keep in ((".out", out, True), (".err", err, bool(err)),
                               (".status", status, status != b"0\n")):
        path = os.path.join(EXPECTED, name + suffix)
        if keep:
            with open(path, "wb") as f:
                f.write(data)
        elif os.path.exists(path):
            os.remove(path)


def shown_lines(data):
    # Carriage returns (the CSV forms end their lines with CRLF) made visible.
    text = data.decode("utf-8", errors="backslashreplace")
    return [line.replace("\r", "\\r") + "\n" for line in text.split("\n")]


def show_diff(name, suffix, want, got):
    print(f"--- {name}{suffix}: the output differs from the golden file")
    sys.stdout.writelines(difflib.unified_diff(
        shown_lines(want), shown_lines(got),
        f"expected/{name}{suffix}", f"tarvik-dump (now)"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--make", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    dump = os.path.abspath(options.dump)
    work = os.path.abspath(options.work)

    cases = read_table(os.path.join(HERE, "cases.txt"))
    shutil.rmtree(work, ignore_errors=True)
    pool = os.path.join(work, "fixtures")
    os.makedirs(pool)
    subprocess.run([options.make, pool], check=True)

    if options.update:
        os.makedirs(EXPECTED, exist_ok=True)
    failed, known = [], set()
    for name, inputs, args in cases:
        out, err, status = run_case(dump, pool, os.path.join(work, "cases", name), inputs, args)
        status = b"%d\n" % status
        for suffix in (".out", ".err", ".status"):
            known.add(name + suffix)
        if options.update:
            write_golden(name, out, err, status)
            continue
        want_out, want_err, want_status = golden(name)
        if want_out is None:
            print(f"--- {name}: no golden file expected/{name}.out (scripts/update-golden writes it)")
            failed.append(name)
            continue
        bad = False
        for suffix, want, got in ((".out", want_out, out), (".err", want_err, err),
                                  (".status", want_status, status)):
            if want != got:
                show_diff(name, suffix, want, got)
                bad = True
        if bad:
            print(f"    the case: (cd {os.path.join(work, 'cases', name)} && {shlex.join([dump] + args)})")
            failed.append(name)

    stale = sorted(f for f in os.listdir(EXPECTED) if f not in known) if os.path.isdir(EXPECTED) else []
    if options.update:
        for f in stale:
            os.remove(os.path.join(EXPECTED, f))
        print(f"golden.py: wrote the outputs of {len(cases)} cases to {EXPECTED}")
        return 0
    if stale:
        print("--- golden files of no case in cases.txt: " + " ".join(stale))
    if failed or stale:
        print(f"golden.py: {len(failed)} of {len(cases)} cases differ: {' '.join(failed)}")
        print("If the change is meant, scripts/update-golden writes the goldens again; review their diff.")
        return 1
    print(f"golden.py: all {len(cases)} cases match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
