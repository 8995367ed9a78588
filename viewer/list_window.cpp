// The list window: a folder's replays in a virtual list view, with a filter
// box, "Include sub-folders", a Cancel button for the scan and a status bar.
// Its rows are the window's own (kept on its thread); the scan thread hands
// them over in batches (list_scan.cpp). Sorting and filtering rearrange an
// array of row indices, never the control. Once a scan has ended the list
// follows its folder: a watch thread hands over the rows of files that
// came, changed or went (list_watch.cpp), put in place by list_follow.cpp.
// The rows' records go to a pool for the board of best times
// (board_window.cpp), and their copies are found by list_copies.cpp.
#include "viewer.h"

#include <commctrl.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "anchored_controls.h"
#include "board_source.h"
#include "list_copies.h"
#include "list_follow.h"
#include "list_rows.h"
#include "list_scan.h"
#include "list_watch.h"
#include "resource.h"
#include "scan_rows.h"
#include "tool_window.h"

HWND ListWindow;

namespace {

const UINT ScanMessage = WM_APP + 1;
const UINT WatchMessage = WM_APP + 2;

// Where each control goes when the window's size changes.
const Anchor AnchorTable[] = {
    {IDC_LIST_FILTER, false, true, false},
    {IDC_LIST_SUBFOLDERS, true, false, false},
    {IDC_LIST_CANCEL, true, false, false},
    {IDC_LIST_ROWS, false, true, true},
};
const int AnchorCount = sizeof AnchorTable / sizeof AnchorTable[0];

const wchar_t EllipsisText[] = L"\x2026";

// The columns from left to right as the list starts (the header can drag
// them elsewhere): the values a player compares first, then Same as and
// Modified, and the Note of the few files that are not replays last.
const int ColumnOrderTable[ListColumnCount] = {
    FileColumn, TrackColumn,  DriverColumn,   CarColumn, DirectionColumn,
    LapsColumn, BestTimeColumn, SameAsColumn, ModifiedColumn, NoteColumn,
};

// Its rows' context menu (the lists' own) and its smallest size.
const ToolKind ListKind = {IDC_LIST_ROWS, 0, 250, 120};

struct ListState {
    PathString folder;
    PathPrefix prefix;  // how the rows' names join the folder into paths
    bool recursive = false;
    std::vector<ListRow> rows;
    std::vector<int> shown;  // indices into rows, in the order shown
    std::vector<std::wstring> words;
    int sortColumn = -1;  // -1: the scan's order
    bool ascending = true;
    ListScan* scan = nullptr;
    WPARAM scanNumber = 0;
    bool scanning = false;
    size_t done = 0;
    size_t found = 0;
    bool cancelled = false;
    ScanResult result;
    PathString keepSelected;  // the file to select again once it arrives
    ListWatch* watch = nullptr;  // follows the folder once a scan has ended
    bool folderGone = false;
    bool early = false;  // the rows are a large folder's first files, until the scan's own come
    AnchoredLayout layout;
    // The width each column was last given, and whether the user has
    // given it another since (then it keeps the user's).
    int setWidth[ListColumnCount] = {};
    bool userSized[ListColumnCount] = {};
    bool fittedThisScan = false;
    HFONT font = nullptr;
    // The records of the replays read, for the board of best times: each
    // row's pooled replay. The row of each pooled replay is found again
    // once the rows have changed.
    RecordPool pool;
    CopyKeys copyKeys;  // every read row's size and hash, for the copies
    std::vector<int32_t> rowOfPooled;
    bool rowOfPooledStale = true;
};

ListState State;

// The texts of a column measured when the columns are fitted: of all the
// rows, and of a scan's first rows (soon to be fitted again).
const size_t MeasuredTexts = 48;
const size_t FirstMeasuredTexts = 8;

void FitColumns(size_t measured = MeasuredTexts);

HWND Rows()
{
    return GetDlgItem(ListWindow, IDC_LIST_ROWS);
}

std::wstring Grouped(size_t number)
{
    return GroupedNumber(number);
}

// "1 replay", "37 replays".
std::wstring Counted(size_t number, const wchar_t* one, const wchar_t* many)
{
    return Grouped(number) + L" " + (number == 1 ? one : many);
}

// The counts of the rows: "37 replays, 2 other files"; with a filter,
// how many of them are shown before: "5 of 39 shown: 37 replays, ...".
std::wstring RowCounts()
{
    size_t replays = 0;
    for (const ListRow& row : State.rows)
        replays += row.replay ? 1 : 0;
    // Counted where the copies are found: a scan's rows are not yet looked
    // at for copies.
    size_t copies = State.scanning ? 0 : State.copyKeys.copies;
    size_t others = State.rows.size() - replays;
    std::wstring text = Counted(replays, L"replay", L"replays");
    if (others > 0)
        text += L", " + Counted(others, L"other file", L"other files");
    if (copies > 0)
        text += L", " + Counted(copies, L"copy", L"copies");
    if (State.shown.size() != State.rows.size())
        text = Grouped(State.shown.size()) + L" of " + Grouped(State.rows.size()) + L" shown: " + text;
    return text;
}

// The problem with the folder given itself, or null.
const ScanProblem* FolderProblem()
{
    for (const ScanProblem& problem : State.result.problems)
        if (problem.path == State.folder)
            return &problem;
    return State.result.problems.empty() || !State.rows.empty() ? nullptr : &State.result.problems[0];
}

void ShowStatus()
{
    std::wstring text;
    if (State.scanning) {
        text = State.found == 0 ? std::wstring(L"Reading") + EllipsisText
                                : L"Reading " + Grouped(State.done) + L" of " + Grouped(State.found) + EllipsisText;
    } else if (const ScanProblem* problem = FolderProblem()) {
        LoadResult why = {LoadStatus::CannotRead, problem->error};
        text = L"This folder cannot be read: " + AnsiToWide(LoadResultText(why));
    } else if (State.rows.empty() && !State.cancelled) {
        text = L"No replays in this folder";
    } else {
        text = RowCounts();
        if (State.cancelled)
            text += L" (scan stopped)";
        size_t problems = State.result.problems.size();
        if (problems > 0)
            text += L" (" + Grouped(problems) + (problems == 1 ? L" folder" : L" folders") +
                    L" could not be read)";
    }
    if (State.folderGone && !FolderProblem())
        text = State.rows.empty() ? std::wstring(L"The folder is gone")
                                  : L"The folder is gone; its rows as last read: " + text;
    SetDlgItemTextW(ListWindow, IDC_LIST_STATUS, text.c_str());
}

int SelectedRow()
{
    int item = static_cast<int>(SendMessageW(Rows(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return item >= 0 && item < static_cast<int>(State.shown.size()) ? State.shown[item] : -1;
}

void SelectItem(int item)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Rows(), LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageW(Rows(), LVM_ENSUREVISIBLE, item, FALSE);
}

void ClearSelection()
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(Rows(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

// Selects the row of keepSelected when it is shown; true when it was.
bool SelectKept()
{
    if (State.keepSelected.empty())
        return false;
    for (size_t k = 0; k < State.shown.size(); k++) {
        if (State.rows[State.shown[k]].relative == State.keepSelected) {
            SelectItem(static_cast<int>(k));
            State.keepSelected.clear();
            return true;
        }
    }
    return false;
}

// Filters and sorts again, keeping the selected row selected.
void Rearrange()
{
    int selected = SelectedRow();
    ArrangeRows(State.rows, State.words, State.sortColumn, State.ascending, State.shown);
    ClearSelection();
    SendMessageW(Rows(), LVM_SETITEMCOUNT, State.shown.size(), 0);
    if (selected >= 0) {
        for (size_t k = 0; k < State.shown.size(); k++)
            if (State.shown[k] == selected)
                SelectItem(static_cast<int>(k));
    }
    SelectKept();
    InvalidateRect(Rows(), nullptr, FALSE);
    ShowStatus();
}

void ShowSortArrows()
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(Rows(), LVM_GETHEADER, 0, 0));
    for (int column = 0; column < ListColumnCount; column++) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == State.sortColumn)
            item.fmt |= State.ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
    }
}

void StopScan()
{
    EndListScan(State.scan);
    State.scan = nullptr;
    State.scanning = false;
}

void StopWatch()
{
    EndListWatch(State.watch);
    State.watch = nullptr;
    if (State.folderGone)
        GreyListRows(Rows(), false);
    State.folderGone = false;
}

// Follows the folder from the rows the scan read.
void StartWatch()
{
    std::vector<KnownFile> known;
    known.reserve(State.rows.size());
    for (const ListRow& row : State.rows)
        known.push_back(KnownFile{NameHash(row.relative), row.modified});
    State.watch = StartListWatch(ListWindow, WatchMessage, State.scanNumber, State.folder, State.recursive,
                                 std::move(known));
}

// A new row taken in: its records go to the pool, and its path is made
// again from its name when needed (RowPath).
void TakeRow(ListRow& row)
{
    if (row.summary) {
        row.pooled = PoolReplay(State.pool, *row.summary);
        row.summary.reset();
    }
    PathString().swap(row.path);
}

PathString PathOfRow(const ListRow& row)
{
    return RowPath(State.prefix, row);
}

// The name below the folder of a path that a row's file opens by, or ""
// for a path outside it.
PathString RelativeOf(const PathChar* path)
{
    PathString whole = path;
    for (const PathString* form : {&State.prefix.shortForm, &State.prefix.longForm}) {
        if (!form->empty() && whole.size() > form->size() && whole.compare(0, form->size(), *form) == 0)
            return whole.substr(form->size());
    }
    return PathString();
}

// The rows have changed: the board merges them again.
void RowsChanged()
{
    State.rowOfPooledStale = true;
    ListRecordsChanged();
}

void OnWatchBatch(WPARAM number)
{
    if (number != State.scanNumber || !State.watch)
        return;
    WatchBatch batch;
    TakeWatchBatch(State.watch, batch);
    // The copies: the keys of the rows the changes replace or take out,
    // before; a removal a listing found names its row only by a hash, and
    // then every group is found again.
    std::vector<PathString> named;
    bool byHash = false;
    for (const WatchChange& change : batch.changes) {
        byHash = byHash || change.relative.empty();
        named.push_back(change.relative);
        if (!change.oldRelative.empty())
            named.push_back(change.oldRelative);
    }
    size_t copiesBefore = 0;
    std::vector<uint64_t> before = byHash ? std::vector<uint64_t>() : KeysOfRows(State.rows, named, &copiesBefore);
    for (WatchChange& change : batch.changes)
        TakeRow(change.row);
    LiveRows live = {&State.rows, &State.shown, &State.words, State.sortColumn, State.ascending};
    FollowWatchBatch(Rows(), live, batch);
    std::vector<PathString> now;
    for (const WatchChange& change : batch.changes)
        if (!change.removed)
            now.push_back(change.relative);
    bool sameAsChanged = byHash ? MarkAllCopies(State.rows, State.prefix, State.copyKeys)
                                : MarkCopiesAfter(State.rows, State.prefix, State.copyKeys, before, copiesBefore,
                                                  KeysOfRows(State.rows, now));
    if (sameAsChanged)
        InvalidateRect(Rows(), nullptr, FALSE);
    if (!batch.changes.empty()) {
        RowsChanged();
        FollowManyCompareFiles();
    }
    if (batch.folderGone != State.folderGone) {
        State.folderGone = batch.folderGone;
        GreyListRows(Rows(), State.folderGone);
    }
    // A folder that could not be read at the scan and is there now.
    if (!State.folderGone && FolderProblem() && FolderProblem()->path == State.folder)
        State.result.problems.clear();
    ShowStatus();
}

void StartScan()
{
    StopScan();
    StopWatch();
    State.rows.clear();
    State.shown.clear();
    State.done = 0;
    State.found = 0;
    State.cancelled = false;
    State.result = ScanResult{};
    State.early = false;
    State.prefix = PrefixOfFolder(State.folder);
    State.fittedThisScan = false;
    ListRecordsCleared();
    State.pool = RecordPool{};
    State.copyKeys = CopyKeys{};
    State.rowOfPooledStale = true;
    SendMessageW(Rows(), LVM_SETITEMCOUNT, 0, 0);
    State.scanning = true;
    State.scanNumber++;
    State.scan = StartListScan(ListWindow, ScanMessage, State.scanNumber, State.folder, State.recursive);
    EnableWindow(GetDlgItem(ListWindow, IDC_LIST_CANCEL), TRUE);
    ShowStatus();
}

void OnScanBatch(WPARAM number)
{
    if (number != State.scanNumber || !State.scan)
        return;
    ScanBatch batch;
    TakeScanBatch(State.scan, batch);
    State.done = batch.done;
    State.found = batch.found;
    // The scan's own rows hold the early ones again, in their places (a
    // scan stopped before them keeps the early ones: rows read stay).
    bool stoppedEarly = batch.finished && batch.rows.empty() && batch.result.cancelled;
    if (State.early && (!batch.rows.empty() || (batch.finished && !stoppedEarly))) {
        int selected = SelectedRow();
        if (selected >= 0)
            State.keepSelected = State.rows[selected].relative;
        ClearSelection();
        State.rows.clear();
        State.shown.clear();
        State.early = false;
        RowsChanged();
        Rearrange();
    }
    // Early rows are shown at once, as the scan's first rows would be,
    // for the little while until those come.
    if (!batch.early.empty() && batch.rows.empty() && State.rows.empty() && !batch.finished) {
        batch.rows.swap(batch.early);
        State.early = true;
    }
    State.early = State.early && !batch.finished;
    if (!batch.rows.empty()) {
        size_t first = State.rows.size();
        for (ListRow& row : batch.rows) {
            TakeRow(row);
            State.rows.push_back(std::move(row));
        }
        RowsChanged();
        if (State.sortColumn < 0 && State.words.empty()) {
            // The scan's order unfiltered: the new rows go at the end.
            for (size_t k = first; k < State.rows.size(); k++)
                State.shown.push_back(static_cast<int>(k));
            SendMessageW(Rows(), LVM_SETITEMCOUNT, State.shown.size(),
                         LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
            SelectKept();
        } else {
            Rearrange();
        }
    }
    // The columns fit the first rows of a scan (measuring a few), and all
    // of them at its end.
    if (batch.finished || (!State.fittedThisScan && !State.rows.empty())) {
        FitColumns(batch.finished ? MeasuredTexts : FirstMeasuredTexts);
        State.fittedThisScan = true;
    }
    if (batch.finished) {
        State.cancelled = batch.result.cancelled;
        State.result = batch.result;
        MarkAllCopies(State.rows, State.prefix, State.copyKeys);
        // The rows and the pool grow no more but one at a time: what their
        // growth left spare goes.
        State.rows.shrink_to_fit();
        State.pool.replays.shrink_to_fit();
        State.pool.records.shrink_to_fit();
        InvalidateRect(Rows(), nullptr, FALSE);
        RowsChanged();
        StopScan();
        EnableWindow(GetDlgItem(ListWindow, IDC_LIST_CANCEL), FALSE);
        State.keepSelected.clear();
        if (!State.cancelled)
            StartWatch();
    }
    ShowStatus();
}

void SetUpColumns()
{
    HWND list = Rows();
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_DOUBLEBUFFER);
    State.font = GiveListFont(ListWindow, list, {IDC_LIST_FILTER});
    for (int column = 0; column < ListColumnCount; column++) {
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.fmt = ColumnFormat(column);
        lvc.cx = 60;
        lvc.pszText = const_cast<wchar_t*>(ColumnHeading(column));
        lvc.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
    }
    SendMessageW(list, LVM_SETCOLUMNORDERARRAY, ListColumnCount,
                 reinterpret_cast<LPARAM>(const_cast<int*>(ColumnOrderTable)));
    AttachCellTips(list);
}

// The width the widest of a column's texts needs. Of many rows only the
// longest texts (measured of them) are measured: a text's width follows
// its length closely enough once each digit is taken as the widest (the
// times, dates and numbers of a column are all of one length).
int LongestTextWidth(HWND list, int column, size_t measured)
{
    std::vector<std::pair<size_t, int>> lengths;
    lengths.reserve(State.rows.size());
    for (size_t k = 0; k < State.rows.size(); k++)
        lengths.push_back(std::make_pair(wcslen(RowText(State.rows[k], column)), static_cast<int>(k)));
    size_t count = std::min(measured, lengths.size());
    std::partial_sort(lengths.begin(), lengths.begin() + count, lengths.end(),
                      [](const std::pair<size_t, int>& a, const std::pair<size_t, int>& b) { return a.first > b.first; });
    const wchar_t digit = WidestDigit(list);
    int widest = 0;
    for (size_t k = 0; k < count && lengths[k].first > 0; k++)
        widest = std::max(widest, CellWidthFor(list, RowText(State.rows[lengths[k].second], column), digit));
    return widest;
}

// Each column as wide as its longest text (of the measured longest) and
// its title with the sort arrow, up to its share of the list's width; a
// column the user has resized keeps the user's width.
void FitColumns(size_t measured)
{
    HWND list = Rows();
    RECT client;
    GetClientRect(list, &client);
    int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    if (width < 0)
        width = 0;
    // Each width set would paint the list again at once (under Wine some
    // 50 ms a column): it is painted once, after the last.
    bool changed = false;
    for (int column = 0; column < ListColumnCount; column++) {
        int current = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
        if (State.setWidth[column] != 0 && current != State.setWidth[column])
            State.userSized[column] = true;
        if (State.userSized[column])
            continue;
        int heading = TitleWidthFor(list, ColumnHeading(column), true);
        int texts = State.rows.empty() ? 0 : LongestTextWidth(list, column, measured);
        int most = std::max(heading, width * ColumnMostShare(column) / 100);
        int fitted = std::min(std::max(heading, texts), most);
        if (fitted != current) {
            if (!changed)
                SendMessageW(list, WM_SETREDRAW, FALSE, 0);
            changed = true;
            SendMessageW(list, LVM_SETCOLUMNWIDTH, column, fitted);
        }
        State.setWidth[column] = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    }
    if (changed) {
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void ArrangeControls()
{
    FollowAnchors(ListWindow, State.layout);
    FitColumns();
}

void OnFilterChanged()
{
    State.words = FilterWordsOf(ListWindow, IDC_LIST_FILTER);
    Rearrange();
}

void OnColumnClick(int column)
{
    if (column == State.sortColumn) {
        State.ascending = !State.ascending;
    } else {
        State.sortColumn = column;
        State.ascending = true;
    }
    ShowSortArrows();
    Rearrange();
}

void OpenRow(int item)
{
    if (item < 0 || item >= static_cast<int>(State.shown.size()))
        return;
    OpenInMainWindow(PathOfRow(State.rows[State.shown[item]]).c_str());
}

// Of several rows selected, the focused one opens (or the first).
void OpenSelectedRow()
{
    int item = static_cast<int>(
        SendMessageW(Rows(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(Rows(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    OpenRow(item);
}

// The rows selected (indices into State.rows), in the order shown.
std::vector<int> SelectedRows()
{
    std::vector<int> selected;
    for (int item : SelectedItems(Rows(), static_cast<int>(State.shown.size())))
        selected.push_back(State.shown[item]);
    return selected;
}

// Compare (Ctrl+D): two rows selected, the first in the list as A; three
// to MaxCompareColumns, a column each in the list's order. For any other
// number of rows a beep, and the status line says why.
void CompareSelectedRows()
{
    std::vector<int> selected = SelectedRows();
    if (selected.size() < 2 || selected.size() > MaxCompareColumns) {
        // The status line says why nothing opens, until the next change.
        std::wstring text =
            selected.size() < 2
                ? L"To compare, select two rows (" +
                      (selected.empty() ? std::wstring(L"none") : Grouped(selected.size())) + L" selected)"
                : L"To compare, select at most " + Grouped(MaxCompareColumns) + L" rows (" +
                      Grouped(selected.size()) + L" selected)";
        SetDlgItemTextW(ListWindow, IDC_LIST_STATUS, text.c_str());
        MessageBeep(MB_OK);
        return;
    }
    if (selected.size() == 2) {
        OpenCompareWindow(PathOfRow(State.rows[selected[0]]).c_str(), PathOfRow(State.rows[selected[1]]).c_str(),
                          ListWindow);
        return;
    }
    std::vector<PathString> paths;
    for (int row : selected)
        paths.push_back(PathOfRow(State.rows[row]));
    OpenManyCompareWindow(paths, ListWindow);
}

// Fields (Ctrl+I): an inspector for each selected row.
void InspectSelectedRows()
{
    for (int row : SelectedRows())
        OpenFieldWindow(PathOfRow(State.rows[row]).c_str(), ListWindow);
}

// Copy (Ctrl+C): the selected rows with a header line; in the filter box,
// its own text as an edit box copies it.
void CopySelectedRows(HWND window)
{
    if (CopyFromFilter(GetDlgItem(window, IDC_LIST_FILTER)))
        return;
    std::vector<int> selected = SelectedRows();
    if (!selected.empty())
        PutClipboardTexts(window, RowsAsText(State.rows, selected), RowsAsBytes(State.rows, selected));
}

// Esc: in a filter box with text, empties it; during a scan, stops it;
// otherwise closes the list, as Ctrl+W does.
void OnEscape()
{
    HWND filter = GetDlgItem(ListWindow, IDC_LIST_FILTER);
    if (GetFocus() == filter && GetWindowTextLengthW(filter) > 0) {
        SetWindowTextW(filter, L"");
        return;
    }
    if (State.scanning && State.scan)
        CancelListScan(State.scan);
    else if (GetWindowTextLengthW(filter) > 0)
        SetWindowTextW(filter, L"");
    else
        DestroyWindow(ListWindow);
}

LRESULT OnDisplayInfo(NMLVDISPINFOW* info)
{
    LVITEMW& item = info->item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iItem >= static_cast<int>(State.shown.size()) ||
        item.iSubItem < 0 || item.iSubItem >= ListColumnCount)
        return 0;
    PutItemText(item, RowText(State.rows[State.shown[item.iItem]], item.iSubItem));
    return 0;
}

INT_PTR OnNotify(NMHDR* header)
{
    if (header->idFrom != IDC_LIST_ROWS)
        return FALSE;
    switch (header->code) {
    case LVN_GETDISPINFOW:
        OnDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(header));
        return TRUE;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        return TRUE;
    case LVN_ITEMACTIVATE:
        OpenRow(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR OnListCommand(HWND window, int id, int code)
{
    switch (id) {
    case IDOK:
        OpenSelectedRow();
        return TRUE;
    case IDCANCEL:
        OnEscape();
        return TRUE;
    case IDC_LIST_CANCEL:
        if (State.scan)
            CancelListScan(State.scan);
        return TRUE;
    case IDC_LIST_FILTER:
        if (code == EN_CHANGE)
            OnFilterChanged();
        return TRUE;
    case IDC_LIST_SUBFOLDERS:
        if (code == BN_CLICKED) {
            State.recursive = IsDlgButtonChecked(window, IDC_LIST_SUBFOLDERS) == BST_CHECKED;
            RescanListWindow();
        }
        return TRUE;
    case IDM_LIST_FINDFILTER:
        FocusFilter(window, IDC_LIST_FILTER);
        return TRUE;
    case IDM_LIST_RESCAN:
        RescanListWindow();
        return TRUE;
    case IDM_OPENFOLDER:
        OnOpenFolder(window);
        return TRUE;
    case IDM_OPENROW:
        OpenSelectedRow();
        return TRUE;
    case IDM_COMPARE:
        CompareSelectedRows();
        return TRUE;
    case IDM_COPY:
        CopySelectedRows(window);
        return TRUE;
    case IDM_FIELDS:
        InspectSelectedRows();
        return TRUE;
    case IDM_BESTTIMES:
        OpenBoardWindow();
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ListDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        ListWindow = window;
        FillToolMenu(window);
        SetUpColumns();
        AnchorControls(window, State.layout, AnchorTable, AnchorCount, IDC_LIST_STATUS);
        return TRUE;
    case WM_SIZE:
        if (ListWindow == window)
            ArrangeControls();
        return TRUE;
    case WM_NOTIFY: {
        // A dialog procedure answers through DWLP_MSGRESULT.
        INT_PTR handled = OnNotify(reinterpret_cast<NMHDR*>(lParam));
        SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
        return handled;
    }
    case WM_COMMAND:
        return OnListCommand(window, LOWORD(wParam), HIWORD(wParam));
    case ScanMessage:
        OnScanBatch(wParam);
        return TRUE;
    case WatchMessage:
        OnWatchBatch(wParam);
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_DESTROY:
        // The scan thread ends before the window and its rows go; so
        // does the board of its replays.
        StopScan();
        StopWatch();
        if (BoardWindow)
            DestroyWindow(BoardWindow);
        if (State.font)
            DeleteObject(State.font);
        State = ListState{};
        ListWindow = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}

// The folder's own name for the caption: its last part.
PathString FolderName(const PathString& folder)
{
    PathString name = folder;
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/'))
        name.pop_back();
    return LastPathPart(name);
}

}  // namespace

HWND OpenListWindow(const PathChar* folder)
{
    if (!ListWindow) {
        CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_LIST), nullptr, ToolDialogProc<ListKind, ListDlgProc>,
                           0);
        if (!ListWindow)
            return nullptr;
        PlaceBesideOpener(ListWindow, MainDialog);
        ArrangeControls();
    }
    State.folder = folder;
    State.keepSelected.clear();
    SetDlgItemTextW(ListWindow, IDC_LIST_FILTER, L"");
    SetWindowTextW(ListWindow, FolderName(State.folder).c_str());
    StartScan();
    BringToFront(ListWindow);
    SetFocus(Rows());
    return ListWindow;
}

const PathString& ListWindowFolder()
{
    static const PathString none;
    return ListWindow ? State.folder : none;
}

void RefreshListTexts()
{
    // The rows keep their texts as shown: read the folder again, keeping
    // sort, filter and the selected file, as F5 does.
    if (ListWindow)
        RescanListWindow();
}

void RescanListWindow()
{
    if (!ListWindow)
        return;
    int selected = SelectedRow();
    State.keepSelected = selected >= 0 ? State.rows[selected].relative : State.keepSelected;
    StartScan();
}

bool ListNeighbour(const PathChar* current, int step, PathString& out)
{
    if (!ListWindow || State.shown.empty())
        return false;
    int count = static_cast<int>(State.shown.size());
    PathString relative = RelativeOf(current);
    int at = -1;
    for (int k = 0; k < count && !relative.empty(); k++)
        if (State.rows[State.shown[k]].relative == relative)
            at = k;
    int next = at < 0 ? (step > 0 ? 0 : count - 1) : at + step;
    if (next < 0 || next >= count)
        return false;
    out = PathOfRow(State.rows[State.shown[next]]);
    return true;
}

void ShowListRowOf(const PathChar* path)
{
    if (!ListWindow)
        return;
    PathString relative = RelativeOf(path);
    for (size_t k = 0; k < State.shown.size() && !relative.empty(); k++) {
        if (State.rows[State.shown[k]].relative == relative) {
            ClearSelection();
            SelectItem(static_cast<int>(k));
            return;
        }
    }
}

bool ListScanRunning()
{
    return State.scanning;
}

const RecordPool& ListRecordPool()
{
    return State.pool;
}

void ListRecordOrder(std::vector<uint32_t>& rank, std::vector<uint32_t>& firstOf)
{
    size_t count = State.pool.replays.size();
    rank.assign(count, 0);
    firstOf.assign(count, BoardLeftOut);
    for (size_t k = 0; k < State.rows.size(); k++) {
        const ListRow& row = State.rows[k];
        if (row.pooled == NotPooled || row.pooled >= count)
            continue;
        rank[row.pooled] = static_cast<uint32_t>(k);
        firstOf[row.pooled] = row.pooled;
    }
    // A copy counts as its group's first file, which is a row as well.
    for (const ListRow& row : State.rows) {
        if (row.pooled == NotPooled || row.pooled >= count || !HasSameAs(row))
            continue;
        int first = FindRowNamed(State.rows, RowText(row, SameAsColumn));
        if (first >= 0 && State.rows[first].pooled != NotPooled)
            firstOf[row.pooled] = State.rows[first].pooled;
    }
}

const ListRow* ListRowOfPooled(uint32_t pooled)
{
    if (State.rowOfPooledStale) {
        State.rowOfPooled.assign(State.pool.replays.size(), -1);
        for (size_t k = 0; k < State.rows.size(); k++)
            if (State.rows[k].pooled < State.rowOfPooled.size())
                State.rowOfPooled[State.rows[k].pooled] = static_cast<int32_t>(k);
        State.rowOfPooledStale = false;
    }
    if (pooled >= State.rowOfPooled.size() || State.rowOfPooled[pooled] < 0)
        return nullptr;
    return &State.rows[static_cast<size_t>(State.rowOfPooled[pooled])];
}

PathString ListRowPath(const ListRow& row)
{
    return PathOfRow(row);
}
