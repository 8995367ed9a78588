#!/usr/bin/env python3
"""tarvik-dump --records --html checked by a validator and in a browser.

    check.py --dump DUMP --make MAKE-GOLDEN-REPLAYS --work FOLDER
             [--validator HTML-VALIDATE] [--chromium CHROMIUM]

The replays and aliases files of the golden cases (names made of markup,
quotes, control characters and undefined bytes; Windows-1251 texts) are
written into FOLDER; for each set of options the page is written, checked
by html-validate (pinned in package.json), opened in headless Chromium,
whose DOM is read back: each table's caption and the names of its rows
must be those of the same run with --json (less the control characters,
which the page leaves out), and no element but the page's own may appear.
"""
import argparse
import html.parser
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "samples", "schwarzwald.rpl")

# The option sets, each run on the same files.
RUNS = [
    [],
    ["--per-driver"],
    ["--per-driver", "--aliases", "aliases.txt"],
    ["--aliases", "aliases.txt"],
    ["--encoding", "1251"],
]
FILES = ["markup.rpl", "cyrillic.rpl", "changed.rpl", SAMPLE]
ELEMENTS = {"html", "head", "meta", "title", "style", "body", "h1", "table", "caption",
            "thead", "tbody", "tr", "th", "td"}
CONTROLS = re.compile("[\x00-\x1f\x7f-\x9f]")


class Tables(html.parser.HTMLParser):
    """Each table's caption and the texts of its rows' Name cells."""

    def __init__(self):
        super().__init__()
        self.tables, self.elements, self.text, self.cell, self.in_body = [], set(), None, 0, False

    def handle_starttag(self, tag, attrs):
        self.elements.add(tag)
        if tag == "table":
            self.tables.append({"caption": "", "names": []})
        elif tag == "caption":
            self.text = ""
        elif tag == "tr":
            self.cell = 0
        elif tag == "td":
            self.cell += 1
            if self.cell == 2:
                self.text = ""

    def handle_endtag(self, tag):
        if tag == "caption":
            self.tables[-1]["caption"] = self.text
            self.text = None
        elif tag == "td" and self.cell == 2:
            self.tables[-1]["names"].append(self.text)
            self.text = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


def expected(boards):
    tables = []
    for board in boards:
        direction = board["direction"] or "no direction"
        replays = board["replays"]
        caption = f"{board['track']}, {direction} ({replays} replay{'' if replays == 1 else 's'})"
        names = [CONTROLS.sub("", e["name"]) for e in board["records"]]
        tables.append({"caption": caption, "names": names})
    return tables


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dump", required=True)
    parser.add_argument("--make", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--validator", default=os.path.join(HERE, "node_modules", ".bin", "html-validate"))
    parser.add_argument("--chromium", default="chromium")
    options = parser.parse_args()
    work = os.path.abspath(options.work)
    os.makedirs(work, exist_ok=True)
    subprocess.run([options.make, work], check=True)
    failed = 0
    for number, run in enumerate(RUNS):
        before = failed
        args = ["--records"] + run + FILES
        page = subprocess.run([options.dump, "--html"] + args, cwd=work, capture_output=True, check=True).stdout
        boards = json.loads(subprocess.run([options.dump, "--json"] + args, cwd=work, capture_output=True,
                                           check=True).stdout)
        path = os.path.join(work, f"page{number}.html")
        with open(path, "wb") as f:
            f.write(page)
        what = " ".join(run) or "(no options)"
        valid = subprocess.run([options.validator, "--config", os.path.join(HERE, "htmlvalidate.json"), path],
                               capture_output=True, text=True)
        if valid.returncode != 0:
            print(f"--- {what}: html-validate finds fault with the page\n{valid.stdout}{valid.stderr}")
            failed += 1
        try:
            dom = subprocess.run([options.chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                  "--user-data-dir=" + os.path.join(work, "chromium"), "--dump-dom",
                                  "file://" + path], capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            # A script's alert() holds a headless page open for good.
            print(f"--- {what}: Chromium did not finish the page in 60 s (a script of a name ran?)")
            failed = before + 1
            continue
        if dom.returncode != 0 or "<table>" not in dom.stdout:
            print(f"--- {what}: Chromium gave no page (status {dom.returncode})\n{dom.stderr[-2000:]}")
            failed += 1
            continue
        shown = Tables()
        shown.feed(dom.stdout)
        if shown.tables != expected(boards):
            print(f"--- {what}: the browser shows\n{json.dumps(shown.tables, ensure_ascii=False, indent=1)}\n"
                  f"where the JSON has\n{json.dumps(expected(boards), ensure_ascii=False, indent=1)}")
            failed += 1
        if not shown.elements <= ELEMENTS:
            print(f"--- {what}: elements that are not the page's own: {sorted(shown.elements - ELEMENTS)}")
            failed += 1
        names = [n for t in shown.tables for n in t["names"]]
        if "--aliases" not in run and not {"<script>alert(1)</script>", '"><img src=x onerror=alert(1)>'} <= set(names):
            print(f"--- {what}: the names made of markup are not shown as text: {names}")
            failed += 1
        failed = before + (failed > before)
    if failed:
        print(f"check.py: {failed} of {len(RUNS)} sets of options give a page at fault")
        return 1
    print(f"check.py: the pages of all {len(RUNS)} sets of options are valid and show the JSON's names")
    return 0


if __name__ == "__main__":
    sys.exit(main())
