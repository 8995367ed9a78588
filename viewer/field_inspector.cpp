// The field inspector: every byte range of one file (each field of the
// table and the bytes between them that no field explains) as a list, the
// bytes in a hex view below it, one selection shared by both, a filter box
// and a status line. Each window reads its file once and keeps the bytes;
// any number can be open, one per file.
#include "viewer.h"

#include <commctrl.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "field_dump.h"
#include "field_ranges.h"
#include "list_rows.h"
#include "resource.h"
#include "tool_window.h"

namespace {

const wchar_t CaptionEnd[] = L" \x2014 Fields \x2014 Tarvik";

const char UnknownName[] = "unknown";
const char UnknownType[] = "bytes";
const char PastEndText[] = "past the end of the file (read as zeros)";
const char NotReplayText[] = "not a replay: neither its track nor its gear steps are the game's";

// A long range's raw bytes show this many, then how many there are.
const int RawShownBytes = 16;

enum FieldColumn {
    OffsetColumn,
    SizeColumn,
    NameColumn,
    TypeColumn,
    RawColumn,
    ValueColumn,
    ShownColumn,
    FieldColumnCount
};

// The columns in order; Copy's header line is their titles. Each is made
// as wide as its texts once the rows are made.
const ToolColumn FieldColumnTable[FieldColumnCount] = {
    {L"Offset", false, 46, 0}, {L"Size", true, 24, 0},   {L"Field", false, 80, 0},   {L"Type", false, 36, 0},
    {L"Raw", false, 118, 0},   {L"Value", false, 72, 0}, {L"Shown as", false, 72, 0},
};

// Room around the controls, the filter row's and the status line's
// heights, and the smallest size, in dialog units.
const int Margin = 7;
const int FilterRowHeight = 18;
const int StatusHeight = 14;
const int PaneGap = 4;
const int ListShare = 52;  // of the height the two panes share, in percent

// One range's cells as the list shows them, and its texts folded for the
// filter (name, value and shown text, lower case, each ended by a NUL).
struct RangeCells {
    std::wstring cells[FieldColumnCount];
    std::wstring folded;
    bool grey;          // no field explains it
    uint8_t fileTexts;  // bit k: cell k shows one of the replay's own texts
};

struct FieldWindowState {
    PathString path;
    ReplayBytes bytes;
    ReplayFileFacts facts;
    ReplaySummary summary;
    std::vector<FieldRange> ranges;
    std::vector<RangeCells> cells;
    std::vector<int> shown;  // the ranges that the filter keeps, in order
    int current;             // the range the hex view frames, or -1
    bool fromHex;            // the list's selection follows the hex view's caret
    std::vector<int> fitted;  // the columns' widths as last fitted
};

// Its state, its list's context menu and its smallest size.
const ToolKind FieldsKind = {
    L"Tarvik.Fields", DeleteToolState<FieldWindowState>, nullptr, IDC_FIELDS_LIST, IDR_FIELDSPOPUP, 300, 150,
    IDC_FIELDS_FILTER, IDM_FIELDS_FINDFILTER,
};

FieldWindowState* StateOf(HWND window)
{
    return ToolState<FieldWindowState>(window, FieldsKind);
}

// The Raw cell: the range's bytes in hex, "--" for those past the end of
// the file; a long range its first bytes and how many it has.
std::string RawText(const FieldWindowState& state, const FieldRange& range)
{
    std::string text;
    const int shown = range.size > RawShownBytes ? RawShownBytes : range.size;
    for (int k = 0; k < shown; k++) {
        const long at = range.offset + k;
        if (k > 0)
            text += ' ';
        if (at >= state.bytes.length)
            text += "--";
        else
            AppendHexBytes(text, state.bytes.data + at, 1, '\0');
    }
    if (shown < range.size) {
        char more[32];
        snprintf(more, sizeof more, " \x85 (%d bytes)", range.size);
        text += more;
    }
    return text;
}

// An unknown range's value: "all 00" when every byte the file holds of it
// is the same.
std::string UnknownValue(const FieldWindowState& state, const FieldRange& range)
{
    const long end = range.offset + range.size < state.bytes.length ? range.offset + range.size
                                                                     : state.bytes.length;
    if (end <= range.offset)
        return std::string();
    for (long at = range.offset + 1; at < end; at++)
        if (state.bytes.data[at] != state.bytes.data[range.offset])
            return std::string();
    std::string text = "all ";
    AppendHexBytes(text, state.bytes.data + range.offset, 1, '\0');
    return text;
}

std::string ValueText(const FieldWindowState& state, const FieldRange& range, const RangeValue& value)
{
    std::string text;
    if (!range.row) {
        text = UnknownValue(state, range);
    } else if (value.hasNumber) {
        char number[32];
        snprintf(number, sizeof number, "%lld", static_cast<long long>(value.number));
        text = number;
    } else if (value.hasText) {
        text = value.text;
    }
    if (value.pastEnd)
        text = text.empty() ? PastEndText : text + " (" + PastEndText + ")";
    return text;
}

// Folded as the list's filter folds, the same for every user's locale.
std::wstring Folded(const std::wstring& text)
{
    return FoldedText(text) + L'\0';
}

RangeCells MakeCells(const FieldWindowState& state, const FieldRange& range)
{
    RangeValue value;
    DescribeRange(range, state.bytes, state.summary, value);
    char offset[32], size[16], type[32];
    snprintf(offset, sizeof offset, "%ld (0x%lx)", range.offset, static_cast<unsigned long>(range.offset));
    snprintf(size, sizeof size, "%d", range.size);
    if (range.row)
        FormatFieldType(*range.row, type, sizeof type);
    else
        snprintf(type, sizeof type, "%s", UnknownType);
    RangeCells cells;
    cells.fileTexts = 0;
    cells.cells[OffsetColumn] = Cp1252ToWide(offset);
    cells.cells[SizeColumn] = Cp1252ToWide(size);
    cells.cells[NameColumn] = Cp1252ToWide(range.row ? range.row->rangeName : UnknownName);
    cells.cells[TypeColumn] = Cp1252ToWide(type);
    cells.cells[RawColumn] = Cp1252ToWide(RawText(state, range).c_str());
    // A text field's value is the file's bytes, in the code page of the
    // replay's texts; the rest is the program's own.
    if (range.row && value.hasText) {
        std::wstring text = TextToWide(value.text, true);
        std::wstring pastEnd = Cp1252ToWide(PastEndText);
        if (value.pastEnd)
            text = text.empty() ? pastEnd : text + L" (" + pastEnd + L")";
        cells.cells[ValueColumn] = text;
        cells.fileTexts |= 1u << ValueColumn;
    } else {
        cells.cells[ValueColumn] = Cp1252ToWide(ValueText(state, range, value).c_str());
    }
    cells.cells[ShownColumn] = value.isShown ? TextToWide(value.shown, value.shownFileText) : std::wstring();
    if (value.isShown && value.shownFileText)
        cells.fileTexts |= 1u << ShownColumn;
    cells.folded = Folded(cells.cells[NameColumn]) + Folded(cells.cells[ValueColumn]) +
                   Folded(cells.cells[ShownColumn]);
    cells.grey = range.row == nullptr;
    return cells;
}

HWND ListOf(HWND window)
{
    return GetDlgItem(window, IDC_FIELDS_LIST);
}

HWND HexOf(HWND window)
{
    return GetDlgItem(window, IDC_FIELDS_HEX);
}

// Every column as wide as its title and the texts of all the ranges (a
// column the user sized keeps its width).
void FitColumns(HWND window, FieldWindowState& state)
{
    FitColumnsToCells(
        ListOf(window), FieldColumnTable, FieldColumnCount, static_cast<int>(state.cells.size()),
        [&state](int row, int column) { return state.cells[row].cells[column]; }, state.fitted);
}

// The status when nothing is selected: what was read of the file.
std::string FileStatus(const FieldWindowState& state)
{
    char text[160];
    const unsigned long long size = state.facts.size;
    if (size < static_cast<unsigned long long>(Layout::FullSize))
        snprintf(text, sizeof text, "%llu of %ld bytes in the file; the rest is past its end (read as zeros)",
                 size, static_cast<long>(Layout::FullSize));
    else if (size > static_cast<unsigned long long>(Layout::FullSize))
        snprintf(text, sizeof text, "%ld bytes read; %llu more bytes follow, not read",
                 static_cast<long>(Layout::FullSize), size - Layout::FullSize);
    else
        snprintf(text, sizeof text, "%ld bytes read, the whole file", static_cast<long>(Layout::FullSize));
    std::string status = text;
    if (state.summary.gearStop.stopped && !state.summary.trackKnown)
        status = status + "; " + NotReplayText;
    return status;
}

// The status line: the selection's field, offset and size, or the file.
void ShowStatus(HWND window, const FieldWindowState& state)
{
    std::string status;
    if (state.current >= 0) {
        const FieldRange& range = state.ranges[state.current];
        char text[160];
        snprintf(text, sizeof text, "%s: offset %ld, %d %s", range.row ? range.row->rangeName : UnknownName,
                 range.offset, range.size, range.size == 1 ? "byte" : "bytes");
        status = text;
    } else {
        status = FileStatus(state);
    }
    SetDlgItemTextW(window, IDC_FIELDS_STATUS, Cp1252ToWide(status.c_str()).c_str());
}

// The list index of range, or -1 when the filter hides it.
int ListIndexOf(const FieldWindowState& state, int range)
{
    for (size_t k = 0; k < state.shown.size(); k++)
        if (state.shown[k] == range)
            return static_cast<int>(k);
    return -1;
}

// Frames range in the hex view (scrolled to its start unless the caret
// chose it) and names it in the status line.
void FrameRange(HWND window, FieldWindowState& state, int range)
{
    state.current = range;
    HWND hex = HexOf(window);
    if (range >= 0) {
        const FieldRange& r = state.ranges[range];
        SendMessageW(hex, HexSetSelection, static_cast<WPARAM>(r.offset), r.size);
        if (!state.fromHex)
            SendMessageW(hex, HexShowOffset, static_cast<WPARAM>(r.offset), 0);
    } else {
        SendMessageW(hex, HexSetSelection, 0, 0);
    }
    ShowStatus(window, state);
}


// The filter box's words applied: the rows it keeps, the range shown
// before still selected when it is kept.
void ApplyFilter(HWND window, FieldWindowState& state)
{
    std::vector<std::wstring> words = FilterWordsOf(window, IDC_FIELDS_FILTER);
    state.shown.clear();
    for (size_t k = 0; k < state.cells.size(); k++) {
        bool keep = true;
        for (const std::wstring& word : words)
            if (state.cells[k].folded.find(word) == std::wstring::npos) {
                keep = false;
                break;
            }
        if (keep)
            state.shown.push_back(static_cast<int>(k));
    }
    HWND list = ListOf(window);
    SendMessageW(list, LVM_SETITEMCOUNT, state.shown.size(), LVSICF_NOSCROLL);
    state.fromHex = true;
    SelectItemAlone(list, state.current >= 0 ? ListIndexOf(state, state.current) : -1);
    state.fromHex = false;
    InvalidateRect(list, nullptr, TRUE);
}

// The hex view's caret moved: the row of the range that holds it.
void OnCaretMoved(HWND window, FieldWindowState& state)
{
    long caret = static_cast<long>(SendMessageW(HexOf(window), HexGetCaret, 0, 0));
    int range = RangeAtOffset(state.ranges, caret);
    if (range < 0 || range == state.current)
        return;
    state.fromHex = true;
    int index = ListIndexOf(state, range);
    SelectItemAlone(ListOf(window), index);
    // A row the filter hides is framed all the same.
    if (index < 0 || state.current != range)
        FrameRange(window, state, range);
    state.fromHex = false;
}

// The list above, the hex view below it (as wide as its lines, or the
// window when narrower), the status line at the bottom.
void ArrangePanes(HWND window, FieldWindowState&)
{
    RECT client;
    GetClientRect(window, &client);
    const int margin = DialogUnitsX(window, Margin);
    const int top = DialogUnitsY(window, FilterRowHeight + Margin / 2);
    const int status = DialogUnitsY(window, StatusHeight);
    const int gap = DialogUnitsY(window, PaneGap);
    const int width = client.right - 2 * margin > 0 ? client.right - 2 * margin : 0;
    const int panes = client.bottom - top - status - gap > 0 ? client.bottom - top - status - gap : 0;
    const int listHeight = panes * ListShare / 100;
    HWND hex = HexOf(window);
    int hexWidth = HexViewLineWidth(hex) + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
    if (hexWidth > width)
        hexWidth = width;
    MoveWindow(ListOf(window), margin, top, width, listHeight, TRUE);
    MoveWindow(hex, margin, top + listHeight + gap, hexWidth, panes - listHeight, TRUE);
    HWND line = GetDlgItem(window, IDC_FIELDS_STATUS);
    const int lineHeight = DialogUnitsY(window, 8);
    MoveWindow(line, margin, client.bottom - status + (status - lineHeight) / 2, width, lineHeight, TRUE);
}

void ShowCaption(HWND window, const FieldWindowState& state)
{
    size_t cut = state.path.find_last_of(L"\\/");
    std::wstring name = state.path.substr(cut == PathString::npos ? 0 : cut + 1);
    SetWindowTextW(window, (name + CaptionEnd).c_str());
}

void OnInit(HWND window, FieldWindowState& state)
{
    FillToolMenu(window);
    HWND list = ListOf(window);
    // The columns and rows go in before the first paint, without redraws.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    InsertColumns(window, list, FieldColumnTable, FieldColumnCount);
    FitColumns(window, state);
    HexBytes bytes = {state.bytes.data, static_cast<long>(Layout::FullSize), state.bytes.length};
    SendMessageW(HexOf(window), HexSetBytes, 0, reinterpret_cast<LPARAM>(&bytes));
    ArrangePanes(window, state);
    ShowCaption(window, state);
    ApplyFilter(window, state);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ShowStatus(window, state);
}

LRESULT OnCustomDraw(const FieldWindowState& state, NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        size_t index = static_cast<size_t>(draw->nmcd.dwItemSpec);
        if (index < state.shown.size() && state.cells[state.shown[index]].grey) {
            draw->clrText = GetSysColor(COLOR_GRAYTEXT);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void OnItemChanged(HWND window, FieldWindowState& state, const NMLISTVIEW* change)
{
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0 ||
        change->iItem >= static_cast<int>(state.shown.size()))
        return;
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        FrameRange(window, state, state.shown[change->iItem]);
}

// A row chosen in the list: its range framed.
INT_PTR OnNotify(HWND window, FieldWindowState& state, NMHDR* header)
{
    if (header->idFrom != IDC_FIELDS_LIST || header->code != LVN_ITEMCHANGED)
        return FALSE;
    OnItemChanged(window, state, reinterpret_cast<NMLISTVIEW*>(header));
    return DialogAnswer(window, 0);
}

// The rows selected as Copy puts them: the header line of the titles, then
// one line a row, tab between the cells; every row shown when none is
// selected. In one of Copy's two forms: Cell turns a cell's text as shown (one of
// the replay's own texts when fileText) into the form's.
template <typename Text, typename Cell>
Text CopiedRows(HWND window, const FieldWindowState& state, Cell cell)
{
    const auto tab = static_cast<typename Text::value_type>('\t');
    const auto newline = static_cast<typename Text::value_type>('\n');
    Text text;
    for (int column = 0; column < FieldColumnCount; column++) {
        text += cell(FieldColumnTable[column].title, false);
        text += column + 1 < FieldColumnCount ? tab : newline;
    }
    std::vector<int> rows = SelectedItems(ListOf(window), static_cast<int>(state.shown.size()));
    if (rows.empty())
        for (size_t k = 0; k < state.shown.size(); k++)
            rows.push_back(static_cast<int>(k));
    for (int row : rows) {
        const RangeCells& cells = state.cells[state.shown[row]];
        for (int column = 0; column < FieldColumnCount; column++) {
            text += cell(cells.cells[column], (cells.fileTexts & (1u << column)) != 0);
            text += column + 1 < FieldColumnCount ? tab : newline;
        }
    }
    return text;
}

std::wstring SelectedRowsText(HWND window, const FieldWindowState& state)
{
    return CopiedRows<std::wstring>(window, state, [](const std::wstring& text, bool) { return text; });
}

// The same as an ANSI program's paste takes it: the replay's texts as the
// file holds them, the rest in the system's code page.
std::string SelectedRowsBytes(HWND window, const FieldWindowState& state)
{
    return CopiedRows<std::string>(window, state, [](const std::wstring& text, bool fileText) {
        return fileText ? ReplayTextBytes(text) : WideToAnsi(text);
    });
}

// Copy: in the hex view, the bytes it frames in hex; in the filter box, its
// own text as an edit box copies it; elsewhere the selected rows.
void OnCopy(HWND window, FieldWindowState& state)
{
    HWND focus = GetFocus();
    HWND filter = GetDlgItem(window, IDC_FIELDS_FILTER);
    if (focus == filter) {
        DWORD first = 0, last = 0;
        SendMessageW(filter, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
        if (first != last) {
            SendMessageW(filter, WM_COPY, 0, 0);
            return;
        }
    }
    if (focus == HexOf(window)) {
        LRESULT selection = SendMessageW(HexOf(window), HexGetSelection, 0, 0);
        long first = LOWORD(selection), count = HIWORD(selection);
        if (count <= 0 || first + count > Layout::FullSize)
            return;
        std::string hex;
        AppendHexBytes(hex, state.bytes.data + first, static_cast<size_t>(count), ' ');
        PutClipboardText(window, Cp1252ToWide(hex.c_str()) + L'\n');
        return;
    }
    PutClipboardTexts(window, SelectedRowsText(window, state), SelectedRowsBytes(window, state));
}

// Its own command: the hex view's caret moved.
const ToolCommand<FieldWindowState> FieldsCommandTable[] = {
    {IDC_FIELDS_HEX, HexCaretMoved, OnCaretMoved},
};

// The ranges the filter keeps, and a cell's text.
int ShownRows(const FieldWindowState& state)
{
    return static_cast<int>(state.shown.size());
}

std::wstring ShownCell(const FieldWindowState& state, int row, int column)
{
    return state.cells[state.shown[row]].cells[column];
}

// Made, laid out, notified (a row chosen); Copy, Esc (it closes) and the
// filter; its list drawn, its rows; the hex view's caret.
const ToolHandlers<FieldWindowState> FieldsHandlers = {
    OnInit,  ArrangePanes, OnNotify,     nullptr,   OnCopy,    nullptr, nullptr, nullptr,
    nullptr, ApplyFilter,  OnCustomDraw, ShownRows, ShownCell, nullptr,
    nullptr, CommandsOf(FieldsCommandTable), nullptr,
};

// The inspector open on path, or null.
HWND WindowOfPath(const PathChar* path)
{
    for (HWND window : WindowsOfKind(FieldsKind))
        if (lstrcmpiW(StateOf(window)->path.c_str(), path) == 0)
            return window;
    return nullptr;
}

}  // namespace

HWND OpenFieldWindow(const PathChar* path, HWND owner)
{
    if (!owner)
        owner = MainDialog;
    if (HWND found = WindowOfPath(path)) {
        BringToFront(found);
        return found;
    }
    if (!RegisterHexView())
        return nullptr;
    std::unique_ptr<FieldWindowState> state(new FieldWindowState());
    state->path = path;
    state->current = -1;
    LoadResult result = ReadReplayFileWithFacts(path, state->bytes, state->facts);
    if (result.status != LoadStatus::Loaded) {
        ShowCannotOpen(owner, path, result);
        return nullptr;
    }
    SummarizeReplay(state->bytes, state->summary);
    state->ranges = FieldRanges();
    state->cells.reserve(state->ranges.size());
    for (const FieldRange& range : state->ranges)
        state->cells.push_back(MakeCells(*state, range));
    return CreateToolWindow<FieldWindowState, FieldsKind, FieldsHandlers>(IDD_FIELDS, std::move(state), owner);
}

bool IsFieldWindow(HWND window)
{
    return IsWindowOfKind(window, FieldsKind);
}

void RefreshFieldWindows()
{
    for (HWND window : WindowsOfKind(FieldsKind)) {
        FieldWindowState* state = StateOf(window);
        for (size_t k = 0; k < state->ranges.size(); k++)
            state->cells[k] = MakeCells(*state, state->ranges[k]);
        FitColumns(window, *state);
        ApplyFilter(window, *state);
        // The hex view's text column is in the new code page.
        InvalidateRect(HexOf(window), nullptr, FALSE);
    }
}

void CloseFieldWindows()
{
    DestroyWindowsOfKind(FieldsKind);
}
