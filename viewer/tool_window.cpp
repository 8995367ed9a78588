// What the tool windows share (tool_window.h).
#include "tool_window.h"

#include <commctrl.h>

#include <algorithm>
#include <map>

#include "list_rows.h"
#include "resource.h"
#include "viewer.h"

namespace {

// Keeps the per-window state of the tool dialogs and gives them common behaviour: creation,
// placing, closing, column widths, selection, fonts and filter box. A state pointer enters through
// dialog creation, is stored as a window property named by its ToolKind at WM_INITDIALOG, and is
// found again through that property. OnToolMessage takes the messages the dialogs have in common,
// and EndToolState removes the property and deletes the state. Windows of a kind are found by
// enumerating the thread's windows for the property, so no separate list has to be kept in step.
// The column helpers measure text in the list's own font.
struct PropertySearch {
    const wchar_t* property;
    std::vector<HWND>* found;
};

BOOL CALLBACK CollectWithProperty(HWND window, LPARAM param)
{
    PropertySearch* search = reinterpret_cast<PropertySearch*>(param);
    // A property holding null counts as absent, so a window given no state is not collected.
    if (GetPropW(window, search->property))
        search->found->push_back(window);
    return TRUE;
}

// The tool windows of this thread: every visible top-level window but the
// main one.
BOOL CALLBACK CollectShown(HWND window, LPARAM param)
{
    if (window != MainDialog && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Compares exact corners only, so a window one pixel off does not count as taken. The window being
// placed is left out, or its own present position could block it.
bool TopLeftTaken(HWND window, int x, int y)
{
    std::vector<HWND> shown;
    EnumThreadWindows(GetCurrentThreadId(), CollectShown, reinterpret_cast<LPARAM>(&shown));
    for (HWND other : shown) {
        RECT rect;
        if (other != window && GetWindowRect(other, &rect) && rect.left == x && rect.top == y)
            return true;
    }
    return false;
}

// The width of text in window's font.
int TextWidth(HWND window, const wchar_t* text, int length)
{
    // A fresh device context carries the system font, so the control's font is selected before
    // measuring and the old one put back before the release.
    HDC dc = GetDC(window);
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return size.cx;
}

// At most about this many rows are measured when columns are fitted.
const int MeasuredRows = 4096;

}  // namespace

// Null both for a null window and for one without this kind's property, so a caller can pass any
// handle and test the result.
void* ToolStateOf(HWND window, const ToolKind& kind)
{
    return window ? GetPropW(window, kind.name) : nullptr;
}

bool IsWindowOfKind(HWND window, const ToolKind& kind)
{
    return ToolStateOf(window, kind) != nullptr;
}

std::vector<HWND> WindowsOfKind(const ToolKind& kind)
{
    std::vector<HWND> windows;
    PropertySearch search = {kind.name, &windows};
    EnumThreadWindows(GetCurrentThreadId(), CollectWithProperty, reinterpret_cast<LPARAM>(&search));
    return windows;
}

// Works through a list gathered beforehand, so no window is destroyed while the enumeration is
// still running.
void DestroyWindowsOfKind(const ToolKind& kind)
{
    for (HWND window : WindowsOfKind(kind))
        DestroyWindow(window);
}

void BringToFront(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    BringWindowToTop(window);
}

// Cascades the window from the opener's top-left corner and takes the first corner no visible tool
// window holds. Without an opener, or when either rectangle can't be read, the window stays where
// it is.
void PlaceBesideOpener(HWND window, HWND opener)
{
    RECT beside = {}, rect = {};
    if (!opener || !GetWindowRect(opener, &beside) || !GetWindowRect(window, &rect))
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(opener, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    // The furthest left and top at which the window still fits. A window larger than the work area
    // gets the work area's own edge, so its title bar stays reachable.
    const int right = std::max(static_cast<int>(work.left), static_cast<int>(work.right) - width);
    const int bottom = std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height);
    // Steps from the opener, held inside the work area at its right and
    // bottom; once both are held, on from the work area's top-left corner.
    int originX = beside.left, originY = beside.top;
    int x = originX, y = originY;
    int k = 1;
    // With a step of 30, an opener at 100,100 gives 130,130, then 160,160 and so on. The 256 tries
    // bound the search; if all are taken, the last place tried is used.
    for (int tries = 0; tries < 256; tries++, k++) {
        int nextX = std::max(static_cast<int>(work.left), std::min(originX + k * step, right));
        int nextY = std::max(static_cast<int>(work.top), std::min(originY + k * step, bottom));
        // The same place twice means that both coordinates are held at their limits. The origin
        // then goes one step outside the work area and k to 0; the loop's k++ makes it 1, so the
        // next try is exactly the top-left corner.
        if (tries > 0 && nextX == x && nextY == y) {
            originX = work.left - step;
            originY = work.top - step;
            k = 0;
            continue;
        }
        x = nextX;
        y = nextY;
        if (!TopLeftTaken(window, x, y))
            break;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes ownership of state: the window has it once made, and it is deleted here if creation fails,
// so the caller must not delete it after a null return. The window is placed but not shown, which
// lets CreateToolDialog show it already in position.
HWND MakeToolDialog(const ToolKind& kind, int templateId, DLGPROC proc, void* state, HWND opener)
{
    HWND window = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(templateId), nullptr, proc,
                                     reinterpret_cast<LPARAM>(state));
    if (!window) {
        // No window took the state (the windows' own procedures never end
        // theirs while it is made).
        if (state)
            kind.deleteState(state);
        return nullptr;
    }
    PlaceBesideOpener(window, opener);
    return window;
}

HWND CreateToolDialog(const ToolKind& kind, int templateId, DLGPROC proc, void* state, HWND opener)
{
    HWND window = MakeToolDialog(kind, templateId, proc, state, opener);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return window;
}

// True means the message is dealt with and result holds the dialog procedure's answer; on false,
// result is untouched and the caller goes on with its own handling.
bool OnToolMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const ToolKind& kind, INT_PTR& result)
{
    switch (message) {
    case WM_INITDIALOG:
        // The window's own procedure takes it from here, with its state.
        SetPropW(window, kind.name, reinterpret_cast<HANDLE>(lParam));
        // For a kind with a single window, only points to the variable that holds its handle;
        // EndToolState clears it again.
        if (kind.only)
            *kind.only = window;
        return false;
    case WM_GETMINMAXINFO:
        result = SetMinimumSize(window, reinterpret_cast<MINMAXINFO*>(lParam), kind.minimumWidth, kind.minimumHeight);
        return true;
    case WM_INITMENUPOPUP:
        result = OnToolMenuPopup(reinterpret_cast<HMENU>(wParam));
        return true;
    case WM_CONTEXTMENU: {
        HWND list = GetDlgItem(window, kind.listId);
        // A right click on another control is left to the caller. lParam goes on unchanged, as it
        // holds either the screen position or -1 when the menu was asked for by keyboard.
        if (reinterpret_cast<HWND>(wParam) != list)
            return false;
        ShowRowMenu(window, list, lParam, kind.popupMenu);
        result = TRUE;
        return true;
    }
    case WM_COMMAND:
        // Close (Ctrl+W) and View > Replay texts.
        if (LOWORD(wParam) == IDM_CLOSEWINDOW)
            DestroyWindow(window);
        else if (!OnReplayTextsCommand(LOWORD(wParam)))
            return false;
        result = TRUE;
        return true;
    case WM_CLOSE:
        DestroyWindow(window);
        result = TRUE;
        return true;
    default:
        return false;
    }
}

// The property is removed before the state is deleted, so a lookup during the deletion finds
// nothing, and a second call has nothing left to delete.
void EndToolState(HWND window, const ToolKind& kind)
{
    void* state = RemovePropW(window, kind.name);
    if (state)
        kind.deleteState(state);
    // Cleared only if it still names this window, so the handle of another one stored since is
    // kept.
    if (kind.only && *kind.only == window)
        *kind.only = nullptr;
}

// A dialog procedure's return value mostly says just whether the message was handled; the answer
// itself, as for a WM_NOTIFY, has to be stored in DWLP_MSGRESULT.
INT_PTR DialogAnswer(HWND window, LRESULT result)
{
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

// The window must be a dialog, since MapDialogRect scales by the dialog's font. With a horizontal
// base unit of 8 pixels, 50 units give 50 * 8 / 4 = 100 pixels.
int DialogUnitsX(HWND window, int units)
{
    RECT rect = {0, 0, units, 0};
    MapDialogRect(window, &rect);
    return rect.right;
}

int DialogUnitsY(HWND window, int units)
{
    RECT rect = {0, 0, 0, units};
    MapDialogRect(window, &rect);
    return rect.bottom;
}

INT_PTR SetMinimumSize(HWND window, MINMAXINFO* info, int width, int height)
{
    info->ptMinTrackSize.x = DialogUnitsX(window, width);
    info->ptMinTrackSize.y = DialogUnitsY(window, height);
    return TRUE;
}

// The table's columns go in from index first: with first 2 and count 3 they become columns 2, 3
// and 4. window is the dialog, needed to turn the table's widths from dialog units into pixels.
void InsertColumns(HWND window, HWND list, const ToolColumn* table, int count, int first)
{
    for (int k = 0; k < count; k++) {
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.fmt = table[k].right ? LVCFMT_RIGHT : LVCFMT_LEFT;
        lvc.cx = DialogUnitsX(window, table[k].width);
        lvc.pszText = const_cast<wchar_t*>(table[k].title);
        lvc.iSubItem = first + k;
        SendMessageW(list, LVM_INSERTCOLUMNW, first + k, reinterpret_cast<LPARAM>(&lvc));
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

// The header control is asked because a list view has no message for its column count; a list
// without a header counts as 0.
int ColumnCountOf(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

namespace {

// A cell's text as measured: each digit as the widest.
std::wstring WithWidestDigits(const std::wstring& text, wchar_t widest)
{
    // Where 8 is the widest digit, "1:11" is measured as "8:88", so a column fits whatever digits
    // its cells later show.
    std::wstring measured = text;
    for (wchar_t& c : measured)
        if (c >= L'0' && c <= L'9')
            c = widest;
    return measured;
}

wchar_t WidestDigitIn(HDC dc)
{
    wchar_t widest = L'0';
    int most = 0;
    for (wchar_t digit = L'0'; digit <= L'9'; digit++) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, &digit, 1, &size);
        // On a tie the lower digit stays, which changes nothing since the widths are equal.
        if (size.cx > most) {
            most = size.cx;
            widest = digit;
        }
    }
    return widest;
}

}  // namespace

wchar_t WidestDigit(HWND list)
{
    HDC dc = GetDC(list);
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    wchar_t widest = WidestDigitIn(dc);
    SelectObject(dc, before);
    ReleaseDC(list, dc);
    return widest;
}

// An empty text needs no width at all, not even the padding. widest should come from WidestDigit
// for the same list, so that the digit suits the font.
int CellWidthFor(HWND list, const std::wstring& text, wchar_t widest)
{
    if (text.empty())
        return 0;
    std::wstring measured = WithWidestDigits(text, widest);
    return TextWidth(list, measured.c_str(), static_cast<int>(measured.size())) + CellTextPadding(list);
}

int TitleWidthFor(HWND list, const wchar_t* title, bool sortable)
{
    // The header lays out a title with a margin of three edges on either
    // side, and the sort arrow at 4/13 of its height, twice, with margins
    // of its own.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT rect = {};
    GetWindowRect(header, &rect);
    int height = rect.bottom - rect.top;
    if (height <= 0)
        height = GetSystemMetrics(SM_CYMENU);
    // With edges of 2 pixels and a header 26 high, the margin is 6 and the arrow takes 2 * 8 - 1 +
    // 12 = 27, so a sortable title needs its text width plus 12 + 27 + 2 = 41.
    const int margin = 3 * GetSystemMetrics(SM_CXEDGE);
    const int arrow = sortable ? 2 * MulDiv(height, 4, 13) - 1 + 2 * margin : 0;
    return TextWidth(header, title, static_cast<int>(wcslen(title))) + 2 * margin + arrow +
           GetSystemMetrics(SM_CXEDGE);
}

// Sets each column to its widest measured cell, within limits, but leaves alone those the user has
// resized. fitted carries the widths set last time from call to call, 0 standing for a column not
// fitted yet, so the caller must keep it along with the list.
void FitColumnsToCells(HWND list, const ToolColumn* table, int count, int rows,
                       const std::function<std::wstring(int, int)>& cell, std::vector<int>& fitted, HFONT bold,
                       const std::function<bool(int, int)>& inBold)
{
    fitted.resize(static_cast<size_t>(count), 0);
    RECT client = {};
    GetClientRect(list, &client);
    const int room = std::max(0, static_cast<int>(client.right) - GetSystemMetrics(SM_CXVSCROLL));
    const int padding = CellTextPadding(list);
    // One device context for every text measured.
    HDC dc = GetDC(list);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(dc, font);
    const wchar_t widest = WidestDigitIn(dc);
    wchar_t widestBold = widest;
    // Bold is measured only when both the font and the test for bold cells are given. Its widest
    // digit is found separately, since it may differ from the plain font's.
    if (bold && inBold) {
        SelectObject(dc, bold);
        widestBold = WidestDigitIn(dc);
        SelectObject(dc, font);
    }
    std::vector<int> widths(static_cast<size_t>(count), 0);
    // Expects the plain font selected and leaves it so; a bold cell switches only for its own
    // measurement.
    auto measure = [&](int row, int column) {
        std::wstring text = cell(row, column);
        if (text.empty())
            return;
        const bool inBoldFont = bold && inBold && inBold(row, column);
        text = WithWidestDigits(text, inBoldFont ? widestBold : widest);
        if (inBoldFont)
            SelectObject(dc, bold);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (inBoldFont)
            SelectObject(dc, font);
        widths[column] = std::max(widths[column], static_cast<int>(size.cx) + padding);
    };
    // Of many rows an even spread is measured, and the last (a number
    // column's widest).
    const int step = rows > MeasuredRows ? rows / MeasuredRows : 1;
    for (int column = 0; column < count; column++) {
        for (int row = 0; row < rows; row += step)
            measure(row, column);
        if (step > 1)
            measure(rows - 1, column);
    }
    SelectObject(dc, before);
    ReleaseDC(list, dc);
    for (int column = 0; column < count; column++) {
        const int current = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
        // A width other than the one recorded after the last fitting was set by someone else
        // since, so the column is skipped, and its old record stays so that it is skipped next
        // time too.
        if (fitted[column] != 0 && current != fitted[column])
            continue;  // the user's width
        int width = widths[column];
        if (table[column].mostShare > 0)
            width = std::min(width, room * table[column].mostShare / 100);
        // The title's width comes after the share limit and overrides it: with 800 pixels of room
        // and a share of 25, cells get at most 200, but a title needing 230 makes the column 230.
        width = std::max(width, TitleWidthFor(list, table[column].title, false));
        if (width != current)
            SendMessageW(list, LVM_SETCOLUMNWIDTH, column, width);
        // Read back rather than taken from width, because the control may settle on another value,
        // which the next call would mistake for the user's.
        fitted[column] = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    }
}

// The search starts after item -1, thus at the first row, and goes upward. The result is in
// ascending order, and stopping at the first item not below count loses no valid one.
std::vector<int> SelectedItems(HWND list, int count)
{
    std::vector<int> items;
    int item = -1;
    while ((item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(item),
                                                 LVNI_SELECTED))) >= 0 &&
           item < count)
        items.push_back(item);
    return items;
}

void SelectItemAlone(HWND list, int item)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Item -1 addresses all rows: with the state bits at 0 and both in the mask, selection and
    // focus are cleared everywhere. A negative item therefore just empties the selection.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (item < 0)
        return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, item, FALSE);
}

// Fills the caller's buffer only when text was asked for and there is room. cchTextMax includes
// the ending null, so with 4 "abcdef" becomes "abc".
void PutItemText(LVITEMW& item, const wchar_t* text)
{
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    lstrcpynW(item.pszText, text, item.cchTextMax);
}

void OpenInMainWindow(const PathChar* path)
{
    // Zero means loaded. On anything else it beeps and leaves the main window where it is, without
    // bringing it forward.
    if (LoadReplayPath(path) != 0) {
        MessageBeep(MB_OK);
        return;
    }
    ShowWindow(MainDialog, SW_SHOWNORMAL);
    SetForegroundWindow(MainDialog);
    BringWindowToTop(MainDialog);
}

std::vector<std::wstring> FilterWordsOf(HWND window, int filterId)
{
    // Holds 255 characters and the ending null; longer filter text is cut there. It starts empty,
    // so a missing control gives the words of an empty text.
    wchar_t text[256] = L"";
    GetDlgItemTextW(window, filterId, text, 256);
    return FilterWords(text);
}

void FocusFilter(HWND window, int filterId)
{
    SetFocus(GetDlgItem(window, filterId));
    // Selects the whole text, so that typing replaces the old filter.
    SendDlgItemMessageW(window, filterId, EM_SETSEL, 0, -1);
}

// The controls keep only the handle, not a copy, so the returned font must stay alive while they
// use it. On null no control has been changed. The FALSE in each WM_SETFONT leaves the repainting
// to the caller.
HFONT GiveListFont(HWND window, HWND list, std::initializer_list<int> others, bool boldMustShow)
{
    HFONT font = MakeListFont(list, boldMustShow);
    if (!font)
        return nullptr;
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int id : others)
        SendDlgItemMessageW(window, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return font;
}

// True only says that the filter had the focus and was sent the copy; false leaves the command to
// the caller, for instance to copy rows instead.
bool CopyFromFilter(HWND filter)
{
    if (!filter || GetFocus() != filter)
        return false;
    SendMessageW(filter, WM_COPY, 0, 0);
    return true;
}

// An already empty filter gives false, so a first Escape empties it and a second is free for the
// caller's other use.
bool EscapeEmptiesFilter(HWND filter)
{
    if (!filter || GetFocus() != filter || GetWindowTextLengthW(filter) == 0)
        return false;
    SetWindowTextW(filter, L"");
    return true;
}

void FillToolMenu(HWND window)
{
    if (HMENU bar = GetMenu(window))
        FillReplayTextsMenuOf(bar);
}

// Updates the check marks just before the menu opens; FALSE becomes the result OnToolMessage hands
// back for WM_INITMENUPOPUP.
INT_PTR OnToolMenuPopup(HMENU menu)
{
    CheckReplayTextsMenu(menu);
    return FALSE;
}

HACCEL ToolAccelerators(int id)
{
    // Keeps each table by its id for the rest of the run, so repeated calls share one handle and
    // callers must not destroy it. The map has no lock, so calls belong on one thread.
    static std::map<int, HACCEL> loaded;
    auto found = loaded.find(id);
    if (found != loaded.end())
        return found->second;
    HACCEL accel = LoadAcceleratorsA(AppInstance, MAKEINTRESOURCEA(id));
    loaded[id] = accel;
    return accel;
}
