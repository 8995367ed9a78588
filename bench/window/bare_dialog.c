/* The floor for the window's start-up against the product's own template: a
 * GUI program that registers the common controls and shows Tarvik's main
 * dialog template (with Tarvik's resources and manifest linked in) with a
 * dialog procedure that does nothing, and runs a message loop until the
 * dialog is closed. What Tarvik takes beyond it is its own work: the
 * columns, the sliders' ranges, the load, the fill and the menu. */
#include <windows.h>
#include <commctrl.h>

#include "resource.h"

static INT_PTR CALLBACK BareDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return TRUE;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return message == WM_INITDIALOG;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    (void)show;
    InitCommonControls();
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), GetDesktopWindow(),
                                     BareDlgProc, 0);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
