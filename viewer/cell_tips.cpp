// Tooltips for the cells of a report list that are too narrow for their
// text: the list's mouse moves go to a tooltip of its own, whose one tool
// is the cell under the mouse while that cell is cut (or has a note of the
// list's own). The tooltip is made
// on the first move, so that a window that is never pointed at pays
// nothing for it.
#include "viewer.h"

#include <commctrl.h>

#include <string>

namespace {

const UINT_PTR TipsSubclassId = 1;
const UINT_PTR TipToolId = 1;
const int TipTextSize = 1024;

struct CellTips {
    CellTipNote note = nullptr;
    HWND tooltip = nullptr;
    int row = -1;
    int column = -1;
    std::wstring text;
};

TOOLINFOW ToolOf(HWND list, CellTips& tips)
{
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = list;
    tool.uId = TipToolId;
    tool.lpszText = const_cast<wchar_t*>(tips.text.c_str());
    return tool;
}

void MakeTooltip(HWND list, CellTips& tips)
{
    tips.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr,
                                   AppInstance, nullptr);
    if (!tips.tooltip)
        return;
    TOOLINFOW tool = ToolOf(list, tips);
    SendMessageW(tips.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Wide enough for a long text on a few lines.
    SendMessageW(tips.tooltip, TTM_SETMAXTIPWIDTH, 0, 600);
}

// The cell's rectangle: the label for the first column (its bounds are
// the whole row's), the bounds for the others.
bool CellRect(HWND list, int row, int column, RECT& rect)
{
    rect.top = column;
    rect.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    return SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) != 0;
}

std::wstring CellText(HWND list, int row, int column)
{
    wchar_t text[TipTextSize] = L"";
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = TipTextSize;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The cell under point whose text its width cuts; the tool follows it.
void FollowMouse(HWND list, CellTips& tips, LPARAM where)
{
    LVHITTESTINFO hit = {};
    hit.pt.x = static_cast<short>(LOWORD(where));
    hit.pt.y = static_cast<short>(HIWORD(where));
    int row = static_cast<int>(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    int column = row >= 0 ? hit.iSubItem : -1;
    if (row == tips.row && column == tips.column)
        return;
    tips.row = row;
    tips.column = column;
    SendMessageW(tips.tooltip, TTM_POP, 0, 0);
    RECT rect = {};
    tips.text.clear();
    if (row >= 0 && CellRect(list, row, column, rect)) {
        std::wstring text = CellText(list, row, column);
        int needed = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
        if (!text.empty() && needed + CellTextPadding(list) > rect.right - rect.left)
            tips.text = text;
        std::wstring note = tips.note ? tips.note(list, row, column) : std::wstring();
        if (!note.empty())
            tips.text += (tips.text.empty() ? L"" : L"\n") + note;
    }
    if (tips.text.empty())
        SetRectEmpty(&rect);
    TOOLINFOW tool = ToolOf(list, tips);
    tool.rect = rect;
    SendMessageW(tips.tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tips.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

LRESULT CALLBACK CellTipsProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    CellTips& tips = *reinterpret_cast<CellTips*>(data);
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        if (!tips.tooltip)
            MakeTooltip(list, tips);
        if (tips.tooltip) {
            if (message == WM_MOUSEMOVE)
                FollowMouse(list, tips, lParam);
            MSG msg = {};
            msg.hwnd = list;
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            SendMessageW(tips.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        }
        break;
    }
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
        // The rows move under the mouse: the next move finds its cell anew.
        if (tips.tooltip)
            SendMessageW(tips.tooltip, TTM_POP, 0, 0);
        tips.row = tips.column = -1;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, CellTipsProc, TipsSubclassId);
        if (tips.tooltip)
            DestroyWindow(tips.tooltip);
        delete &tips;
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

int CellTextPadding(HWND list)
{
    // The list draws a cell's text inside a margin on either side of about
    // the width of two edges and a blank.
    (void)list;
    return 4 * GetSystemMetrics(SM_CXEDGE) + 4;
}

void AttachCellTips(HWND list, CellTipNote note)
{
    CellTips* tips = new CellTips;
    tips->note = note;
    if (!SetWindowSubclass(list, CellTipsProc, TipsSubclassId, reinterpret_cast<DWORD_PTR>(tips)))
        delete tips;
}
