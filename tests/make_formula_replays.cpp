// make-formula-replays FOLDER: replays whose texts and file names start with
// what a spreadsheet runs as a formula, for the CSV read-back
// (csv_read_back.py). One file per start; its driver, car and first record
// hold that start, its other records texts that only look close; every file
// has negative numbers (laps, downforce, a slider's value, the believable
// gear step "-0.10", a time).
#include <stdio.h>

#include <string>

#include "fixture_writer.h"

namespace {

struct FormulaFile {
    const char* name;  // the file's name, without ".rpl"
    const char* text;  // driver (8 bytes), car (15) and first record's name
};

const FormulaFile FormulaFileTable[] = {
    {"=eq", "=1+1"},
    {"+plus", "+1"},
    {"-minus", "-=Ace=-"},
    {"-", "-"},
    {"@at", "@SUM(A1)"},
    {"\ttab", "\tTab"},
    {" =spaced", " =x"},
    {"plain", "Ace"},
};

// Texts that start no formula, for the other records.
const char* const LookalikeTable[] = {"a=b", "'=x", "   ", "", "x-y", "\r\nCR"};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: make-formula-replays FOLDER\n", stderr);
        return 2;
    }
    for (const FormulaFile& file : FormulaFileTable) {
        ReplayFixture f = BelievableFixture();
        f.driver = file.text;
        f.car = file.text;
        f.records[0].name = std::string("=HYPERLINK(\"http://e.x\",\"y\")");
        f.records[0].car = file.text;
        for (int k = 0; k < 6; k++)
            f.records[k + 1].name = LookalikeTable[k];
        f.records[7].name = "\rCR";
        f.laps = -1;
        f.downforceLeft = -3;
        f.rideHeight = -4;
        f.records[7].firstTicks = -1;
        f.records[7].secondTicks = -1;
        std::string path = std::string(argv[1]) + "/" + file.name + ".rpl";
        if (!WriteReplayFile(path, f)) {
            fprintf(stderr, "make-formula-replays: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
