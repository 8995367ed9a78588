// The application shell: creation of the main dialog and the message loop.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"

HINSTANCE AppInstance;
HWND MainDialog;
char* StartupPath;
const char KeysProperty[] = "Tarvik.Keys";

BOOL InitInstance(HINSTANCE instance)
{
    AppInstance = instance;
    InitCommonControls();
    MainDialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), GetDesktopWindow(),
                                    MainDlgProc, 0);
    if (StartupPath)
        LoadReplay(StartupPath);
    ShowWindow(MainDialog, SW_SHOW);
    // The template's German menu is replaced, not destroyed.
    SetMenu(MainDialog, LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINMENU)));
    SetPropA(MainDialog, KeysProperty, LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_MAINKEYS)));
    return TRUE;
}

void ProcessLoopMessage(HACCEL accel, MSG* msg)
{
    // The accelerators command the main dialog whichever of its controls
    // has the keyboard focus.
    if (TranslateAcceleratorA(MainDialog, accel, msg))
        return;
    // Then the keys of the window in front, from its own table; a window
    // other than the main dialog also moves its focus with Tab.
    HWND front = msg->hwnd ? GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
    if (front) {
        HACCEL keys = static_cast<HACCEL>(GetPropA(front, KeysProperty));
        if (keys && TranslateAcceleratorW(front, keys, msg))
            return;
        if (front != MainDialog && IsDialogMessageW(front, msg))
            return;
    }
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
