// watch_bench FOLDER [ROUNDS]: one file changed in a watched folder, under
// Wine, in this process as the program runs it (bench/run watch). The list
// window is opened on FOLDER and left to settle; then, ROUNDS times, one
// replay in the middle of the folder is written again with another driver,
// and the program's loop runs until the list shows the new driver in the
// row still selected. Every message of the window's thread in that time is
// timed. Prints "figure<TAB>value" lines:
//   watch.files                 rows in the list
//   watch.rounds                changes timed (in each order)
//   watch.update_ms             the window's thread on the watch's message
//                               (the row put in, the view kept), median, the
//                               list in the scan's order
//   watch.paint_ms              the list painted again after it, median
//   watch.update_sorted_ms      the same, the list sorted by driver (the
//   watch.paint_sorted_ms       row moves)
//   watch.reads_per_change      files the watch read per change, most of any
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "list_watch.h"
#include "resource.h"
#include "viewer.h"

namespace {

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Change {
    double updateMs = 0;  // the list window's private messages
    double paintMs = 0;   // WM_PAINT and the paint forced at the end
    size_t reads = 0;
    bool shown = false;
};

bool SelectedShows(const std::wstring& driver)
{
    int row = ListSelectedRow();
    return row >= 0 && ListCell(row, DriverColumn) == driver;
}

// Runs the loop as RunMessageLoop does, timing each message, until the
// selected row shows driver and nothing waits.
Change RunChange(HACCEL accel, const std::wstring& path, const char* driver)
{
    Change change;
    ReplayFixture f = BelievableFixture();
    f.driver = driver;
    size_t readBefore = ListWatchFilesRead();
    WriteWideReplay(path, f);
    std::wstring wanted = Wide(driver);
    double start = Now();
    while (Now() - start < 20000) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (change.shown)
                break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        bool watch = msg.hwnd == ListWindow && msg.message >= WM_APP;
        double before = Now();
        ProcessLoopMessage(accel, &msg);
        double spent = Now() - before;
        if (watch)
            change.updateMs += spent;
        else if (msg.message == WM_PAINT)
            change.paintMs += spent;
        if (watch && !change.shown)
            change.shown = SelectedShows(wanted);
    }
    double before = Now();
    UpdateWindow(ListWindow);
    UpdateWindow(ListRowsControl());
    change.paintMs += Now() - before;
    change.reads = ListWatchFilesRead() - readBefore;
    return change;
}

// Runs the loop for ms, the watch's first listing included.
void Settle(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Print(const char* name, double value)
{
    printf("%s\t%.3f\n", name, value);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: watch_bench FOLDER [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? atoi(argv[2]) : 11;
    std::wstring folder = Wide(argv[1]);
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    StartViewer();
    PumpMessages();
    OpenListWindow(folder.c_str());
    DWORD start = GetTickCount();
    while (ListScanRunning() && GetTickCount() - start < 600000) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    if (ListScanRunning()) {
        fprintf(stderr, "watch_bench: the scan did not end\n");
        return 1;
    }
    Settle(3000);
    int files = ListRowCount();
    int middle = files / 2;
    std::wstring name = ListCell(middle, FileColumn);
    std::wstring path = folder + L"\\" + name;
    SelectListRow(middle);
    SendMessageW(ListRowsControl(), LVM_ENSUREVISIBLE, middle, FALSE);
    Settle(200);

    size_t reads = 0;
    std::vector<double> updates, paints, sortedUpdates, sortedPaints;
    const char* drivers[] = {"Watch A", "Watch B"};
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            // The selection follows the row through the sort.
            ClickListHeader(DriverColumn);
            ClickListHeader(DriverColumn);  // descending
            Settle(200);
        }
        for (int round = 0; round < rounds; round++) {
            Change change = RunChange(accel, path, drivers[round % 2]);
            if (!change.shown) {
                fprintf(stderr, "watch_bench: the change did not show\n");
                return 1;
            }
            reads = std::max(reads, change.reads);
            (pass == 0 ? updates : sortedUpdates).push_back(change.updateMs);
            (pass == 0 ? paints : sortedPaints).push_back(change.paintMs);
        }
    }
    Print("watch.files", files);
    Print("watch.rounds", rounds);
    Print("watch.update_ms", Median(updates));
    Print("watch.paint_ms", Median(paints));
    Print("watch.update_sorted_ms", Median(sortedUpdates));
    Print("watch.paint_sorted_ms", Median(sortedPaints));
    Print("watch.reads_per_change", static_cast<double>(reads));
    CloseViewer();
    return 0;
}
