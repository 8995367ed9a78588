// The application shell: creation of the main dialog and the message loop.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"

HINSTANCE AppInstance;
HWND MainDialog;
char* StartupPath;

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
