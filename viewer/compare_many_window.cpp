// The compare window of three replays or more: a column per replay (its
// file name as the title, its path and how alike it is to the first in the
// title's tooltip), a row per field, the cells marked against the first
// column, the column to their left or the majority, "Only differences" and
// a status line. A file that cannot be read keeps its column, empty, the
// title saying why. The column last clicked (a cell or its title) can
// become the first, move left or right, go, or open in the inspector; a
// replay dropped on the window comes in as a column more.
#include "viewer.h"

#include <commctrl.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "compare_many.h"
#include "compare_parts.h"
#include "replay_file.h"
#include "resource.h"
#include "spreadsheet_cell.h"
#include "tool_window.h"

namespace {

const wchar_t CaptionJoin[] = L", ";

const char AlikeFormat[] = "%d %% the same";
const char ShortFileFormat[] = "too short: %ld bytes";
const char GoneText[] = "gone";

// The list's columns before the replays': the mark and the field's name;
// then one a replay, its title the file's name. Each is fitted to its
// texts (the marked cells' in bold).
enum { MarkColumn, FieldColumn, FirstReplayColumn };
const ToolColumn FirstColumnTable[FirstReplayColumn] = {
    {L"", false, 12, 0},
    {CompareFieldTitle, false, 86, 0},
};
const int ReplayWidth = 64;  // dialog units, until fitted

// The marking modes, in the order of the combo box and of Alt+1 to Alt+3.
enum MarkMode { MarkAgainstFirst, MarkAgainstLeft, MarkAgainstMajority, MarkModeCount };
const char* const MarkModeTable[MarkModeCount] = {
    "Against the first column",
    "Against the column to the left",
    "Against the majority",
};

struct ManyState {
    std::vector<PathString> paths;
    std::vector<std::string> why;  // per column: "" when read, else why not
    std::vector<bool> gone;        // per column: read, and gone since
    std::vector<ReplaySummary> summaries;
    std::vector<ManyFieldComparison> fields;
    std::vector<std::vector<bool>> marks;  // per field, per column
    std::vector<size_t> rows;              // per row shown: its field
    std::vector<int> alike;                // per column: percent the same as the first
    int mode;
    int current;  // the column last clicked, or -1
    HFONT font;
    HFONT boldFont;
    HWND tip;  // the titles' tooltip
    std::vector<int> fitted;  // the columns' widths as last fitted
    // What a paint of the list draws its cells with, taken as it begins
    // (and as each row does).
    mutable struct {
        HFONT font;
        COLORREF textBack, listBack;
        bool focused;
        int padding;
        size_t row;  // the row drawn, and whether it is selected
        bool selected;
    } paint;
};

const ToolKind CompareManyKind = {
    L"Tarvik.CompareMany", DeleteToolState<ManyState>, nullptr, IDC_COMPARE_LIST, IDR_COMPARETITLEPOPUP, 250, 120,
};

ManyState* StateOf(HWND window)
{
    return ToolState<ManyState>(window, CompareManyKind);
}

int ColumnCount(const ManyState& state)
{
    return static_cast<int>(state.paths.size());
}

bool Readable(const ManyState& state, int column)
{
    return state.why[column].empty();
}

bool RowMarked(const ManyState& state, size_t field)
{
    for (bool mark : state.marks[field]) {
        if (mark)
            return true;
    }
    return false;
}

// Each cell's mark in the window's mode; columns that could not be read
// hold no value and take no part.
void MarkCells(ManyState& state)
{
    const int count = ColumnCount(state);
    state.marks.assign(state.fields.size(), std::vector<bool>(count, false));
    std::vector<FieldValue> values;
    std::vector<int> places;
    std::vector<size_t> odd;
    for (size_t f = 0; f < state.fields.size(); f++) {
        const ManyFieldComparison& field = state.fields[f];
        std::vector<bool>& marks = state.marks[f];
        values.clear();
        places.clear();
        for (int c = 0; c < count; c++) {
            if (Readable(state, c)) {
                values.push_back(field.values[c]);
                places.push_back(c);
            }
        }
        if (values.size() < 2)
            continue;
        if (state.mode == MarkAgainstMajority) {
            FieldMajority(values.data(), values.size(), odd);
            for (size_t k : odd)
                marks[places[k]] = true;
        } else {
            for (size_t k = 1; k < values.size(); k++) {
                const FieldValue& against = state.mode == MarkAgainstFirst ? values[0] : values[k - 1];
                marks[places[k]] = !SameFieldValue(values[k], against);
            }
        }
    }
    // How alike each column is to the first readable one.
    state.alike.assign(count, 0);
    const int first = places.empty() ? -1 : places[0];
    for (int c = 0; c < count && first >= 0 && !state.fields.empty(); c++) {
        if (!Readable(state, c))
            continue;
        size_t same = 0;
        for (const ManyFieldComparison& field : state.fields)
            same += SameFieldValue(field.values[c], field.values[first]) ? 1 : 0;
        state.alike[c] = static_cast<int>(same * 100 / state.fields.size());
    }
}

bool OnlyDifferences(HWND window)
{
    return IsDlgButtonChecked(window, IDC_COMPARE_ONLYDIFF) == BST_CHECKED;
}

std::wstring ColumnTitle(const ManyState& state, int column)
{
    std::wstring title = LastPathPart(state.paths[column]);
    if (state.gone[column])
        title += L" (" + Cp1252ToWide(GoneText) + L")";
    else if (!Readable(state, column))
        title += L" (" + Utf8ToWide(state.why[column].c_str()) + L")";
    return title;
}

// The tooltip of a replay's title: its path, and how alike it is to the
// first column.
std::wstring TitleTip(const ManyState& state, int column)
{
    std::wstring tip = state.paths[column];
    if (Readable(state, column)) {
        char alike[32];
        snprintf(alike, sizeof alike, AlikeFormat, state.alike[column]);
        tip += L"\r\n" + Cp1252ToWide(alike);
    } else {
        tip += L"\r\n" + Utf8ToWide(state.why[column].c_str());
    }
    return tip;
}

// A tool per replay's title in the header, over the title's place.
void ShowTitleTips(HWND window, ManyState& state)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(GetDlgItem(window, IDC_COMPARE_LIST), LVM_GETHEADER, 0, 0));
    if (!header)
        return;
    if (!state.tip) {
        state.tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                    AppInstance, nullptr);
        if (!state.tip)
            return;
        SendMessageW(state.tip, TTM_SETMAXTIPWIDTH, 0, 600);
    }
    for (int column = 0; column < ColumnCount(state); column++) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = header;
        tool.uId = static_cast<UINT_PTR>(column);
        SendMessageW(state.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        std::wstring text = TitleTip(state, column);
        tool.uFlags = TTF_SUBCLASS;
        tool.lpszText = &text[0];
        SendMessageW(header, HDM_GETITEMRECT, FirstReplayColumn + column, reinterpret_cast<LPARAM>(&tool.rect));
        SendMessageW(state.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::wstring CellText(const ManyState& state, const ManyFieldComparison& field, int column)
{
    if (!Readable(state, column))
        return std::wstring();
    return TextToWide(field.values[column].text, field.values[column].fileText);
}

// Puts text of page into out (size of them, the NUL included), cut where
// it does not fit.
void PutCellText(wchar_t* out, int size, const char* text, const CodePage& page)
{
    if (!out || size <= 0)
        return;
    int k = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && k + 1 < size; p++)
        out[k++] = static_cast<wchar_t>(DecodeByte(page, *p));
    out[k] = L'\0';
}

// The titles of the columns of replays: their files' names, and why one
// has no values.
std::vector<std::wstring> ColumnTitles(const ManyState& state)
{
    std::vector<std::wstring> titles;
    for (int column = 0; column < ColumnCount(state); column++)
        titles.push_back(ColumnTitle(state, column));
    return titles;
}

// The table of every column: the mark's and the field's, then those of the
// replays with titles.
std::vector<ToolColumn> ColumnTable(const std::vector<std::wstring>& titles)
{
    std::vector<ToolColumn> table(FirstColumnTable, FirstColumnTable + FirstReplayColumn);
    for (const std::wstring& title : titles)
        table.push_back(ToolColumn{title.c_str(), false, ReplayWidth, 0});
    return table;
}

// The columns of the replays put in again, after the mark's and the
// field's, in the state's order (fitted anew).
void ShowColumns(HWND window, ManyState& state)
{
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    while (SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) > FirstReplayColumn)
        SendMessageW(list, LVM_DELETECOLUMN, FirstReplayColumn, 0);
    const std::vector<std::wstring> titles = ColumnTitles(state);
    const std::vector<ToolColumn> table = ColumnTable(titles);
    InsertColumns(window, list, table.data() + FirstReplayColumn, ColumnCount(state), FirstReplayColumn);
    if (state.fitted.size() > FirstReplayColumn)
        state.fitted.resize(FirstReplayColumn);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// A field's cell in a column of the list (of every column, the replays'
// after the first two), as the list shows it.
std::wstring ListCellText(const ManyState& state, size_t field, int column)
{
    if (column == MarkColumn)
        return RowMarked(state, field) ? CompareDiffersMark : L"";
    if (column == FieldColumn)
        return Cp1252ToWide(state.fields[field].name);
    return CellText(state, state.fields[field], column - FirstReplayColumn);
}

bool CellMarked(const ManyState& state, size_t field, int column)
{
    return field < state.marks.size() && column >= 0 && column < ColumnCount(state) && state.marks[field][column];
}

// Every column as wide as its title and the texts of every field (those
// marked in bold); a column the user sized keeps its width.
void FitColumns(HWND window, ManyState& state)
{
    const std::vector<std::wstring> titles = ColumnTitles(state);
    const std::vector<ToolColumn> table = ColumnTable(titles);
    FitColumnsToCells(
        GetDlgItem(window, IDC_COMPARE_LIST), table.data(), static_cast<int>(table.size()),
        static_cast<int>(state.fields.size()),
        [&state](int row, int column) { return ListCellText(state, static_cast<size_t>(row), column); }, state.fitted,
        state.boldFont,
        [&state](int row, int column) {
            return CellMarked(state, static_cast<size_t>(row), column - FirstReplayColumn);
        });
}

void ShowCaption(HWND window, const ManyState& state)
{
    std::wstring caption;
    for (int column = 0; column < ColumnCount(state); column++)
        caption += (column ? CaptionJoin : L"") + std::wstring(LastPathPart(state.paths[column]));
    SetWindowTextW(window, (caption + CompareCaptionEnd).c_str());
}

void ShowStatus(HWND window, const ManyState& state)
{
    int differing = 0;
    for (size_t f = 0; f < state.fields.size(); f++)
        differing += RowMarked(state, f) ? 1 : 0;
    SetDlgItemTextW(window, IDC_COMPARE_STATUS,
                    CompareStatusText(differing, static_cast<int>(state.fields.size())).c_str());
}

// The one function that writes the rows, the caption, the status line and
// the titles' tips from the summaries, the mode and the check box. The list
// holds no texts of its own (it is a virtual list): it is told how many
// rows there are and asks for the cells it shows (RowCell).
void ShowComparison(HWND window, ManyState& state)
{
    MarkCells(state);
    const bool onlyDifferences = OnlyDifferences(window);
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    state.rows.clear();
    for (size_t f = 0; f < state.fields.size(); f++) {
        if (!onlyDifferences || RowMarked(state, f))
            state.rows.push_back(f);
    }
    // The rows come anew: none selected, the first at the top.
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(list, LVM_SETITEMCOUNT, state.rows.size(), 0);
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    FitColumns(window, state);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SendDlgItemMessageW(window, IDC_COMPARE_MARKS, CB_SETCURSEL, state.mode, 0);
    ShowCaption(window, state);
    ShowStatus(window, state);
    ShowTitleTips(window, state);
}

std::string WhyNotRead(const PathChar* path, ReplaySummary& summary);

// Chooses column (-1: none); the list shades it.
void ChooseColumn(HWND window, ManyState& state, int column)
{
    state.current = column;
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    SendMessageW(list, LVM_SETSELECTEDCOLUMN, column >= 0 ? FirstReplayColumn + column : static_cast<WPARAM>(-1), 0);
    InvalidateRect(list, nullptr, FALSE);
}

// The columns in a new order: order[k] is the column that comes k-th;
// current the column chosen after.
void Reorder(HWND window, ManyState& state, const std::vector<int>& order, int current)
{
    ManyState before;
    before.paths.swap(state.paths);
    before.why.swap(state.why);
    before.summaries.swap(state.summaries);
    before.gone.swap(state.gone);
    for (int k : order) {
        state.paths.push_back(before.paths[k]);
        state.why.push_back(before.why[k]);
        state.gone.push_back(before.gone[k]);
        state.summaries.push_back(before.summaries[k]);
    }
    state.fields = CompareManySummaries(state.summaries);
    ShowColumns(window, state);
    ShowComparison(window, state);
    ChooseColumn(window, state, current);
}

// The order of the columns with column moved to place.
std::vector<int> MovedOrder(int count, int column, int place)
{
    std::vector<int> order;
    for (int k = 0; k < count; k++) {
        if (k != column)
            order.push_back(k);
    }
    order.insert(order.begin() + place, column);
    return order;
}

void MoveColumn(HWND window, ManyState& state, int step)
{
    const int place = state.current + step;
    if (state.current < 0 || place < 0 || place >= ColumnCount(state)) {
        MessageBeep(MB_OK);
        return;
    }
    Reorder(window, state, MovedOrder(ColumnCount(state), state.current, place), place);
}

void MakeBaseline(HWND window, ManyState& state)
{
    if (state.current < 0) {
        MessageBeep(MB_OK);
        return;
    }
    Reorder(window, state, MovedOrder(ColumnCount(state), state.current, 0), 0);
}

// Removes the chosen column; two stay at least.
void RemoveColumn(HWND window, ManyState& state)
{
    if (state.current < 0 || ColumnCount(state) <= 2) {
        MessageBeep(MB_OK);
        return;
    }
    std::vector<int> order;
    for (int k = 0; k < ColumnCount(state); k++) {
        if (k != state.current)
            order.push_back(k);
    }
    Reorder(window, state, order, -1);
}

// Dropped replays as columns after the others, up to MaxCompareColumns
// (the status line says so when some do not fit).
void AddColumns(HWND window, ManyState& state, const std::vector<PathString>& paths)
{
    bool full = false;
    for (const PathString& path : paths) {
        if (state.paths.size() >= MaxCompareColumns) {
            full = true;
            break;
        }
        ReplaySummary summary;
        std::string why = WhyNotRead(path.c_str(), summary);
        state.paths.push_back(path);
        state.why.push_back(why);
        state.gone.push_back(false);
        state.summaries.push_back(summary);
    }
    state.fields = CompareManySummaries(state.summaries);
    ShowColumns(window, state);
    ShowComparison(window, state);
    if (full) {
        SetDlgItemTextW(window, IDC_COMPARE_STATUS, CompareTooManyText().c_str());
        MessageBeep(MB_OK);
    }
}

// A right click on a replay's title: that column chosen, and its menu.
bool OnTitleMenu(HWND window, LPARAM where)
{
    ManyState* state = StateOf(window);
    if (!state || where == static_cast<LPARAM>(-1))
        return false;
    HWND header = reinterpret_cast<HWND>(SendDlgItemMessageW(window, IDC_COMPARE_LIST, LVM_GETHEADER, 0, 0));
    HDHITTESTINFO hit = {};
    hit.pt.x = static_cast<short>(LOWORD(where));
    hit.pt.y = static_cast<short>(HIWORD(where));
    ScreenToClient(header, &hit.pt);
    RECT rect;
    GetClientRect(header, &rect);
    if (!PtInRect(&rect, hit.pt))
        return false;
    const int item = static_cast<int>(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item < FirstReplayColumn)
        return true;
    ChooseColumn(window, *state, item - FirstReplayColumn);
    HMENU menu = LoadMenuA(AppInstance, MAKEINTRESOURCEA(IDR_COMPARETITLEPOPUP));
    if (!menu)
        return true;
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, static_cast<short>(LOWORD(where)),
                   static_cast<short>(HIWORD(where)), 0, window, nullptr);
    DestroyMenu(menu);
    return true;
}

// Places the list and the strip under it in the window's client area.
void PlaceControls(HWND window)
{
    PlaceCompareControls(window, {IDC_COMPARE_ONLYDIFF, IDC_COMPARE_MARKS, IDC_COMPARE_STATUS});
}

// A new size: the titles' tips follow the list.
void OnSize(HWND window, ManyState& state)
{
    PlaceControls(window);
    ShowTitleTips(window, state);
}

void OnInit(HWND window, ManyState& state)
{
    FillToolMenu(window);
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    state.font = GiveListFont(window, list, {}, true);
    InsertColumns(window, list, FirstColumnTable, FirstReplayColumn);
    ShowColumns(window, state);
    state.boldFont = MakeBoldFont(list);
    HWND modes = GetDlgItem(window, IDC_COMPARE_MARKS);
    for (const char* mode : MarkModeTable)
        SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Cp1252ToWide(mode).c_str()));
    AttachCellTips(list);
    PlaceControls(window);
    ShowComparison(window, state);
}

bool Selected(HWND list, int row)
{
    return (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// A number drawn on the right of its cell, as numbers stand (a column has
// one alignment, and a replay's column holds texts as well): the cell's
// background, then its text, in the colours the list would take.
void DrawNumberRight(const ManyState& state, const NMLVCUSTOMDRAW& draw, const FieldValue& value, bool marked)
{
    COLORREF back = draw.clrTextBk;
    if (back == CLR_NONE || back == CLR_DEFAULT)
        back = state.paint.listBack;
    COLORREF fore = draw.clrText == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : draw.clrText;
    if (state.paint.selected) {
        back = GetSysColor(state.paint.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        if (!marked)
            fore = GetSysColor(state.paint.focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    RECT cell = draw.nmcd.rc;
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(draw.nmcd.hdc, &cell, brush);
    DeleteObject(brush);
    wchar_t text[FieldValueSize];
    PutCellText(text, FieldValueSize, value.text, value.fileText ? ReplayTextPage() : ProgramCodePage());
    InflateRect(&cell, -state.paint.padding, 0);
    const int modeBefore = SetBkMode(draw.nmcd.hdc, TRANSPARENT);
    const COLORREF colorBefore = SetTextColor(draw.nmcd.hdc, fore);
    DrawTextW(draw.nmcd.hdc, text, -1, &cell, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(draw.nmcd.hdc, colorBefore);
    SetBkMode(draw.nmcd.hdc, modeBefore);
}

// A marked cell in bold and in the system's highlight colour (the text
// colour of a selected row when its row is selected); the others as the
// list draws them; numbers on the right. What every cell takes from the
// list is asked for once a paint and once a row: a message to the list
// and a font selected again for each of a few hundred cells are dear.
LRESULT OnCustomDraw(const ManyState& state, NMLVCUSTOMDRAW* draw)
{
    HWND list = draw->nmcd.hdr.hwndFrom;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        state.paint.font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
        state.paint.textBack = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0));
        state.paint.listBack = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
        if (state.paint.listBack == CLR_NONE || state.paint.listBack == CLR_DEFAULT)
            state.paint.listBack = GetSysColor(COLOR_WINDOW);
        state.paint.focused = GetFocus() == list;
        state.paint.padding = CellTextPadding(list) / 2;
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        state.paint.row = draw->nmcd.dwItemSpec;
        state.paint.selected = Selected(list, static_cast<int>(draw->nmcd.dwItemSpec));
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
        const size_t field = row < state.rows.size() ? state.rows[row] : state.fields.size();
        const int column = draw->iSubItem - FirstReplayColumn;
        const bool replay = column >= 0 && column < ColumnCount(state);
        // A cell asked about outside a paint (or before the first) takes
        // the list's own font and colour.
        if (row != state.paint.row || !state.paint.font) {
            state.paint.row = row;
            state.paint.font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
            state.paint.textBack = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0));
            state.paint.selected = Selected(list, static_cast<int>(row));
            state.paint.focused = GetFocus() == list;
        }
        // The column chosen on a shade of its own.
        draw->clrTextBk = replay && column == state.current ? GetSysColor(COLOR_BTNFACE) : state.paint.textBack;
        const bool marked = CellMarked(state, field, column) && state.boldFont;
        HFONT font = marked ? state.boldFont : state.paint.font;
        if (marked)
            draw->clrText =
                GetSysColor(state.paint.selected && state.paint.focused ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT);
        else
            draw->clrText = replay && state.gone[column] ? GetSysColor(COLOR_GRAYTEXT) : CLR_DEFAULT;
        if (font && GetCurrentObject(draw->nmcd.hdc, OBJ_FONT) != font)
            SelectObject(draw->nmcd.hdc, font);
        if (replay && Readable(state, column) && field < state.fields.size() &&
            state.fields[field].kind != FieldKind::Text && state.fields[field].values[column].hasNumber &&
            !IsRectEmpty(&draw->nmcd.rc)) {
            DrawNumberRight(state, *draw, state.fields[field].values[column], marked);
            return CDRF_SKIPDEFAULT;
        }
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// The rows shown, and a cell of one as the list asks for it.
int RowCount(const ManyState& state)
{
    return static_cast<int>(state.rows.size());
}

std::wstring RowCell(const ManyState& state, int row, int column)
{
    return ListCellText(state, state.rows[static_cast<size_t>(row)], column);
}

INT_PTR OnNotify(HWND window, ManyState& state, NMHDR* header)
{
    // A click on a cell chooses its column (a right click before its menu).
    if (header->idFrom == IDC_COMPARE_LIST && (header->code == NM_CLICK || header->code == NM_RCLICK)) {
        const int column = reinterpret_cast<NMITEMACTIVATE*>(header)->iSubItem - FirstReplayColumn;
        if (column >= 0 && column < ColumnCount(state))
            ChooseColumn(window, state, column);
        return FALSE;
    }
    // A title made wider or narrower: its tip follows.
    if (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA || header->code == HDN_ITEMCHANGEDW ||
        header->code == HDN_ITEMCHANGEDA) {
        ShowTitleTips(window, state);
        return FALSE;
    }
    return FALSE;
}

void SetMode(HWND window, ManyState& state, int mode)
{
    if (mode < 0 || mode >= MarkModeCount)
        return;
    state.mode = mode;
    ShowComparison(window, state);
}

void OnModeChosen(HWND window, ManyState& state)
{
    SetMode(window, state, static_cast<int>(SendDlgItemMessageW(window, IDC_COMPARE_MARKS, CB_GETCURSEL, 0, 0)));
}

// A line per file, then the column titles.
void OnCopy(HWND window, ManyState& state)
{
    PutClipboardTable(window, ManyCompareWindowText(window), ManyCompareWindowBytes(window),
                      static_cast<size_t>(ColumnCount(state)));
}

// The column chosen, or the first.
const PathString& ChosenPath(const ManyState& state)
{
    return state.paths[state.current >= 0 ? state.current : 0];
}

void OpenChosen(HWND, ManyState& state)
{
    OpenInMainWindow(ChosenPath(state).c_str());
}

void InspectChosen(HWND window, ManyState& state)
{
    OpenFieldWindow(ChosenPath(state).c_str(), window);
}

void OnDestroy(HWND, ManyState& state)
{
    if (state.tip)
        DestroyWindow(state.tip);
    if (state.boldFont)
        DeleteObject(state.boldFont);
    if (state.font)
        DeleteObject(state.font);
}

// Whether the cell of item (a row shown) and replay column is marked.
INT_PTR OnGetMark(HWND window, const ManyState& state, int item, int column)
{
    if (item < 0 || static_cast<size_t>(item) >= state.rows.size())
        return DialogAnswer(window, 0);
    return DialogAnswer(window, CellMarked(state, state.rows[static_cast<size_t>(item)], column) ? 1 : 0);
}

// Dropped replays: columns more.
void OnDrop(HWND window, ManyState& state, HDROP drop)
{
    AddColumns(window, state, TakeDroppedPaths(drop));
}

// The marking modes' and the column moves' keys (a command each), and the
// cells' marks asked for.
INT_PTR OnOther(HWND window, ManyState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int command = LOWORD(wParam);
        if (command >= IDM_MARK_FIRST && command <= IDM_MARK_MAJORITY)
            SetMode(window, state, command - IDM_MARK_FIRST);
        else if (command == IDM_COLUMN_LEFT || command == IDM_COLUMN_RIGHT)
            MoveColumn(window, state, command == IDM_COLUMN_LEFT ? -1 : 1);
        else
            return FALSE;
        return TRUE;
    }
    case CompareGetMark:
        return OnGetMark(window, state, static_cast<int>(wParam), static_cast<int>(lParam));
    default:
        return FALSE;
    }
}

// Its own commands; those the windows share by name below.
const ToolCommand<ManyState> ManyCommandTable[] = {
    {IDC_COMPARE_ONLYDIFF, AnyCode, ShowComparison},
    {IDC_COMPARE_MARKS, CBN_SELCHANGE, OnModeChosen},
    {IDM_COLUMN_BASELINE, AnyCode, MakeBaseline},
    {IDM_COLUMN_REMOVE, AnyCode, RemoveColumn},
};

// Made, laid out, notified (a cell or a title), ended; Copy, Open and
// Fields of the column chosen, Esc (it closes) and no filter; its list
// drawn and its rows (a virtual list); dropped replays; its own commands, the keys of the modes and the
// moves and the marks asked for.
const ToolHandlers<ManyState> ManyHandlers = {
    OnInit,  OnSize,  OnNotify, OnDestroy, OnCopy,           OpenChosen, InspectChosen,    nullptr,
    nullptr, nullptr, OnCustomDraw, RowCount, RowCell, nullptr, OnDrop, CommandsOf(ManyCommandTable), OnOther,
};

// A title's context menu first; the rest as the tool windows answer.
INT_PTR CALLBACK ManyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU && OnTitleMenu(window, lParam))
        return TRUE;
    return ToolWindowProc<ManyState, CompareManyKind, ManyHandlers>(window, message, wParam, lParam);
}

// Why a file has no values: it cannot be read, or it is too short to hold
// them all; "" when it can be compared.
std::string WhyNotRead(const PathChar* path, ReplaySummary& summary)
{
    LoadResult result = LoadReplaySummary(path, summary);
    if (result.status != LoadStatus::Loaded)
        return LoadResultText(result);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(path, GetFileExInfoStandard, &data) && data.nFileSizeHigh == 0 &&
        data.nFileSizeLow < static_cast<DWORD>(Layout::FullSize)) {
        char text[64];
        snprintf(text, sizeof text, ShortFileFormat, static_cast<long>(data.nFileSizeLow));
        return text;
    }
    return std::string();
}

// The name of column k in Copy's first lines: A to Z, then AA, AB, ...
std::string ColumnLetters(int k)
{
    std::string letters;
    for (k++; k > 0; k = (k - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (k - 1) % 26));
    return letters;
}

// The rows Copy puts on the clipboard, in one of its two forms
// (CopiedValue, CopiedText).
template <typename Text>
Text CopiedRows(HWND window, const ManyState& state)
{
    const auto tab = static_cast<typename Text::value_type>('\t');
    const auto newline = static_cast<typename Text::value_type>('\n');
    Text text;
    for (int column = 0; column < ColumnCount(state); column++)
        text += CopiedValue<Text>(ColumnLetters(column).c_str(), false) + tab + CopiedText<Text>(state.paths[column]) +
                newline;
    text += CopiedText<Text>(CompareFieldTitle);
    for (int column = 0; column < ColumnCount(state); column++)
        text += tab + CopiedText<Text>(LastPathPart(state.paths[column]));
    text += newline;
    const bool onlyDifferences = OnlyDifferences(window);
    for (size_t f = 0; f < state.fields.size(); f++) {
        const ManyFieldComparison& field = state.fields[f];
        if (onlyDifferences && !RowMarked(state, f))
            continue;
        text += CopiedValue<Text>(field.name, false);
        for (int column = 0; column < ColumnCount(state); column++) {
            Text value;
            if (Readable(state, column))
                value = CopiedValue<Text>(field.values[column].text, field.values[column].fileText);
            if (field.kind == FieldKind::Text)
                DefuseCell(value);
            text += tab + value;
        }
        text += newline;
    }
    return text;
}

}  // namespace

HWND OpenManyCompareWindow(const std::vector<PathString>& paths, HWND owner)
{
    if (!owner)
        owner = MainDialog;
    if (paths.size() < 3 || paths.size() > MaxCompareColumns)
        return nullptr;
    std::unique_ptr<ManyState> state(new ManyState());
    state->paths = paths;
    state->mode = MarkAgainstFirst;
    state->current = -1;
    state->gone.assign(paths.size(), false);
    state->summaries.resize(paths.size());
    for (const PathString& path : paths)
        state->why.push_back(WhyNotRead(path.c_str(), state->summaries[state->why.size()]));
    state->fields = CompareManySummaries(state->summaries);
    return CreateToolDialog(CompareManyKind, IDD_COMPAREMANY, ManyWindowProc, state.release(), owner);
}

bool IsManyCompareWindow(HWND window)
{
    return IsWindowOfKind(window, CompareManyKind);
}

void CloseManyCompareWindows()
{
    DestroyWindowsOfKind(CompareManyKind);
}

void RefreshManyCompareWindows()
{
    for (HWND window : WindowsOfKind(CompareManyKind)) {
        if (ManyState* state = StateOf(window)) {
            RenewBoldFont(GetDlgItem(window, IDC_COMPARE_LIST), state->boldFont);
            ShowComparison(window, *state);
        }
    }
}

void FollowManyCompareFiles()
{
    for (HWND window : WindowsOfKind(CompareManyKind)) {
        ManyState* state = StateOf(window);
        if (!state)
            continue;
        for (int column = 0; column < ColumnCount(*state); column++) {
            const PathChar* path = state->paths[column].c_str();
            if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
                // Gone: the values read last stay, greyed.
                state->gone[column] = Readable(*state, column);
                continue;
            }
            state->gone[column] = false;
            ReplaySummary summary;
            state->why[column] = WhyNotRead(path, summary);
            state->summaries[column] = summary;
        }
        state->fields = CompareManySummaries(state->summaries);
        ShowColumns(window, *state);
        ShowComparison(window, *state);
    }
}

std::wstring ManyCompareWindowText(HWND window)
{
    const ManyState* state = StateOf(window);
    return state ? CopiedRows<std::wstring>(window, *state) : std::wstring();
}

std::string ManyCompareWindowBytes(HWND window)
{
    const ManyState* state = StateOf(window);
    return state ? CopiedRows<std::string>(window, *state) : std::string();
}
