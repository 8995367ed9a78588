#include "list_support.h"
#include "test_support.h"

#include <commctrl.h>
#include <string.h>

#include "gui_support.h"
#include "resource.h"
#include "viewer.h"

namespace {

const int TextBufferSize = 1024;

HACCEL Accelerators()
{
    static HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    return accel;
}

void Step(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    ProcessLoopMessage(Accelerators(), &msg);
}

}  // namespace

HWND ListRowsControl()
{
    return ListWindow ? GetDlgItem(ListWindow, IDC_LIST_ROWS) : nullptr;
}

int ListRowCount()
{
    return static_cast<int>(SendMessageW(ListRowsControl(), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring ListCell(int row, int column)
{
    return ListViewCell(ListRowsControl(), row, column);
}

std::vector<std::wstring> ListColumn(int column)
{
    std::vector<std::wstring> cells;
    int count = ListRowCount();
    for (int row = 0; row < count; row++)
        cells.push_back(ListCell(row, column));
    return cells;
}

std::wstring ListStatus()
{
    return ListWindow ? WideWindowText(GetDlgItem(ListWindow, IDC_LIST_STATUS)) : L"<no list>";
}

std::wstring ListColumnTitle(int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(ListRowsControl(), LVM_GETHEADER, 0, 0));
    wchar_t text[TextBufferSize] = L"";
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = TextBufferSize;
    if (!SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item)))
        return L"<no column>";
    return text;
}

int ListSortArrow(int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(ListRowsControl(), LVM_GETHEADER, 0, 0));
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

int ListSelectedRow()
{
    return static_cast<int>(
        SendMessageW(ListRowsControl(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool WaitForListScan()
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 4 * WaitLimitMs) {
        PumpMessages();
        if (!ListScanRunning())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

void ClickListHeader(int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(ListRowsControl(), LVM_GETHEADER, 0, 0));
    RECT rect;
    SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&rect));
    // Scrolled into view first, as a user would, when the columns are
    // wider than the list.
    RECT inList = rect;
    MapWindowPoints(header, ListRowsControl(), reinterpret_cast<POINT*>(&inList), 2);
    RECT client;
    GetClientRect(ListRowsControl(), &client);
    int dx = inList.right > client.right ? inList.right - client.right : inList.left < 0 ? inList.left : 0;
    if (dx != 0) {
        SendMessageW(ListRowsControl(), LVM_SCROLL, dx, 0);
        PumpMessages();
        SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&rect));
    }
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(header, WM_MOUSEMOVE, 0, at);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    PumpMessages();
}

void SelectListRow(int row)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(ListRowsControl(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

void PressKey(HWND window, UINT key, std::vector<UINT> held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof keys);
    for (UINT modifier : held) {
        keys[modifier] |= 0x80;
        if (modifier == VK_CONTROL)
            keys[VK_LCONTROL] |= 0x80;
        if (modifier == VK_SHIFT)
            keys[VK_LSHIFT] |= 0x80;
    }
    SetKeyboardState(keys);
    UINT scan = MapVirtualKeyA(key, 0);
    Step(window, WM_KEYDOWN, key, 1 | (scan << 16));
    Step(window, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000u);
    SetKeyboardState(saved);
    PumpMessages();
}

void TypeFilter(const std::wstring& text)
{
    SetDlgItemTextW(ListWindow, IDC_LIST_FILTER, text.c_str());
    PumpMessages();
}

std::wstring Wide(const std::string& text)
{
    return TestPath(text);
}

bool WriteWideBytes(const std::wstring& path, const std::vector<unsigned char>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                          nullptr) &&
                                written == bytes.size());
    CloseHandle(file);
    return ok;
}

bool WriteWideReplay(const std::wstring& path, const ReplayFixture& fixture)
{
    return WriteWideBytes(path, BuildReplayBytes(fixture));
}

namespace {

// One visible tooltip's text into the string at param.
BOOL CALLBACK ReadTooltip(HWND window, LPARAM param)
{
    wchar_t kind[64] = L"";
    GetClassNameW(window, kind, 64);
    if (lstrcmpiW(kind, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(window))
        return TRUE;
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    if (!SendMessageW(window, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
        return TRUE;
    wchar_t text[1024] = L"";
    tool.lpszText = text;
    SendMessageW(window, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    *reinterpret_cast<std::wstring*>(param) = text;
    return FALSE;
}

}  // namespace

std::wstring ShownTooltipText()
{
    std::wstring text;
    EnumThreadWindows(GetCurrentThreadId(), ReadTooltip, reinterpret_cast<LPARAM>(&text));
    return text;
}

std::wstring TooltipOverCell(HWND list, int row, int column)
{
    RECT cell = {};
    cell.top = column;
    cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    POINT screen = at;
    ClientToScreen(list, &screen);
    // Away first, so that the cell is entered afresh.
    SetCursorPos(0, 0);
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    PumpMessages();
    SetCursorPos(screen.x, screen.y);
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 2000) {
        PumpMessages();
        std::wstring text = ShownTooltipText();
        if (!text.empty())
            return text;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return L"";
}
