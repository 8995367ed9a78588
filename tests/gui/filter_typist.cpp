// filter-typist PACE_MS WORD...: types each WORD into the filter box of a
// list window of Tarvik running in another process, as a typist would: the
// box emptied, then one key posted every PACE_MS (0: all at once, as keys
// queued behind a slow one). Waits first until the list window is there
// and its rows have stopped growing. Prints "word<TAB>settle_ms<TAB>rows"
// lines: from the last key posted to the box holding the whole word and
// the list showing the rows that word shows (as read back when the word is
// put in the box at once). For bench/rest.sh, which reads the process's
// time and memory from the system meanwhile.
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <string>

#include "bench_clock.h"
#include "resource.h"

namespace {

LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 60000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring TextOf(HWND control)
{
    wchar_t text[256] = {};
    Ask(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// The list window: the top-level window with a filter box and rows of the
// list's.
BOOL CALLBACK FindList(HWND window, LPARAM found)
{
    if (!GetDlgItem(window, IDC_LIST_FILTER) || !GetDlgItem(window, IDC_LIST_ROWS))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: filter-typist PACE_MS WORD...\n");
        return 2;
    }
    DWORD pace = static_cast<DWORD>(_wtoi(argv[1]));
    HWND list = nullptr;
    for (int k = 0; k < 1200 && !list; k++) {
        EnumWindows(FindList, reinterpret_cast<LPARAM>(&list));
        if (!list)
            Sleep(100);
    }
    if (!list) {
        fprintf(stderr, "filter-typist: no list window\n");
        return 1;
    }
    HWND filter = GetDlgItem(list, IDC_LIST_FILTER);
    HWND rows = GetDlgItem(list, IDC_LIST_ROWS);
    // The rows have stopped growing (the scan has ended).
    LRESULT count = -1;
    for (int still = 0; still < 20;) {
        LRESULT now = Ask(rows, LVM_GETITEMCOUNT);
        still = now == count && now > 0 ? still + 1 : 0;
        count = now;
        Sleep(250);
    }
    for (int k = 2; k < argc; k++) {
        std::wstring word = argv[k];
        Ask(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(word.c_str()));
        LRESULT expected = Ask(rows, LVM_GETITEMCOUNT);
        Ask(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Sleep(500);
        double last = 0;
        for (size_t c = 0; c < word.size(); c++) {
            if (c > 0 && pace)
                Sleep(pace);
            PostMessageW(filter, WM_CHAR, word[c], 1);
            last = Now();
        }
        double settled = 0;
        for (;;) {
            if (TextOf(filter) == word && Ask(rows, LVM_GETITEMCOUNT) == expected) {
                settled = Now();
                break;
            }
            Sleep(1);
        }
        printf("%ls\t%.1f\t%ld\n", word.c_str(), settled - last, static_cast<long>(expected));
        fflush(stdout);
        Ask(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Sleep(500);
    }
    return 0;
}
