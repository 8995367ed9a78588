/* The floor for the window's start-up: a GUI program that shows one empty
 * modeless dialog, captioned "Empty", from a template in memory, and runs a
 * message loop until the dialog is closed. */
#include <windows.h>

static INT_PTR CALLBACK EmptyDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
    /* DLGTEMPLATE, then no menu, the default class and the caption. */
    static DWORD template[16];
    DLGTEMPLATE* dialog = (DLGTEMPLATE*)template;
    dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog->cx = 200;
    dialog->cy = 100;
    WORD* tail = (WORD*)(dialog + 1);
    *tail++ = 0;
    *tail++ = 0;
    const char* caption = "Empty";
    while ((*tail++ = (WORD)*caption++) != 0) {
    }
    HWND window = CreateDialogIndirectParamA(instance, dialog, GetDesktopWindow(), EmptyDlgProc, 0);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
