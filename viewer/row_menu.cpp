// The lists' context menu (Open, Compare, Copy, Fields), for the right button,
// Shift+F10 and the menu key alike.
#include "viewer.h"

#include <commctrl.h>

#include "resource.h"

void ShowRowMenu(HWND window, HWND list, LPARAM where, int menuId)
{
    POINT point = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == static_cast<LPARAM>(-1)) {
        // From the keyboard: under the focused row, or at the list's corner.
        RECT rect = {};
        rect.left = LVIR_BOUNDS;
        int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (row < 0 || !SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)))
            SetRect(&rect, 0, 0, 0, 0);
        point.x = rect.left;
        point.y = rect.bottom;
        ClientToScreen(list, &point);
    }
    HMENU menu = LoadMenuA(AppInstance, MAKEINTRESOURCEA(menuId ? menuId : IDR_ROWPOPUP));
    if (!menu)
        return;
    // The command comes to window as WM_COMMAND, as from its keys.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
    DestroyMenu(menu);
}
