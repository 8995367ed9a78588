// Opening the field inspector on a replay against opening a compare window
// of two, in this process as tarvik.exe does both, the main window already
// open on the first file (as when View > Fields or Compare with... is
// used): the inspector read from its file, filled, shown and painted; the
// compare window loaded from both files, filled, shown and painted. Rounds
// alternate which goes first; prints the medians and their ratio as
// "figure<TAB>value" lines (bench/run fields).
//
//   viewer_fields_bench [ROUNDS]      ROUNDS 31 unless given
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "temp_dir.h"
#include "viewer.h"

namespace {

const int DefaultRounds = 31;

std::wstring Wide(const std::string& text)
{
    return AnsiToWide(text.c_str());
}

void Fail(const char* what)
{
    fprintf(stderr, "viewer_fields_bench: no %s window\n", what);
    exit(1);
}

double OpenFields(const std::string& a)
{
    StartViewer(a.c_str());
    PumpMessages();
    double start = Now();
    HWND window = OpenFieldWindow(Wide(a).c_str());
    if (!window)
        Fail("inspector");
    PaintAll(window);
    double took = Now() - start;
    PumpMessages();
    CloseFieldWindows();
    CloseViewer();
    return took;
}

double OpenCompare(const std::string& a, const std::string& b)
{
    StartViewer(a.c_str());
    PumpMessages();
    double start = Now();
    HWND window = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    if (!window)
        Fail("compare");
    PaintAll(window);
    double took = Now() - start;
    PumpMessages();
    CloseCompareWindows();
    CloseViewer();
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : DefaultRounds;
    if (rounds <= 0) {
        fprintf(stderr, "usage: viewer_fields_bench [ROUNDS]\n");
        return 2;
    }
    TempDir dir;
    std::string a = dir.File("a.rpl");
    std::string b = dir.File("b.rpl");
    ReplayFixture moved = BelievableFixture();
    moved.brakeBalance = 62;
    moved.gears[3] = 9830;
    if (!WriteReplayFile(a, BelievableFixture()) || !WriteReplayFile(b, moved)) {
        fprintf(stderr, "viewer_fields_bench: cannot write the replays\n");
        return 1;
    }
    // Each once first: classes registered, DLLs and fonts loaded.
    OpenFields(a);
    OpenCompare(a, b);
    std::vector<double> fieldsTimes, compareTimes;
    for (int round = 0; round < rounds; round++) {
        if (round % 2) {
            fieldsTimes.push_back(OpenFields(a));
            compareTimes.push_back(OpenCompare(a, b));
        } else {
            compareTimes.push_back(OpenCompare(a, b));
            fieldsTimes.push_back(OpenFields(a));
        }
    }
    double fieldsMs = MedianOf(fieldsTimes);
    double compareMs = MedianOf(compareTimes);
    printf("fields.rounds\t%d\n", rounds);
    printf("fields.window_ms\t%.2f\n", fieldsMs);
    printf("fields.compare_ms\t%.2f\n", compareMs);
    printf("fields.ratio\t%.2f\n", fieldsMs / compareMs);
    return 0;
}
