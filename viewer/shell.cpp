// The application shell: creation of the main dialog, its dialog procedure
// with the menu commands, and the message loop.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"

HINSTANCE AppInstance;
HWND MainDialog;
char* StartupPath;

namespace {

void OnLoadFile()
{
    const char* path = AskForReplayFile(MainDialog);
    if (path)
        LoadReplayAfresh(path);
}

INT_PTR OnCommand(HWND window, int command)
{
    switch (command) {
    case IDM_ABOUT:
        ShowAboutBox(window);
        return FALSE;
    case IDM_EXIT:
        DestroyWindow(window);
        return TRUE;
    case IDM_LOADFILE:
        OnLoadFile();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR OnClose(HWND window)
{
    DestroyWindow(window);
    return FALSE;
}

INT_PTR OnDestroy()
{
    PostQuitMessage(0);
    return FALSE;
}

INT_PTR OnDrop(HDROP drop)
{
    OnDropFiles(drop);
    return FALSE;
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
    if (StartupPath)
        LoadReplay(StartupPath);
    ShowWindow(MainDialog, SW_SHOW);
    // The template's German menu is replaced, not destroyed.
    SetMenu(MainDialog, LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINMENU)));
    return TRUE;
}

INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnMainDialogInit(window);
    case WM_COMMAND:
        return OnCommand(window, LOWORD(wParam));
    case WM_DROPFILES:
        return OnDrop(reinterpret_cast<HDROP>(wParam));
    case WM_CLOSE:
        return OnClose(window);
    case WM_DESTROY:
        return OnDestroy();
    default:
        return FALSE;
    }
}

void ProcessLoopMessage(HACCEL accel, MSG* msg)
{
    // The accelerators command the main dialog whichever of its controls
    // has the keyboard focus.
    if (TranslateAcceleratorA(MainDialog, accel, msg))
        return;
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

int RunMessageLoop(HACCEL accel)
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        ProcessLoopMessage(accel, &msg);
    return static_cast<int>(msg.wParam);
}
