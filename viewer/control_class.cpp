// The window classes of the program's own controls (control_class.h).
#include "control_class.h"

// Registers a window class once per flag held by the caller, returning at once when the flag is
// set.
bool RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT style, LPCWSTR cursor, bool& registered)
{
    if (registered)
        return true;
    WNDCLASSEXW type = {};
    type.cbSize = sizeof type;
    type.style = style;
    type.lpfnWndProc = proc;
    type.cbWndExtra = sizeof(LONG_PTR);
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, cursor);
    type.hbrBackground = nullptr;
    type.lpszClassName = name;
    // A failure leaves registered false, so the next call tries again.
    registered = RegisterClassExW(&type) != 0;
    return registered;
}
