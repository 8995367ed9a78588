// Opening a compare window against opening the main window on one of its
// two files, in this process as tarvik.exe does both: the main dialog
// created, loaded, shown and painted; the compare window (the main window
// already open, as when Compare with... is used) loaded from both files,
// filled, shown and painted. Rounds alternate which goes first; prints the
// medians and their ratio as "figure<TAB>value" lines (bench/run compare).
//
//   viewer_compare_bench [ROUNDS]      ROUNDS 31 unless given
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

double OpenMain(const std::string& path)
{
    double start = Now();
    StartViewer(path.c_str());
    PaintAll(MainDialog);
    double took = Now() - start;
    PumpMessages();
    CloseViewer();
    return took;
}

double OpenCompare(const std::string& a, const std::string& b)
{
    StartViewer(a.c_str());
    PumpMessages();
    double start = Now();
    HWND window = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    PaintAll(window);
    double took = Now() - start;
    if (!window) {
        fprintf(stderr, "viewer_compare_bench: no compare window\n");
        exit(1);
    }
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
        fprintf(stderr, "usage: viewer_compare_bench [ROUNDS]\n");
        return 2;
    }
    TempDir dir;
    std::string a = dir.File("a.rpl");
    std::string b = dir.File("b.rpl");
    ReplayFixture moved = BelievableFixture();
    moved.brakeBalance = 62;
    moved.gears[3] = 9830;
    if (!WriteReplayFile(a, BelievableFixture()) || !WriteReplayFile(b, moved)) {
        fprintf(stderr, "viewer_compare_bench: cannot write the replays\n");
        return 1;
    }
    // Each once first: classes registered, DLLs and fonts loaded.
    OpenMain(a);
    OpenCompare(a, b);
    std::vector<double> mainTimes, compareTimes;
    for (int round = 0; round < rounds; round++) {
        if (round % 2) {
            mainTimes.push_back(OpenMain(a));
            compareTimes.push_back(OpenCompare(a, b));
        } else {
            compareTimes.push_back(OpenCompare(a, b));
            mainTimes.push_back(OpenMain(a));
        }
    }
    double mainMs = MedianOf(mainTimes);
    double compareMs = MedianOf(compareTimes);
    printf("compare.rounds\t%d\n", rounds);
    printf("compare.window_ms\t%.2f\n", compareMs);
    printf("compare.main_ms\t%.2f\n", mainMs);
    printf("compare.ratio\t%.2f\n", compareMs / mainMs);
    return 0;
}
