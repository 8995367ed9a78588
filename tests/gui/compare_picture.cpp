// The compare window for the README's picture (scripts/screenshot-compare):
// writes SECOND as the sample replay with its brake balance and fourth gear
// moved, opens the main window on SAMPLE and a compare window of the two,
// and runs the program's loop until the main window closes.
//
//   viewer_compare_picture SAMPLE.rpl SECOND.rpl
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "fixture_writer.h"
#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fputs("Usage: viewer_compare_picture SAMPLE.rpl SECOND.rpl\n", stderr);
        return 2;
    }
    ReplayFixture second = BelievableFixture();
    second.brakeBalance = 62;
    second.gears[3] = 9830;
    if (!WriteReplayFile(argv[2], second)) {
        fprintf(stderr, "viewer_compare_picture: cannot write '%s'\n", argv[2]);
        return 1;
    }
    StartViewer(argv[1]);
    if (!OpenCompareWindow(AnsiToWide(argv[1]).c_str(), AnsiToWide(argv[2]).c_str()))
        return 1;
    return RunMessageLoop(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL)));
}
