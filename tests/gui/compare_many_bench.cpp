// Opening a compare window of 64 replays against opening a compare window
// of two, in this process as tarvik.exe does both, the main window already
// open (as when files are dropped on it): each window read from its files,
// filled, shown and painted. The 64 replays
// differ from one another in a few fields each, as an evening's tuning
// does, so that the window draws marks in every column. Rounds alternate
// which goes first; prints the medians and their ratio as
// "figure<TAB>value" lines (bench/run many).
//
//   viewer_compare_many_bench [ROUNDS]      ROUNDS 31 unless given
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

void Fail(const char* what)
{
    fprintf(stderr, "viewer_compare_many_bench: no compare window of %s\n", what);
    exit(1);
}

double OpenTwo(const std::vector<std::wstring>& paths)
{
    StartViewer(nullptr);
    PumpMessages();
    double start = Now();
    HWND window = OpenCompareWindow(paths[0].c_str(), paths[1].c_str());
    if (!window)
        Fail("two");
    PaintAll(window);
    double took = Now() - start;
    PumpMessages();
    CloseCompareWindows();
    CloseViewer();
    return took;
}

double OpenMany(const std::vector<std::wstring>& paths)
{
    StartViewer(nullptr);
    PumpMessages();
    double start = Now();
    HWND window = OpenManyCompareWindow(paths);
    if (!window)
        Fail("many");
    PaintAll(window);
    double took = Now() - start;
    PumpMessages();
    CloseManyCompareWindows();
    CloseViewer();
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : DefaultRounds;
    if (rounds <= 0) {
        fprintf(stderr, "usage: viewer_compare_many_bench [ROUNDS]\n");
        return 2;
    }
    TempDir dir;
    std::vector<std::wstring> paths;
    for (int k = 0; k < static_cast<int>(MaxCompareColumns); k++) {
        ReplayFixture f = BelievableFixture();
        f.brakeBalance = static_cast<int16_t>(40 + k % 7);
        f.rideHeight = static_cast<int16_t>(k % 3);
        f.gears[k % 6] += 655 * (k % 5);
        f.records[k % 8].firstTicks += 10 * k;
        char name[32];
        snprintf(name, sizeof name, "evening%02d.rpl", k + 1);
        std::string path = dir.File(name);
        if (!WriteReplayFile(path, f)) {
            fprintf(stderr, "viewer_compare_many_bench: cannot write the replays\n");
            return 1;
        }
        paths.push_back(AnsiToWide(path.c_str()));
    }
    // Each once first: classes registered, DLLs and fonts loaded.
    OpenTwo(paths);
    OpenMany(paths);
    std::vector<double> twoTimes, manyTimes;
    for (int round = 0; round < rounds; round++) {
        if (round % 2) {
            twoTimes.push_back(OpenTwo(paths));
            manyTimes.push_back(OpenMany(paths));
        } else {
            manyTimes.push_back(OpenMany(paths));
            twoTimes.push_back(OpenTwo(paths));
        }
    }
    double twoMs = MedianOf(twoTimes);
    double manyMs = MedianOf(manyTimes);
    printf("many.rounds\t%d\n", rounds);
    printf("many.columns\t%d\n", static_cast<int>(paths.size()));
    printf("many.window_ms\t%.2f\n", manyMs);
    printf("many.two_ms\t%.2f\n", twoMs);
    printf("many.ratio\t%.2f\n", manyMs / twoMs);
    return 0;
}
