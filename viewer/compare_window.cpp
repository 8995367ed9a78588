// The compare window: two replays field by field in a list, the rows that
// differ marked and bold, "Only differences", "Swap", a status line. Each
// window keeps its two summaries; any number can be open, one per pair.
#include "viewer.h"

#include <commctrl.h>
#include <stdio.h>

#include <memory>
#include <utility>
#include <vector>

#include "compare.h"
#include "compare_parts.h"
#include "resource.h"
#include "spreadsheet_cell.h"
#include "tool_window.h"

namespace {

// The caption's join (LEFT RIGHT ARROW).
const wchar_t CaptionJoin[] = L" \x2194 ";

const char CannotOpenFormat[] = "Cannot open \"%s\":\n%s";
const char MessageCaption[] = "Tarvik";

enum CompareColumn { MarkColumn, FieldColumn, AColumn, BColumn, ChangeColumn, CompareColumnCount };

// The columns in order, each fitted to its texts (the bold ones of the
// rows that differ in bold); Copy's header line is the titles after the
// marks.
const ToolColumn CompareColumnTable[CompareColumnCount] = {
    {L"", false, 12, 0},  {CompareFieldTitle, false, 86, 0}, {L"A", false, 76, 0},
    {L"B", false, 76, 0}, {L"Change", true, 44, 0},
};

struct CompareState {
    PathString paths[2];
    ReplaySummary summaries[2];
    bool swapped;
    std::vector<FieldComparison> fields;
    HFONT font;  // the list's, for texts of any script
    HFONT boldFont;
    std::vector<int> fitted;  // the columns' widths as last fitted
};

// Its state, its list's context menu and its smallest size.
const ToolKind CompareKind = {
    L"Tarvik.Compare", DeleteToolState<CompareState>, nullptr, IDC_COMPARE_LIST, IDR_COMPAREPOPUP, 250, 120,
};

CompareState* StateOf(HWND window)
{
    return ToolState<CompareState>(window, CompareKind);
}

const PathString& PathA(const CompareState& state)
{
    return state.paths[state.swapped ? 1 : 0];
}

const PathString& PathB(const CompareState& state)
{
    return state.paths[state.swapped ? 0 : 1];
}

bool OnlyDifferences(HWND window)
{
    return IsDlgButtonChecked(window, IDC_COMPARE_ONLYDIFF) == BST_CHECKED;
}

void ShowCaption(HWND window, const CompareState& state)
{
    std::wstring caption = std::wstring(LastPathPart(PathA(state))) + CaptionJoin +
                           LastPathPart(PathB(state)) + CompareCaptionEnd;
    SetWindowTextW(window, caption.c_str());
}

void ShowStatus(HWND window, const CompareState& state)
{
    int differing = 0;
    for (const FieldComparison& field : state.fields)
        differing += field.differs ? 1 : 0;
    SetDlgItemTextW(window, IDC_COMPARE_STATUS,
                    CompareStatusText(differing, static_cast<int>(state.fields.size())).c_str());
}

// A field's cell in column as the list shows it.
std::wstring CellText(const FieldComparison& field, int column)
{
    switch (column) {
    case MarkColumn:
        return field.differs ? CompareDiffersMark : L"";
    case FieldColumn:
        return Cp1252ToWide(field.name.c_str());
    case AColumn:
        return TextToWide(field.a.c_str(), field.aFileText);
    case BColumn:
        return TextToWide(field.b.c_str(), field.bFileText);
    case ChangeColumn:
        return Cp1252ToWide(field.change.c_str());
    default:
        return std::wstring();
    }
}

// Every column as wide as its title and the texts of every field (those
// that differ in bold); a column the user sized keeps its width.
void FitColumns(HWND window, CompareState& state)
{
    FitColumnsToCells(
        GetDlgItem(window, IDC_COMPARE_LIST), CompareColumnTable, CompareColumnCount,
        static_cast<int>(state.fields.size()),
        [&state](int row, int column) { return CellText(state.fields[row], column); }, state.fitted, state.boldFont,
        [&state](int row, int) { return state.fields[row].differs; });
}

// The one function that writes the window's rows, caption and status from
// its two summaries, its side and its check box.
void ShowComparison(HWND window, CompareState& state)
{
    state.fields = CompareSummaries(state.summaries[state.swapped ? 1 : 0],
                                    state.summaries[state.swapped ? 0 : 1]);
    const bool onlyDifferences = OnlyDifferences(window);
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (size_t k = 0; k < state.fields.size(); k++) {
        const FieldComparison& field = state.fields[k];
        if (onlyDifferences && !field.differs)
            continue;
        for (int column = 0; column < CompareColumnCount; column++)
            SetCompareCell(list, row, column, CellText(field, column), static_cast<LPARAM>(k));
        row++;
    }
    FitColumns(window, state);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    ShowCaption(window, state);
    ShowStatus(window, state);
}

// Places the list and the strip under it in the window's client area.
void PlaceControls(HWND window, CompareState&)
{
    PlaceCompareControls(window, {IDC_COMPARE_ONLYDIFF, IDC_COMPARE_SWAP, IDC_COMPARE_STATUS});
}

void OnInit(HWND window, CompareState& state)
{
    FillToolMenu(window);
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    state.font = GiveListFont(window, list, {}, true);
    InsertColumns(window, list, CompareColumnTable, CompareColumnCount);
    state.boldFont = MakeBoldFont(list);
    AttachCellTips(list);
    PlaceControls(window, state);
    ShowComparison(window, state);
}

// The rows shown of the list, from the first one visible.
int FieldOfRow(HWND list, int row)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return static_cast<int>(item.lParam);
}

// A and B of a number are drawn again over the list's own drawing, on
// the right of their cells as numbers stand (a column has one alignment,
// and A and B hold texts as well): the cell's background, then its text.
void DrawNumbersRight(HWND list, const CompareState& state, HDC dc)
{
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    const bool focused = GetFocus() == list;
    const int padding = CellTextPadding(list) / 2;
    HGDIOBJ fontBefore = GetCurrentObject(dc, OBJ_FONT);
    const int modeBefore = SetBkMode(dc, TRANSPARENT);
    const COLORREF colorBefore = GetTextColor(dc);
    for (int row = top; row < count && row <= top + page; row++) {
        int field = FieldOfRow(list, row);
        if (field < 0 || static_cast<size_t>(field) >= state.fields.size() || !state.fields[field].numeric)
            continue;
        const FieldComparison& shown = state.fields[field];
        const bool selected = (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        COLORREF back = static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0));
        if (back == CLR_NONE || back == CLR_DEFAULT)
            back = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
        COLORREF fore = GetSysColor(COLOR_WINDOWTEXT);
        if (selected) {
            back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
            fore = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        }
        SelectObject(dc, shown.differs && state.boldFont ? state.boldFont
                                                          : reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        SetTextColor(dc, fore);
        const int columns[] = {AColumn, BColumn};
        for (int column : columns) {
            RECT cell = {};
            cell.top = column;
            cell.left = LVIR_BOUNDS;
            if (!SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)))
                continue;
            HBRUSH brush = CreateSolidBrush(back);
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
            std::wstring text = column == AColumn ? TextToWide(shown.a.c_str(), shown.aFileText)
                                                  : TextToWide(shown.b.c_str(), shown.bFileText);
            InflateRect(&cell, -padding, 0);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                      DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    SetTextColor(dc, colorBefore);
    SetBkMode(dc, modeBefore);
    SelectObject(dc, fontBefore);
}

LRESULT OnCustomDraw(const CompareState& state, NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT:
        DrawNumbersRight(draw->nmcd.hdr.hwndFrom, state, draw->nmcd.hdc);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT: {
        size_t field = static_cast<size_t>(draw->nmcd.lItemlParam);
        if (field < state.fields.size() && state.fields[field].differs && state.boldFont) {
            SelectObject(draw->nmcd.hdc, state.boldFont);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void OnCopy(HWND window, CompareState&)
{
    // The two files' lines, then the column titles.
    PutClipboardTable(window, CompareWindowText(window), CompareWindowBytes(window), 2);
}

// Compare: this window's A with a replay the user picks.
void OnCompare(HWND window, CompareState& state)
{
    const wchar_t* path = AskForFileToCompare(window, PathA(state));
    if (path)
        OpenCompareWindow(PathA(state).c_str(), path, window);
}

// Open: A in the main window, as Load file loads it.
void OnOpen(HWND, CompareState& state)
{
    LoadReplayPath(PathA(state).c_str());
    SetForegroundWindow(MainDialog);
}

void OnSwap(HWND window, CompareState& state)
{
    state.swapped = !state.swapped;
    ShowComparison(window, state);
}

// Fields (Ctrl+I and Ctrl+Shift+I): the inspector of A or of B.
void InspectA(HWND window, CompareState& state)
{
    OpenFieldWindow(PathA(state).c_str(), window);
}

void InspectB(HWND window, CompareState& state)
{
    OpenFieldWindow(PathB(state).c_str(), window);
}

void OnDestroy(HWND, CompareState& state)
{
    if (state.boldFont)
        DeleteObject(state.boldFont);
    if (state.font)
        DeleteObject(state.font);
}

// Dropped replays: a pair of them compared (OnDropFiles).
void OnDrop(HWND window, CompareState&, HDROP drop)
{
    OnDropFiles(drop, window, window);
}

// Its own commands; those the windows share by name below.
const ToolCommand<CompareState> CompareCommandTable[] = {
    {IDC_COMPARE_ONLYDIFF, AnyCode, ShowComparison},
    {IDC_COMPARE_SWAP, AnyCode, OnSwap},
    {IDM_FIELDS_B, AnyCode, InspectB},
};

// Made, laid out, ended; Copy, Open, Fields, Compare, Esc (it closes) and
// no filter; its list drawn; dropped replays; its own commands.
const ToolHandlers<CompareState> CompareHandlers = {
    OnInit,  PlaceControls, nullptr, OnDestroy, OnCopy,  OnOpen,  InspectA, OnCompare,
    nullptr, nullptr,       OnCustomDraw, nullptr, nullptr, nullptr, OnDrop, CommandsOf(CompareCommandTable), nullptr,
};

// Loads path into summary; a file that cannot be read gets the message box.
bool LoadForCompare(const PathChar* path, ReplaySummary& summary, HWND owner)
{
    LoadResult result = LoadReplaySummary(path, summary);
    if (result.status == LoadStatus::Loaded)
        return true;
    ShowCannotOpen(owner, path, result);
    return false;
}

bool SamePath(const PathString& path, const PathChar* other)
{
    return lstrcmpiW(path.c_str(), other) == 0;
}

// The window open on the pair, either way round, or null.
HWND WindowOfPair(const PathChar* a, const PathChar* b)
{
    for (HWND window : WindowsOfKind(CompareKind)) {
        const CompareState* state = StateOf(window);
        if ((SamePath(state->paths[0], a) && SamePath(state->paths[1], b)) ||
            (SamePath(state->paths[0], b) && SamePath(state->paths[1], a)))
            return window;
    }
    return nullptr;
}

}  // namespace

void ShowCannotOpen(HWND owner, const PathChar* path, const LoadResult& result)
{
    std::string name = WideToUtf8(path);
    std::string why = LoadResultText(result);
    std::vector<char> text(name.size() + why.size() + sizeof CannotOpenFormat);
    snprintf(text.data(), text.size(), CannotOpenFormat, name.c_str(), why.c_str());
    ShowMessage(owner, Utf8ToWide(text.data()));
}

void ShowMessage(HWND owner, const std::wstring& text)
{
    MessageBoxW(owner, text.c_str(), Cp1252ToWide(MessageCaption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

HWND OpenCompareWindow(const PathChar* a, const PathChar* b, HWND owner)
{
    if (!owner)
        owner = MainDialog;
    if (HWND found = WindowOfPair(a, b)) {
        BringToFront(found);
        return found;
    }
    std::unique_ptr<CompareState> state(new CompareState());
    state->paths[0] = a;
    state->paths[1] = b;
    if (!LoadForCompare(a, state->summaries[0], owner) || !LoadForCompare(b, state->summaries[1], owner))
        return nullptr;
    return CreateToolWindow<CompareState, CompareKind, CompareHandlers>(IDD_COMPARE, std::move(state), owner);
}

bool IsCompareWindow(HWND window)
{
    return IsWindowOfKind(window, CompareKind);
}

void CloseCompareWindows()
{
    DestroyWindowsOfKind(CompareKind);
    CloseManyCompareWindows();
}

void RefreshCompareWindows()
{
    for (HWND window : WindowsOfKind(CompareKind)) {
        if (CompareState* state = StateOf(window)) {
            RenewBoldFont(GetDlgItem(window, IDC_COMPARE_LIST), state->boldFont);
            ShowComparison(window, *state);
        }
    }
    RefreshManyCompareWindows();
}

namespace {

// The rows a compare window's Copy puts on the clipboard, in one of its two
// forms (CopiedValue, CopiedText). Text cells that a spreadsheet would run
// as a formula are guarded in both.
template <typename Text>
Text CopiedRows(HWND window, const CompareState& state)
{
    const auto tab = static_cast<typename Text::value_type>('\t');
    const auto newline = static_cast<typename Text::value_type>('\n');
    // The two files first, each on a line of its own under its column's name.
    Text text = CopiedText<Text>(CompareColumnTable[AColumn].title) + tab + CopiedText<Text>(PathA(state)) + newline +
                CopiedText<Text>(CompareColumnTable[BColumn].title) + tab + CopiedText<Text>(PathB(state)) + newline;
    for (int column = FieldColumn; column < CompareColumnCount; column++) {
        text += CopiedText<Text>(CompareColumnTable[column].title);
        text += column + 1 < CompareColumnCount ? tab : newline;
    }
    const bool onlyDifferences = OnlyDifferences(window);
    for (const FieldComparison& field : state.fields) {
        if (onlyDifferences && !field.differs)
            continue;
        Text a = CopiedValue<Text>(field.a.c_str(), field.aFileText);
        Text b = CopiedValue<Text>(field.b.c_str(), field.bFileText);
        if (field.text) {  // a number or a change ("-0.10", "+14") never
            DefuseCell(a);
            DefuseCell(b);
        }
        text += CopiedValue<Text>(field.name.c_str(), false) + tab + a + tab + b + tab +
                CopiedValue<Text>(field.change.c_str(), false) + newline;
    }
    return text;
}

}  // namespace

std::wstring CompareWindowText(HWND window)
{
    const CompareState* state = StateOf(window);
    return state ? CopiedRows<std::wstring>(window, *state) : std::wstring();
}

std::string CompareWindowBytes(HWND window)
{
    const CompareState* state = StateOf(window);
    return state ? CopiedRows<std::string>(window, *state) : std::string();
}
