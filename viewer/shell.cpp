// The application shell: creation of the main dialog and the message loop.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"
#include "tool_window.h"

HINSTANCE AppInstance;
HWND MainDialog;
PathChar* StartupPath;

namespace {

// The window of each kind a message is for, or null.
HWND ListWindowOf(const MSG* msg)
{
    return ListWindow && msg->hwnd && (msg->hwnd == ListWindow || IsChild(ListWindow, msg->hwnd)) ? ListWindow
                                                                                                   : nullptr;
}

HWND BoardWindowOf(const MSG* msg)
{
    return BoardWindow && msg->hwnd && (msg->hwnd == BoardWindow || IsChild(BoardWindow, msg->hwnd)) ? BoardWindow
                                                                                                     : nullptr;
}

// The top-level window of msg when it is one of those that is tells,
// else null.
HWND FrontWindowOf(const MSG* msg, bool (*is)(HWND))
{
    HWND front = msg->hwnd ? GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
    return front && is(front) ? front : nullptr;
}

HWND CompareWindowOf(const MSG* msg)
{
    return FrontWindowOf(msg, IsCompareWindow);
}

HWND ManyCompareWindowOf(const MSG* msg)
{
    return FrontWindowOf(msg, IsManyCompareWindow);
}

HWND FieldWindowOf(const MSG* msg)
{
    return FrontWindowOf(msg, IsFieldWindow);
}

HWND HistoryWindowOf(const MSG* msg)
{
    return FrontWindowOf(msg, IsHistoryWindow);
}

// Each tool window's keys: the window a message is for, and its table.
struct KeyRoute {
    HWND (*windowOf)(const MSG*);
    int keys;
};

// Shift+F10 or the menu key in a tool window's list: its context menu, as
// from the keyboard (WM_CONTEXTMENU at -1), to the window that owns it,
// when the key goes down; its release is taken too, so that the system
// does not show the menu a second time.
bool ShowsContextMenu(HWND window, const MSG* msg)
{
    const bool down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    if (!down && msg->message != WM_KEYUP && msg->message != WM_SYSKEYUP)
        return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (msg->wParam != VK_APPS && !(msg->wParam == VK_F10 && shift))
        return false;
    wchar_t name[32] = L"";
    GetClassNameW(msg->hwnd, name, 32);
    if (lstrcmpiW(name, WC_LISTVIEWW) != 0)
        return false;
    if (down)
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(msg->hwnd), static_cast<LPARAM>(-1));
    return true;
}

const KeyRoute KeyRouteTable[] = {
    {ListWindowOf, IDR_LISTACCEL},
    {BoardWindowOf, IDR_BOARDKEYS},
    {CompareWindowOf, IDR_COMPAREKEYS},
    {ManyCompareWindowOf, IDR_COMPAREMANYKEYS},
    {FieldWindowOf, IDR_FIELDSKEYS},
    {HistoryWindowOf, IDR_HISTORYKEYS},
};

}  // namespace

BOOL InitInstance(HINSTANCE instance)
{
    AppInstance = instance;
    InitCommonControls();
    MainDialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), GetDesktopWindow(),
                                    MainDlgProc, 0);
    if (!MainDialog)
        return FALSE;
    bool folder = StartupPath && OpensAsList(StartupPath);
    if (StartupPath && !folder)
        LoadReplayPath(StartupPath);
    ShowWindow(MainDialog, SW_SHOW);
    // The template's German menu is replaced, not destroyed.
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINMENU));
    SetMenu(MainDialog, menu);
    FillReplayTextsMenuOf(menu);
    // A folder opens as a list, in front of the empty main window.
    if (folder)
        OpenListWindow(StartupPath);
    return TRUE;
}

void ProcessLoopMessage(HACCEL accel, MSG* msg)
{
    // A tool window's keys go to it, and its dialog keys (Tab, Enter, Esc)
    // to its controls.
    for (const KeyRoute& route : KeyRouteTable) {
        HWND window = route.windowOf(msg);
        if (!window)
            continue;
        if (TranslateAcceleratorW(window, ToolAccelerators(route.keys), msg))
            return;
        if (ShowsContextMenu(window, msg))
            return;
        if (IsDialogMessageW(window, msg))
            return;
        TranslateMessage(msg);
        DispatchMessageW(msg);
        return;
    }
    // The accelerators command the main dialog whichever of its controls
    // has the keyboard focus: the first table's, then the main window's
    // own.
    if (TranslateAcceleratorW(MainDialog, accel, msg))
        return;
    if (MainDialog && TranslateAcceleratorW(MainDialog, ToolAccelerators(IDR_MAINKEYS), msg))
        return;
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

// The loop takes messages in UTF-16: a character typed into the list's or
// a compare window's boxes arrives whole whatever the code page (taken in
// the code page, a letter outside it became "?"); the main dialog, an
// ANSI window, still gets its characters in the code page from the system.
int RunMessageLoop(HACCEL accel)
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        ProcessLoopMessage(accel, &msg);
    return static_cast<int>(msg.wParam);
}
