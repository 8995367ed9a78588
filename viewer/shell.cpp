// The application shell: creation of the main dialog and the message loop.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"

HINSTANCE AppInstance;
HWND MainDialog;
PathChar* StartupPath;

namespace {

HACCEL ListAccelerators()
{
    static HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_LISTACCEL));
    return accel;
}

// The main window's keys beside the table the loop is given, and the
// compare windows' keys: each loaded once for the run.
HACCEL MainAccelerators()
{
    static HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_MAINKEYS));
    return accel;
}

HACCEL CompareAccelerators()
{
    static HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_COMPAREKEYS));
    return accel;
}

HACCEL BoardAccelerators()
{
    static HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_BOARDKEYS));
    return accel;
}

HACCEL FieldsAccelerators()
{
    static HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(IDR_FIELDSKEYS));
    return accel;
}

bool IsListMessage(const MSG* msg)
{
    return ListWindow && msg->hwnd && (msg->hwnd == ListWindow || IsChild(ListWindow, msg->hwnd));
}

bool IsBoardMessage(const MSG* msg)
{
    return BoardWindow && msg->hwnd && (msg->hwnd == BoardWindow || IsChild(BoardWindow, msg->hwnd));
}

// The compare window a message is for, or null.
HWND CompareWindowOf(const MSG* msg)
{
    HWND front = msg->hwnd ? GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
    return front && IsCompareWindow(front) ? front : nullptr;
}

// The field inspector a message is for, or null.
HWND FieldWindowOf(const MSG* msg)
{
    HWND front = msg->hwnd ? GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
    return front && IsFieldWindow(front) ? front : nullptr;
}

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
    // The list window's keys go to it, and its dialog keys (Tab, Enter,
    // Esc) to its controls; a compare window's keys and dialog keys to it,
    // and an inspector's to it.
    HWND compare = nullptr;
    HWND fields = nullptr;
    if (IsListMessage(msg)) {
        if (TranslateAcceleratorW(ListWindow, ListAccelerators(), msg))
            return;
        if (IsDialogMessageW(ListWindow, msg))
            return;
    } else if (IsBoardMessage(msg)) {
        if (TranslateAcceleratorW(BoardWindow, BoardAccelerators(), msg))
            return;
        if (IsDialogMessageW(BoardWindow, msg))
            return;
    } else if ((compare = CompareWindowOf(msg)) != nullptr) {
        if (TranslateAcceleratorW(compare, CompareAccelerators(), msg))
            return;
        if (IsDialogMessageW(compare, msg))
            return;
    } else if ((fields = FieldWindowOf(msg)) != nullptr) {
        if (TranslateAcceleratorW(fields, FieldsAccelerators(), msg))
            return;
        if (IsDialogMessageW(fields, msg))
            return;
    } else {
        // The accelerators command the main dialog whichever of its
        // controls has the keyboard focus: the first table's, then the
        // main window's own.
        if (TranslateAcceleratorW(MainDialog, accel, msg))
            return;
        if (MainDialog && TranslateAcceleratorW(MainDialog, MainAccelerators(), msg))
            return;
    }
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
