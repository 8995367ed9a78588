// The board of best times (View > Best times…, Ctrl+B in the list window):
// for each track and direction among the list's replays, every replay's
// records merged into one board (report/records_board.cpp). A chooser of
// the boards, each with its number of replays; the chosen board in a
// virtual list view: Place, Name, Car, Time, the replays that hold the
// entry, the first of them and the date of the earliest (First seen). A
// filter on names and cars, "Each driver's best", Copy, Enter to open the
// first replay; "History" (Ctrl+H) shows how the fastest record fell
// instead (board_history.cpp). The names are shown as the folder's aliases
// file gives them (list_aliases.h). The board follows the list: when the
// list's rows or its aliases change it is merged again, shortly after.
#include "viewer.h"

#include <commctrl.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anchored_controls.h"
#include "board_history.h"
#include "board_source.h"
#include "copied_rows.h"
#include "list_aliases.h"
#include "list_rows.h"
#include "record_time.h"
#include "resource.h"
#include "spreadsheet_cell.h"
#include "time_chart.h"
#include "tool_window.h"

HWND BoardWindow;

namespace {

// The board is merged again this long after the list's rows changed, at
// most once in that time however often they change.
const UINT MergeTimer = 1;
const UINT MergeDelayMs = 300;

enum BoardColumn {
    PlaceColumn,
    NameColumn,
    CarColumn,
    TimeColumn,
    HoldersColumn,
    FirstReplayColumn,
    FirstSeenColumn,
    BoardColumnCount
};

// The columns in order, each fitted to its texts when a board is shown
// (the names, cars and files up to a share of the list's width).
const ToolColumn BoardColumnTable[BoardColumnCount] = {
    {L"Place", true, 30, 0},          {L"Name", false, 90, 30},  {L"Car", false, 90, 30},
    {L"Time", true, 44, 0},           {L"Replays", true, 36, 0}, {L"First replay", false, 100, 35},
    {L"First seen", false, 60, 0},
};

const Anchor BoardAnchorTable[] = {
    {IDC_BOARD_FILTER, false, true, false},
    {IDC_BOARD_ROWS, false, true, true},
    {IDC_BOARD_CHART, false, true, false},
    {IDC_BOARD_STEPS, false, true, true},
};
const int BoardAnchorCount = sizeof BoardAnchorTable / sizeof BoardAnchorTable[0];

// A board or an entry named by its contents, to be found again after a
// merge.
struct BoardKey {
    std::string track;
    std::string direction;  // "" for the replays that state none
    bool set = false;
};

struct EntryKey {
    RecordText text;
    int32_t ticks;
    bool set = false;
};

struct BoardState {
    std::vector<RecordBoard> boards;
    std::vector<uint32_t> rank;    // of the pool's replays, as merged
    int chosen = -1;               // index into boards
    std::vector<uint32_t> places;  // entries of the chosen board in the view (all, or each driver's best)
    std::vector<uint32_t> shown;   // indices into places, those the filter keeps
    std::vector<std::wstring> words;
    bool eachDriver = false;
    bool history = false;  // the record's steps shown instead of the entries
    BoardHistory steps;
    bool mergeDue = false;
    BoardKey chosenKey;
    AnchoredLayout layout;
    std::vector<int> fitted;  // the columns' widths as last fitted
    HFONT font = nullptr;
};

// Its state (one board at a time), its list's context menu and its
// smallest size.
const ToolKind BoardKind = {
    L"Tarvik.Board", DeleteToolState<BoardState>, &BoardWindow, IDC_BOARD_ROWS, IDR_BOARDPOPUP, 250, 120,
    IDC_BOARD_FILTER, IDM_BOARD_FINDFILTER,
};

HWND BoardRows(HWND window)
{
    return GetDlgItem(window, IDC_BOARD_ROWS);
}

const RecordBoard* ChosenBoard(const BoardState& state)
{
    return state.chosen >= 0 && state.chosen < static_cast<int>(state.boards.size()) ? &state.boards[state.chosen]
                                                                                      : nullptr;
}

const BoardEntry& EntryAt(const BoardState& state, size_t item)
{
    return ChosenBoard(state)->entries[state.places[state.shown[item]]];
}

// The row of the entry's first replay in natural order, or null when it
// has gone since the merge.
const ListRow* FirstHolderRow(const BoardState& state, const BoardEntry& entry)
{
    const RecordBoard* board = ChosenBoard(state);
    return entry.holderCount == 0 ? nullptr : ListRowOfPooled(board->holders[entry.firstHolder]);
}

BoardKey KeyOfBoard(const RecordBoard& board)
{
    BoardKey key;
    key.track = board.track;
    key.direction = board.direction ? board.direction : "";
    key.set = true;
    return key;
}

bool SameBoard(const BoardKey& key, const RecordBoard& board)
{
    return key.set && key.track == board.track && key.direction == (board.direction ? board.direction : "");
}

// A cell's text as shown; fileText tells whether it is the replay's own.
std::wstring CellText(const BoardState& state, size_t item, int column, bool& fileText)
{
    const BoardEntry& entry = EntryAt(state, item);
    fileText = false;
    switch (column) {
    case PlaceColumn:
        return GroupedNumber(state.shown[item] + 1);
    case NameColumn:
        fileText = true;
        return ShownRecordName(ListFolderAliases(), entry.text->name);
    case CarColumn:
        fileText = true;
        return TextToWide(entry.text->car, true);
    case TimeColumn: {
        char time[16];
        FormatRecordTime(entry.ticks, time, sizeof time);
        return Cp1252ToWide(time);
    }
    case HoldersColumn:
        return GroupedNumber(entry.holderCount);
    case FirstReplayColumn: {
        const ListRow* row = FirstHolderRow(state, entry);
        return row ? std::wstring(RowName(*row)) : std::wstring();
    }
    case FirstSeenColumn: {
        if (entry.holderCount == 0)
            return std::wstring();
        const ListRow* row = ListRowOfPooled(FirstHolder(ListHistoryPool(), *ChosenBoard(state), entry, state.rank));
        return row ? RowText(*row, ModifiedColumn) : std::wstring();
    }
    default:
        return std::wstring();
    }
}

// The board's name in the chooser: "Schwarzwald, Forward (12 replays)".
std::wstring ChooserText(const RecordBoard& board)
{
    std::wstring text = TextToWide(board.track, !board.trackKnown);
    text += L", ";
    text += board.direction ? Cp1252ToWide(board.direction) : std::wstring(L"no direction");
    text += L" (" + GroupedNumber(board.replays) + (board.replays == 1 ? L" replay)" : L" replays)");
    return text;
}

void ShowBoardStatus(HWND window, const BoardState& state)
{
    std::wstring text;
    const RecordBoard* board = ChosenBoard(state);
    if (!board) {
        text = ListScanRunning() ? std::wstring(L"Reading\x2026") : std::wstring(L"No replays in the list");
    } else if (state.history) {
        text = BoardHistoryStatus(state.steps);
        if (ListScanRunning())
            text += L" (reading\x2026)";
    } else {
        size_t entries = state.places.size();
        text = GroupedNumber(entries) + (entries == 1 ? L" entry" : L" entries");
        if (state.shown.size() != entries)
            text = GroupedNumber(state.shown.size()) + L" of " + text + L" shown";
        text += L" from " + GroupedNumber(board->replays) + (board->replays == 1 ? L" replay" : L" replays");
        if (ListScanRunning())
            text += L" (reading\x2026)";
    }
    std::wstring aliases = AliasesProblem(ListFolderAliases());
    if (!aliases.empty())
        text += L"; " + aliases;
    SetDlgItemTextW(window, IDC_BOARD_STATUS, text.c_str());
}

EntryKey FocusedEntry(HWND window, const BoardState& state)
{
    EntryKey key;
    int item = static_cast<int>(
        SendMessageW(BoardRows(window), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (ChosenBoard(state) && item >= 0 && item < static_cast<int>(state.shown.size())) {
        const BoardEntry& entry = EntryAt(state, static_cast<size_t>(item));
        key.text = *entry.text;
        key.ticks = entry.ticks;
        key.set = true;
    }
    return key;
}

void SelectItem(HWND window, int item)
{
    SelectItemAlone(BoardRows(window), item);
}

// The filter's words kept by an entry's name or car.
bool EntryMatches(const BoardState& state, const BoardEntry& entry)
{
    if (state.words.empty())
        return true;
    std::wstring folded = FoldedText(ShownRecordName(ListFolderAliases(), entry.text->name) + L'\0' + TextToWide(entry.text->car, true));
    for (const std::wstring& word : state.words)
        if (folded.find(word) == std::wstring::npos)
            return false;
    return true;
}

// The chosen board's rows as the view, "Each driver's best" and the filter
// ask, with keep (when set) selected again.
void ShowChosen(HWND window, BoardState& state, const EntryKey& keep)
{
    const RecordBoard* board = ChosenBoard(state);
    state.places.clear();
    state.shown.clear();
    if (board) {
        if (state.eachDriver) {
            state.places = EachDriversBest(*board, CurrentAliases(ListFolderAliases()), ReplayTextPage());
        } else {
            state.places.resize(board->entries.size());
            for (uint32_t k = 0; k < state.places.size(); k++)
                state.places[k] = k;
        }
        for (uint32_t k = 0; k < state.places.size(); k++)
            if (EntryMatches(state, board->entries[state.places[k]]))
                state.shown.push_back(k);
    }
    HWND list = BoardRows(window);
    SendMessageW(list, LVM_SETITEMCOUNT, state.shown.size(), LVSICF_NOSCROLL);
    int found = -1;
    if (keep.set && board) {
        for (size_t k = 0; k < state.shown.size() && found < 0; k++) {
            const BoardEntry& entry = EntryAt(state, k);
            if (entry.ticks == keep.ticks && strcmp(entry.text->name, keep.text.name) == 0 &&
                strcmp(entry.text->car, keep.text.car) == 0)
                found = static_cast<int>(k);
        }
    }
    SelectItem(window, found);
    InvalidateRect(list, nullptr, FALSE);
    ShowBoardStatus(window, state);
}

// The board the window opens on: that of the track and direction of the
// replay the main window shows, when the list has it; else the one with
// the most replays (of equal counts the first).
int InitialBoard(const BoardState& state)
{
    const ReplaySummary& shown = MainWindowSummary();
    int most = state.boards.empty() ? -1 : 0;
    for (size_t k = 0; k < state.boards.size(); k++) {
        const RecordBoard& board = state.boards[k];
        if (MainWindowShowsReplay() && board.trackKnown == shown.trackKnown &&
            strcmp(board.track, shown.trackName) == 0 &&
            strcmp(board.direction ? board.direction : "", shown.direction ? shown.direction : "") == 0)
            return static_cast<int>(k);
        if (board.replays > state.boards[most].replays)
            most = static_cast<int>(k);
    }
    return most;
}

// The rows of the chosen board shown, and a cell's text as shown.
int ShownRows(const BoardState& state)
{
    return ChosenBoard(state) ? static_cast<int>(state.shown.size()) : 0;
}

std::wstring ShownCell(const BoardState& state, int row, int column)
{
    bool fileText = false;
    return CellText(state, static_cast<size_t>(row), column, fileText);
}

// The columns fitted to the texts of the chosen board's rows shown.
void FitColumns(HWND window, BoardState& state)
{
    if (!ChosenBoard(state))
        return;
    FitColumnsToCells(BoardRows(window), BoardColumnTable, BoardColumnCount, ShownRows(state),
                      [&state](int row, int column) { return ShownCell(state, row, column); }, state.fitted);
}

// Merges the list's replays again: the same board stays chosen (else the
// one InitialBoard picks), the same entry selected.
void MergeBoards(HWND window, BoardState& state)
{
    EntryKey keep = FocusedEntry(window, state);
    std::vector<uint32_t> rank;
    std::vector<uint32_t> firstOf;
    ListRecordOrder(rank, firstOf);
    state.boards = MergeRecordBoards(ListRecordPool(), rank, firstOf);
    state.rank = rank;
    HWND chooser = GetDlgItem(window, IDC_BOARD_CHOOSER);
    SendMessageW(chooser, WM_SETREDRAW, FALSE, 0);
    SendMessageW(chooser, CB_RESETCONTENT, 0, 0);
    state.chosen = InitialBoard(state);
    for (size_t k = 0; k < state.boards.size(); k++) {
        SendMessageW(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ChooserText(state.boards[k]).c_str()));
        if (SameBoard(state.chosenKey, state.boards[k]))
            state.chosen = static_cast<int>(k);
    }
    SendMessageW(chooser, CB_SETCURSEL, state.chosen, 0);
    SendMessageW(chooser, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(chooser, nullptr, TRUE);
    // While the list is read the counts still grow: the choice is kept
    // from the first merge after.
    if (ChosenBoard(state) && !state.chosenKey.set && !ListScanRunning())
        state.chosenKey = KeyOfBoard(*ChosenBoard(state));
    if (state.history)
        ShowBoardHistory(window, state.steps, ChosenBoard(state));
    ShowChosen(window, state, keep);
    FitColumns(window, state);
}

void OnChooserChanged(HWND window, BoardState& state)
{
    int at = static_cast<int>(SendDlgItemMessageW(window, IDC_BOARD_CHOOSER, CB_GETCURSEL, 0, 0));
    if (at < 0 || at >= static_cast<int>(state.boards.size()) || at == state.chosen)
        return;
    state.chosen = at;
    state.chosenKey = KeyOfBoard(state.boards[at]);
    if (state.history)
        ShowBoardHistory(window, state.steps, ChosenBoard(state));
    ShowChosen(window, state, EntryKey());
    FitColumns(window, state);
    SendMessageW(BoardRows(window), LVM_ENSUREVISIBLE, 0, FALSE);
}

void OnFilterChanged(HWND window, BoardState& state)
{
    state.words = FilterWordsOf(window, IDC_BOARD_FILTER);
    ShowChosen(window, state, FocusedEntry(window, state));
}

// Enter or a double click: the entry's first replay in the main window.
void OpenItem(HWND, BoardState& state, int item)
{
    if (!ChosenBoard(state) || item < 0 || item >= static_cast<int>(state.shown.size()))
        return;
    const ListRow* row = FirstHolderRow(state, EntryAt(state, static_cast<size_t>(item)));
    if (!row) {
        MessageBeep(MB_OK);
        return;
    }
    OpenInMainWindow(ListRowPath(*row).c_str());
}

void OpenFocusedItem(HWND window, BoardState& state)
{
    if (state.history) {
        OpenBoardHistoryStep(window, state.steps);
        return;
    }
    HWND rows = BoardRows(window);
    int item = static_cast<int>(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    OpenItem(window, state, item);
}

// Copy (Ctrl+C): the selected rows (every row shown when none is) under a
// header line, tab-separated; the names and cars as the replays hold them
// in the ANSI form. In the filter box, its own text.
void CopyRows(HWND window, BoardState& state)
{
    if (CopyFromFilter(GetDlgItem(window, IDC_BOARD_FILTER)))
        return;
    if (state.history) {
        CopyBoardHistory(window, state.steps);
        return;
    }
    if (!ChosenBoard(state))
        return;
    std::vector<int> items = SelectedItems(BoardRows(window), static_cast<int>(state.shown.size()));
    if (items.empty())
        for (size_t k = 0; k < state.shown.size(); k++)
            items.push_back(static_cast<int>(k));
    std::wstring text;
    std::string bytes;
    CopiedRows(BoardColumnTable, BoardColumnCount, items,
               [&state](int item, int column) {
                   const BoardEntry& entry = EntryAt(state, static_cast<size_t>(item));
                   bool fileText = false;
                   return RecordCopiedCell(CellText(state, static_cast<size_t>(item), column, fileText), *entry.text,
                                           column == NameColumn, column == CarColumn);
               },
               text, bytes);
    PutClipboardTable(window, text, bytes);
}

// History (its check box, Ctrl+H): the record's steps and their chart in
// place of the entries, the filter and "Each driver's best" (which are
// the entries') off meanwhile.
void ShowHistoryOrEntries(HWND window, BoardState& state)
{
    state.history = IsDlgButtonChecked(window, IDC_BOARD_HISTORY) == BST_CHECKED;
    CheckMenuItem(GetMenu(window), IDM_BOARD_HISTORY, MF_BYCOMMAND | (state.history ? MF_CHECKED : MF_UNCHECKED));
    if (state.history)
        ShowBoardHistory(window, state.steps, ChosenBoard(state));
    ShowWindow(BoardRows(window), state.history ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(window, IDC_BOARD_CHART), state.history ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_BOARD_STEPS), state.history ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_BOARD_EACHDRIVER, IDC_BOARD_FILTERLABEL, IDC_BOARD_FILTER})
        EnableWindow(GetDlgItem(window, id), !state.history);
    SetFocus(GetDlgItem(window, state.history ? IDC_BOARD_STEPS : IDC_BOARD_ROWS));
    ShowBoardStatus(window, state);
}

// Ctrl+H: History on or off.
void ToggleHistory(HWND window, BoardState& state)
{
    CheckDlgButton(window, IDC_BOARD_HISTORY, state.history ? BST_UNCHECKED : BST_CHECKED);
    ShowHistoryOrEntries(window, state);
}

// The History's steps and chart.
INT_PTR OnNotify(HWND window, BoardState& state, NMHDR* header)
{
    INT_PTR answer = FALSE;
    OnBoardHistoryNotify(window, state.steps, header, answer);
    return answer;
}

// Esc (the filter box's own taken): empties the filter box when it has
// text, else closes the board.
void OnEscape(HWND window, BoardState&)
{
    HWND filter = GetDlgItem(window, IDC_BOARD_FILTER);
    if (GetWindowTextLengthW(filter) > 0)
        SetWindowTextW(filter, L"");
    else
        DestroyWindow(window);
}

// A name that the aliases show otherwise: the name as stored, in its tip.
std::wstring NameTip(HWND list, int row, int column)
{
    const BoardState* state = ToolState<BoardState>(GetParent(list), BoardKind);
    if (column != NameColumn || !state || !ChosenBoard(*state) || row < 0 ||
        row >= static_cast<int>(state->shown.size()))
        return std::wstring();
    std::wstring stored = StoredNameWhenAliased(ListFolderAliases(), EntryAt(*state, static_cast<size_t>(row)).text->name);
    return stored.empty() ? stored : L"Stored in the replay as: " + stored;
}

void SetUpColumns(HWND window, BoardState& state)
{
    HWND list = GetDlgItem(window, IDC_BOARD_ROWS);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    state.font = GiveListFont(window, list, {IDC_BOARD_FILTER, IDC_BOARD_CHOOSER});
    InsertColumns(window, list, BoardColumnTable, BoardColumnCount);
    AttachCellTips(list, NameTip);
}

void OnEachDriver(HWND window, BoardState& state)
{
    state.eachDriver = IsDlgButtonChecked(window, IDC_BOARD_EACHDRIVER) == BST_CHECKED;
    ShowChosen(window, state, FocusedEntry(window, state));
}

void OnInit(HWND window, BoardState& state)
{
    FillToolMenu(window);
    SetUpColumns(window, state);
    SetUpBoardHistory(window);
    AnchorControls(window, state.layout, BoardAnchorTable, BoardAnchorCount, IDC_BOARD_STATUS);
    ShowWindow(GetDlgItem(window, IDC_BOARD_CHART), SW_HIDE);
    ShowWindow(GetDlgItem(window, IDC_BOARD_STEPS), SW_HIDE);
}

void OnSize(HWND window, BoardState& state)
{
    FollowAnchors(window, state.layout);
}

void OnDestroy(HWND window, BoardState& state)
{
    KillTimer(window, MergeTimer);
    if (state.font)
        DeleteObject(state.font);
}

// The merge that the list's changes made due.
INT_PTR OnOther(HWND window, BoardState& state, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_TIMER || wParam != MergeTimer)
        return FALSE;
    KillTimer(window, MergeTimer);
    state.mergeDue = false;
    MergeBoards(window, state);
    return TRUE;
}

// Its own commands; those the windows share by name below.
const ToolCommand<BoardState> BoardCommandTable[] = {
    {IDC_BOARD_CHOOSER, CBN_SELCHANGE, OnChooserChanged},
    {IDC_BOARD_EACHDRIVER, BN_CLICKED, OnEachDriver},
    {IDC_BOARD_HISTORY, BN_CLICKED, ShowHistoryOrEntries},
    {IDM_BOARD_HISTORY, AnyCode, ToggleHistory},
};

// Made, laid out, the History's notices, ended; Copy, Open, Esc and the
// filter; its rows; its own commands and the merge made due.
const ToolHandlers<BoardState> BoardHandlers = {
    OnInit,  OnSize,   OnNotify,        OnDestroy, CopyRows,  OpenFocusedItem, nullptr,
    nullptr, OnEscape, OnFilterChanged, nullptr,   ShownRows, ShownCell,       OpenItem,
    nullptr, CommandsOf(BoardCommandTable), OnOther,
};

// The open board's state, or null.
BoardState* OpenBoard()
{
    return ToolState<BoardState>(BoardWindow, BoardKind);
}

}  // namespace

HWND OpenBoardWindow()
{
    if (!ListWindow || !RegisterTimeChart())
        return nullptr;
    if (!BoardWindow) {
        std::unique_ptr<BoardState> made(new BoardState());
        if (!MakeToolWindow<BoardState, BoardKind, BoardHandlers>(IDD_BOARD, std::move(made), ListWindow))
            return nullptr;
        FollowAnchors(BoardWindow, OpenBoard()->layout);
    }
    wchar_t list[512] = L"";
    GetWindowTextW(ListWindow, list, 512);
    std::wstring caption = std::wstring(list) + L" - Best times";
    SetWindowTextW(BoardWindow, caption.c_str());
    MergeBoards(BoardWindow, *OpenBoard());
    BringToFront(BoardWindow);
    SetFocus(BoardRows(BoardWindow));
    return BoardWindow;
}

void ListRecordsChanged()
{
    BoardState* state = OpenBoard();
    if (!state || state->mergeDue)
        return;
    state->mergeDue = true;
    SetTimer(BoardWindow, MergeTimer, MergeDelayMs, nullptr);
}

void ListRecordsCleared()
{
    BoardState* state = OpenBoard();
    if (!state)
        return;
    // The entries point into the pool that is about to go.
    ClearBoardHistory(BoardWindow, state->steps);
    state->boards.clear();
    state->chosen = -1;
    state->places.clear();
    state->shown.clear();
    SendMessageW(BoardRows(BoardWindow), LVM_SETITEMCOUNT, 0, 0);
    SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_RESETCONTENT, 0, 0);
    ShowBoardStatus(BoardWindow, *state);
    ListRecordsChanged();
}
