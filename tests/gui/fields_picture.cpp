// The field inspector for the README's picture (scripts/screenshot-fields):
// opens the main window on SAMPLE and the inspector on it with the third
// record's shown time selected, and runs the program's loop until the main
// window closes.
//
//   viewer_fields_picture SAMPLE.rpl
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>

#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: viewer_fields_picture SAMPLE.rpl\n", stderr);
        return 2;
    }
    StartViewer(argv[1]);
    HWND window = OpenFieldWindow(AnsiToWide(argv[1]).c_str());
    if (!window)
        return 1;
    // The row of the byte at 216 (the third record's time in the second
    // table, the one the sample's selector picks).
    HWND list = GetDlgItem(window, IDC_FIELDS_LIST);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; row++) {
        wchar_t text[64] = L"";
        LVITEMW item = {};
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        if (wcsncmp(text, L"216 ", 4) == 0) {
            LVITEMW state = {};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
            SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
            break;
        }
    }
    SetFocus(list);
    return RunMessageLoop(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL)));
}
