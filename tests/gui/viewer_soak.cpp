// The viewer over many loads: creates the main dialog in this process as
// tarvik.exe does, loads COUNT files in a row as "Load file" loads them and
// prints what the process holds before the first load and after 100, 500
// and COUNT loads (scripts/checks/viewer_soak.sh runs it under Wine).
//
//   viewer_soak [COUNT]      COUNT 1000 unless given
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "gui_support.h"
#include "repeated_use.h"
#include "replay_summary.h"
#include "temp_dir.h"

namespace {

const int DefaultCount = 1000;
const int CheckpointTable[] = {100, 500};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? atoi(argv[1]) : DefaultCount;
    if (count <= 0) {
        fprintf(stderr, "usage: viewer_soak [COUNT]\n");
        return 2;
    }
    TempDir dir;
    std::vector<std::string> files = WriteRunFiles(dir.path(), count);
    // The gear pass's line for every hostile file would drown the figures.
    freopen("NUL", "w", stderr);

    StartViewer();
    PumpMessages();
    printf("tarvik main dialog in-process, %d files loaded as Load file loads them\n", count);
    PrintFiguresHeading(stdout);
    PrintFigures(stdout, 0, MeasureProcess(), -1);

    std::vector<int> checkpoints;
    for (int at : CheckpointTable) {
        if (at < count)
            checkpoints.push_back(at);
    }
    checkpoints.push_back(count);
    int loaded = 0;
    ProcessFigures first = {};
    ProcessFigures last = {};
    for (int at : checkpoints) {
        // Time per load over the loads since the last checkpoint.
        const int from = loaded;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (; loaded < at; loaded++)
            LoadAsLoadFile(files[loaded]);
        QueryPerformanceCounter(&end);
        last = MeasureProcess();
        if (from == 0)
            first = last;
        PrintFigures(stdout, loaded, last, Milliseconds(start, end) / (at - from));
    }
    printf("from %d to %d loads: handles %+ld, GDI objects %+ld, USER objects %+ld, file descriptors %+ld, "
           "resident set %+ld KiB; peak resident set %ld KiB\n",
           checkpoints.front(), count, last.kernelHandles - first.kernelHandles,
           last.gdiObjects - first.gdiObjects, last.userObjects - first.userObjects,
           last.unixFds - first.unixFds, last.rssKiB - first.rssKiB, ProcStatusKiB("VmHWM"));
    CloseViewer();
    return 0;
}
