// setup_history_bench FOLDER [ROUNDS]: opening the setup history on a list of
// the replays of FOLDER under Wine, in this process as the program runs it
// (bench/run setup). The list is read first; then, round after round, the
// setup history of another of its rows is opened from the list, shown and
// painted, and closed again; the same with "Any car" and "Any driver" on
// (every replay of the row's track and direction). Prints "figure<TAB>value"
// lines:
//   setup.list_rows      the list's rows
//   setup.open_ms        the window opened on a row, shown and painted (median)
//   setup.open_slowest_ms
//   setup.rows           its rows, on average
//   setup.wide_ms        "Any car" and "Any driver" turned on, painted (median)
//   setup.wide_rows      its rows then, on average
//   setup.rounds
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "bench_clock.h"
#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int RowsOf(HWND window)
{
    return static_cast<int>(SendDlgItemMessageW(window, IDC_HISTORY_ROWS, LVM_GETITEMCOUNT, 0, 0));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs("Usage: setup_history_bench FOLDER [ROUNDS]\n", stderr);
        return 2;
    }
    int rounds = argc > 2 ? atoi(argv[2]) : 21;
    StartViewer();
    if (!OpenListWindow(AnsiToWide(argv[1]).c_str()))
        return 1;
    while (ListScanRunning()) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    PumpMessages();
    int listRows = static_cast<int>(SendDlgItemMessageW(ListWindow, IDC_LIST_ROWS, LVM_GETITEMCOUNT, 0, 0));
    std::vector<double> open;
    std::vector<double> wide;
    double rows = 0;
    double wideRows = 0;
    PathString path;
    PathString current;
    for (int round = 0; round < rounds; round++) {
        // Rows spread over the list.
        if (!ListNeighbour(current.c_str(), round == 0 ? 1 : 997, path) && !ListNeighbour(L"", 1, path))
            return 1;
        current = path;
        double start = Now();
        HWND window = OpenSetupHistory(path.c_str(), ListWindow);
        if (!window)
            return 1;
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        open.push_back(Now() - start);
        rows += RowsOf(window);
        start = Now();
        CheckDlgButton(window, IDC_HISTORY_ANYCAR, BST_CHECKED);
        CheckDlgButton(window, IDC_HISTORY_ANYDRIVER, BST_CHECKED);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        wide.push_back(Now() - start);
        wideRows += RowsOf(window);
        CloseHistoryWindows();
        PumpMessages();
    }
    printf("setup.list_rows\t%d\n", listRows);
    printf("setup.open_ms\t%.2f\n", Median(open));
    printf("setup.open_slowest_ms\t%.2f\n", *std::max_element(open.begin(), open.end()));
    printf("setup.rows\t%.1f\n", rows / rounds);
    printf("setup.wide_ms\t%.2f\n", Median(wide));
    printf("setup.wide_rows\t%.1f\n", wideRows / rounds);
    printf("setup.rounds\t%d\n", rounds);
    CloseViewer();
    return 0;
}
