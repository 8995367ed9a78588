// The setup history for the README's picture (scripts/screenshot-history):
// writes a season of one driver's runs in one car on one track into FOLDER
// (the brake balance and the downforce tuned in turn, the best time
// falling now and then), dated a few days apart, opens the folder's list,
// then the setup history of its last run, and runs the program's loop
// until the main window closes.
//
//   viewer_history_picture FOLDER
#include <windows.h>

#include <stdio.h>

#include <string>

#include "fixture_writer.h"
#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

namespace {

// Each run: its day, the driver's time in ticks and the setup.
struct Run {
    int day;
    int32_t ticks;
    int16_t brakeBalance;
    int32_t secondGear;  // 16.16
    int32_t downforce;
};

const Run SeasonTable[] = {
    {0, 6120, 55, 0, 0},  {2, 6090, 60, 0, 0},  {3, 6140, 64, 0, 0},  {6, 6050, 60, 0, 2},
    {9, 6070, 60, 0, 4},  {13, 5990, 58, 0, 2}, {16, 6010, 56, 0, 2}, {20, 5960, 58, 0, 3},
    {27, 5985, 58, 0, 6}, {31, 5930, 62, 0, 3}, {38, 5945, 62, 0, 1}, {45, 5905, 60, 0, 3},
};

const int64_t FirstDay = 1772362800;  // 2026-03-01 11:00 UTC

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: viewer_history_picture FOLDER\n", stderr);
        return 2;
    }
    const int count = sizeof SeasonTable / sizeof SeasonTable[0];
    std::string last;
    for (int k = 0; k < count; k++) {
        const Run& run = SeasonTable[k];
        ReplayFixture f = BelievableFixture();
        f.driver = "Anna L.";
        f.car = "Bravo";
        f.brakeBalance = run.brakeBalance;
        f.gears[1] = run.secondGear;
        f.downforceLeft = run.downforce;
        f.downforceRight = run.downforce;
        f.timeTableSelector = 0;
        for (int r = 0; r < 8; r++)
            f.records[r] = FixtureRecord{"", "", 0, 0};
        f.records[0] = FixtureRecord{"Anna L.", "Bravo", run.ticks, run.ticks};
        f.records[1] = FixtureRecord{"Kim", "Alfa", 6200, 6200};
        char name[512];
        snprintf(name, sizeof name, "%s\\season%02d.rpl", argv[1], k + 1);
        if (!WriteReplayFile(name, f)) {
            fprintf(stderr, "viewer_history_picture: cannot write '%s'\n", name);
            return 1;
        }
        if (!SetFileWriteTime(name, FirstDay + run.day * 86400LL + k * 1800LL)) {
            fprintf(stderr, "viewer_history_picture: cannot date '%s'\n", name);
            return 1;
        }
        last = name;
    }
    StartViewer();
    if (!OpenListWindow(AnsiToWide(argv[1]).c_str()))
        return 1;
    while (ListScanRunning())
        PumpMessages();
    HWND window = OpenSetupHistory(AnsiToWide(last.c_str()).c_str());
    if (!window)
        return 1;
    SetWindowPos(window, nullptr, 0, 0, 860, 600, SWP_NOMOVE | SWP_NOZORDER);
    return RunMessageLoop(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL)));
}
