// The board of best times for the README's picture (scripts/screenshot-board):
// opens the list window on FOLDER, waits for its scan, opens the board with
// its largest board chosen and its first entry selected, and runs the program's loop until the main
// window closes.
//
//   viewer_board_picture FOLDER
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: viewer_board_picture FOLDER\n", stderr);
        return 2;
    }
    StartViewer();
    if (!OpenListWindow(AnsiToWide(argv[1]).c_str()))
        return 1;
    RunUntil([] { return !ListScanRunning(); }, 30000);
    HWND board = OpenBoardWindow();
    if (!board)
        return 1;
    // The board of the most replays.
    HWND chooser = GetDlgItem(board, IDC_BOARD_CHOOSER);
    int boards = static_cast<int>(SendMessageW(chooser, CB_GETCOUNT, 0, 0));
    int best = 0;
    int most = -1;
    for (int k = 0; k < boards; k++) {
        wchar_t text[256] = L"";
        if (SendMessageW(chooser, CB_GETLBTEXTLEN, k, 0) < 255)
            SendMessageW(chooser, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text));
        const wchar_t* count = wcsrchr(text, L'(');
        int replays = count ? _wtoi(count + 1) : 0;
        if (replays > most) {
            most = replays;
            best = k;
        }
    }
    SendMessageW(chooser, CB_SETCURSEL, best, 0);
    SendMessageW(board, WM_COMMAND, MAKEWPARAM(IDC_BOARD_CHOOSER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(chooser));
    HWND list = GetDlgItem(board, IDC_BOARD_ROWS);
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    return RunMessageLoop(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL)));
}
