// The compare window of eight replays for the README's picture
// (scripts/screenshot-compare-many): writes an evening's eight replays of
// one track into FOLDER (the brake balance, the fourth gear and the ride
// height tuned in turn, one lap more in the fifth), opens a compare window
// of them marked against the majority, and runs the program's loop until
// the main window closes.
//
//   viewer_compare_many_picture FOLDER
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

namespace {

// Each replay's tuning: brake balance, fourth gear (16.16), ride height.
struct Setup {
    int16_t brakeBalance;
    int32_t fourthGear;
    int16_t rideHeight;
};

const Setup EveningTable[8] = {
    {50, 0, 0},        {62, 0, 0},        {62, 9830, 0},     {62, 9830, 8000},
    {62, 9830, 0},     {56, 9830, 0},     {62, 9830, 0},     {62, 9830, 0},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: viewer_compare_many_picture FOLDER\n", stderr);
        return 2;
    }
    std::vector<PathString> paths;
    for (int k = 0; k < 8; k++) {
        ReplayFixture f = BelievableFixture();
        f.brakeBalance = EveningTable[k].brakeBalance;
        f.gears[3] = EveningTable[k].fourthGear;
        f.rideHeight = EveningTable[k].rideHeight;
        if (k == 4)
            f.laps = 4;
        char name[64];
        snprintf(name, sizeof name, "%s\\evening%d.rpl", argv[1], k + 1);
        if (!WriteReplayFile(name, f)) {
            fprintf(stderr, "viewer_compare_many_picture: cannot write '%s'\n", name);
            return 1;
        }
        paths.push_back(AnsiToWide(name));
    }
    StartViewer();
    HWND window = OpenManyCompareWindow(paths);
    if (!window)
        return 1;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_MARK_MAJORITY, 0), 0);
    SetWindowPos(window, nullptr, 0, 0, 1000, 560, SWP_NOMOVE | SWP_NOZORDER);
    return RunMessageLoop(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL)));
}
