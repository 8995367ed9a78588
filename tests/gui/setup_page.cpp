// setup-page CAPTION TEXT [BUTTON] [SECONDS]: waits for a visible top-level
// window whose caption is exactly CAPTION and which shows a control whose
// text is exactly TEXT (30 s at most by default), prints the caption in
// brackets and then the text of every visible control in it, a line each
// (line ends inside a text as "\n"; UTF-8), then presses the window's
// visible, enabled button whose text is exactly BUTTON ("&Next >"). For the
// pages of the setup and the uninstaller (scripts/checks/installer.sh),
// which another process owns: the texts are read with WM_GETTEXT, the
// button is pressed by the WM_COMMAND that its parent gets from a click.
//
// Exit status: 0 the page was found (and its button pressed); 1 no such
// page in time (the visible windows' captions and texts are listed on
// stderr); 4 the page has no such button; 2 bad usage.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "wide_text.h"

namespace {

struct Control {
    HWND window;
    std::wstring text;
    bool button;
};

// A window's text by WM_GETTEXT, which is carried across processes: for
// another process's control GetWindowTextW gives only its caption, not the
// text an edit control holds.
std::wstring Text(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             2000, &got))
        return L"";
    text.resize(got < length ? got : length);
    return text;
}

bool IsButton(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return _wcsicmp(name, L"Button") == 0;
}

// A static control that shows a picture, whose "text" is no text.
bool IsPicture(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    LONG type = GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK;
    return _wcsicmp(name, L"Static") == 0 && (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE);
}

BOOL CALLBACK AddControl(HWND window, LPARAM param)
{
    std::vector<Control>* controls = reinterpret_cast<std::vector<Control>*>(param);
    if (IsWindowVisible(window))
        controls->push_back(Control{window, IsPicture(window) ? L"" : Text(window), IsButton(window)});
    return TRUE;
}

// Every visible control of a window, its pages' controls included, in the
// order of the window tree.
std::vector<Control> Controls(HWND window)
{
    std::vector<Control> controls;
    EnumChildWindows(window, AddControl, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

struct Search {
    const wchar_t* caption;
    const wchar_t* text;
    HWND found;
    std::vector<HWND> seen;
};

BOOL CALLBACK Match(HWND window, LPARAM param)
{
    Search* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    search->seen.push_back(window);
    if (Text(window) != search->caption)
        return TRUE;
    for (const Control& control : Controls(window)) {
        if (control.text == search->text) {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

// A text on one line: CR LF, CR and LF as "\n".
std::string Line(const std::wstring& text)
{
    std::wstring line;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            line += L"\\n";
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                i++;
        } else {
            line += text[i];
        }
    }
    return WideToUtf8(line);
}

void PrintWindow(FILE* out, HWND window)
{
    fprintf(out, "[%s]\n", WideToUtf8(Text(window)).c_str());
    for (const Control& control : Controls(window)) {
        if (!control.text.empty())
            fprintf(out, "%s\n", Line(control.text).c_str());
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || argc > 5) {
        fputs("Usage: setup-page CAPTION TEXT [BUTTON] [SECONDS]\n", stderr);
        return 2;
    }
    const wchar_t* button = argc >= 4 && argv[3][0] ? argv[3] : nullptr;
    DWORD limitMs = argc == 5 ? static_cast<DWORD>(wcstoul(argv[4], nullptr, 10)) * 1000 : 30000;

    Search search = {argv[1], argv[2], nullptr, {}};
    DWORD start = GetTickCount();
    for (;;) {
        search.seen.clear();
        EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            break;
        if (GetTickCount() - start > limitMs) {
            fprintf(stderr, "setup-page: no window \"%s\" showing \"%s\"; visible:\n", WideToUtf8(argv[1]).c_str(),
                    WideToUtf8(argv[2]).c_str());
            for (HWND window : search.seen)
                PrintWindow(stderr, window);
            return 1;
        }
        Sleep(50);
    }

    PrintWindow(stdout, search.found);
    fflush(stdout);
    if (!button)
        return 0;
    for (const Control& control : Controls(search.found)) {
        if (control.button && control.text == button && IsWindowEnabled(control.window)) {
            int id = GetDlgCtrlID(control.window);
            PostMessageW(GetParent(control.window), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(control.window));
            return 0;
        }
    }
    fprintf(stderr, "setup-page: \"%s\" has no enabled button \"%s\"\n", WideToUtf8(argv[1]).c_str(),
            WideToUtf8(button).c_str());
    return 4;
}
