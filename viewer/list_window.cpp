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
#include <memory>
#include <utility>

#include "anchored_controls.h"
#include "board_source.h"
#include "list_aliases.h"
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
// The filter of a text typed while keys wait (FilterLater).
const UINT_PTR FilterTimer = 1;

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
    DWORD countSetAt = 0;  // when a scan last set the list's item count
    HFONT font = nullptr;
    // The records and history of the replays read, for the board of best
    // times and the setup history: each row's pooled replay. The row of
    // each pooled replay is found again once the rows have changed.
    HistoryPool pool;
    CopyKeys copyKeys;  // every read row's size and hash, for the copies
    FolderAliases aliases;  // the folder's tarvik-aliases.txt
    std::vector<int32_t> rowOfPooled;
    bool rowOfPooledStale = true;
};

// Its state (one list at a time), its rows' context menu (the lists' own)
// and its smallest size.
const ToolKind ListKind = {
    L"Tarvik.List", DeleteToolState<ListState>, &ListWindow, IDC_LIST_ROWS, 0, 250, 120,
    IDC_LIST_FILTER, IDM_LIST_FINDFILTER,
};

// The texts of a column measured when the columns are fitted: of all the
// rows, and of a scan's first rows (soon to be fitted again).
const size_t MeasuredTexts = 48;
const size_t FirstMeasuredTexts = 8;

void FitColumns(HWND window, ListState& state, size_t measured = MeasuredTexts);

HWND Rows(HWND window)
{
    return GetDlgItem(window, IDC_LIST_ROWS);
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
std::wstring RowCounts(const ListState& state)
{
    size_t replays = 0;
    for (const ListRow& row : state.rows)
        replays += row.replay ? 1 : 0;
    // Counted where the copies are found: a scan's rows are not yet looked
    // at for copies.
    size_t copies = state.scanning ? 0 : state.copyKeys.copies;
    size_t others = state.rows.size() - replays;
    std::wstring text = Counted(replays, L"replay", L"replays");
    if (others > 0)
        text += L", " + Counted(others, L"other file", L"other files");
    if (copies > 0)
        text += L", " + Counted(copies, L"copy", L"copies");
    if (state.shown.size() != state.rows.size())
        text = Grouped(state.shown.size()) + L" of " + Grouped(state.rows.size()) + L" shown: " + text;
    return text;
}

// The problem with the folder given itself, or null.
const ScanProblem* FolderProblem(const ListState& state)
{
    for (const ScanProblem& problem : state.result.problems)
        if (problem.path == state.folder)
            return &problem;
    return state.result.problems.empty() || !state.rows.empty() ? nullptr : &state.result.problems[0];
}

void ShowStatus(HWND window, const ListState& state)
{
    std::wstring text;
    if (state.scanning) {
        text = state.found == 0 ? std::wstring(L"Reading") + EllipsisText
                                : L"Reading " + Grouped(state.done) + L" of " + Grouped(state.found) + EllipsisText;
    } else if (const ScanProblem* problem = FolderProblem(state)) {
        LoadResult why = {LoadStatus::CannotRead, problem->error};
        text = L"This folder cannot be read: " + AnsiToWide(LoadResultText(why));
    } else if (state.rows.empty() && !state.cancelled) {
        text = L"No replays in this folder";
    } else {
        text = RowCounts(state);
        if (state.cancelled)
            text += L" (scan stopped)";
        size_t problems = state.result.problems.size();
        if (problems > 0)
            text += L" (" + Grouped(problems) + (problems == 1 ? L" folder" : L" folders") +
                    L" could not be read)";
    }
    if (state.folderGone && !FolderProblem(state))
        text = state.rows.empty() ? std::wstring(L"The folder is gone")
                                  : L"The folder is gone; its rows as last read: " + text;
    SetDlgItemTextW(window, IDC_LIST_STATUS, text.c_str());
}

int SelectedRow(HWND window, const ListState& state)
{
    int item = static_cast<int>(SendMessageW(Rows(window), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return item >= 0 && item < static_cast<int>(state.shown.size()) ? state.shown[item] : -1;
}

void SelectItem(HWND window, int item)
{
    LVITEMW change = {};
    change.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    change.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Rows(window), LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&change));
    SendMessageW(Rows(window), LVM_ENSUREVISIBLE, item, FALSE);
}

void ClearSelection(HWND window)
{
    LVITEMW change = {};
    change.stateMask = LVIS_SELECTED;
    SendMessageW(Rows(window), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&change));
}

// Selects the row of keepSelected when it is shown; true when it was.
bool SelectKept(HWND window, ListState& state)
{
    if (state.keepSelected.empty())
        return false;
    for (size_t k = 0; k < state.shown.size(); k++) {
        if (state.keepSelected == RowName(state.rows[state.shown[k]])) {
            SelectItem(window, static_cast<int>(k));
            state.keepSelected.clear();
            return true;
        }
    }
    return false;
}

// Filters and sorts again, keeping the selected row selected. narrow: the
// words narrow those shown is arranged by, whose order stays; only the rows
// shown are filtered again.
void Rearrange(HWND window, ListState& state, bool narrow = false)
{
    int selected = SelectedRow(window, state);
    if (narrow)
        NarrowRows(state.rows, state.words, state.shown);
    else
        ArrangeRows(state.rows, state.words, state.sortColumn, state.ascending, state.shown);
    ClearSelection(window);
    SendMessageW(Rows(window), LVM_SETITEMCOUNT, state.shown.size(), 0);
    if (selected >= 0) {
        for (size_t k = 0; k < state.shown.size(); k++)
            if (state.shown[k] == selected)
                SelectItem(window, static_cast<int>(k));
    }
    SelectKept(window, state);
    InvalidateRect(Rows(window), nullptr, FALSE);
    ShowStatus(window, state);
}

void ShowSortArrows(HWND window, const ListState& state)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(Rows(window), LVM_GETHEADER, 0, 0));
    for (int column = 0; column < ListColumnCount; column++) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == state.sortColumn)
            item.fmt |= state.ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, column, reinterpret_cast<LPARAM>(&item));
    }
}

void StopScan(ListState& state)
{
    EndListScan(state.scan);
    state.scan = nullptr;
    state.scanning = false;
}

void StopWatch(HWND window, ListState& state)
{
    EndListWatch(state.watch);
    state.watch = nullptr;
    if (state.folderGone)
        GreyListRows(Rows(window), false);
    state.folderGone = false;
}

// Follows the folder from the rows the scan read.
void StartWatch(HWND window, ListState& state)
{
    std::vector<KnownFile> known;
    known.reserve(state.rows.size());
    for (const ListRow& row : state.rows)
        known.push_back(KnownFile{NameHash(RowName(row)), row.modified});
    state.watch = StartListWatch(FolderJob{window, WatchMessage, state.scanNumber, state.folder, state.recursive},
                                 std::move(known));
}

// A new row taken in: a replay's records go to the pool (summary: its
// replay's).
void TakeRow(ListState& state, ListRow& row, const ReplaySummary* summary)
{
    if (row.replay && summary)
        row.pooled = PoolHistoryReplay(state.pool, *summary, row.modified);
}

PathString PathOfRow(const ListState& state, const ListRow& row)
{
    return RowPath(state.prefix, row);
}

// The name below the folder of a path that a row's file opens by, or ""
// for a path outside it.
PathString RelativeOf(const ListState& state, const PathChar* path)
{
    PathString whole = path;
    for (const PathString* form : {&state.prefix.shortForm, &state.prefix.longForm}) {
        if (!form->empty() && whole.size() > form->size() && whole.compare(0, form->size(), *form) == 0)
            return whole.substr(form->size());
    }
    return PathString();
}

// The rows have changed: the board merges them again, the setup history
// asks again.
void RowsChanged(ListState& state)
{
    state.rowOfPooledStale = true;
    ListRecordsChanged();
    ListHistoryChanged();
}

void OnWatchBatch(HWND window, ListState& state, WPARAM number)
{
    WatchBatch batch;
    if (!TakeWatchBatch(state.watch, number, batch))
        return;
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
    std::vector<uint64_t> before = byHash ? std::vector<uint64_t>() : KeysOfRows(state.rows, named, &copiesBefore);
    for (WatchChange& change : batch.changes)
        TakeRow(state, change.row, change.summary.get());
    LiveRows live = {&state.rows, &state.shown, &state.words, state.sortColumn, state.ascending};
    FollowWatchBatch(Rows(window), live, batch);
    std::vector<PathString> now;
    for (const WatchChange& change : batch.changes)
        if (!change.removed)
            now.push_back(change.relative);
    bool sameAsChanged = byHash ? MarkAllCopies(state.rows, state.prefix, state.copyKeys)
                                : MarkCopiesAfter(state.rows, state.prefix, state.copyKeys, before, copiesBefore,
                                                  KeysOfRows(state.rows, now));
    if (sameAsChanged)
        InvalidateRect(Rows(window), nullptr, FALSE);
    if (batch.aliasesChanged)
        ReadFolderAliases(state.aliases, state.folder);
    if (!batch.changes.empty()) {
        RowsChanged(state);
        FollowManyCompareFiles();
    } else if (batch.aliasesChanged) {
        ListRecordsChanged();
    }
    if (batch.folderGone != state.folderGone) {
        state.folderGone = batch.folderGone;
        GreyListRows(Rows(window), state.folderGone);
    }
    // A folder that could not be read at the scan and is there now.
    if (!state.folderGone && FolderProblem(state) && FolderProblem(state)->path == state.folder)
        state.result.problems.clear();
    ShowStatus(window, state);
}

void StartScan(HWND window, ListState& state)
{
    StopScan(state);
    StopWatch(window, state);
    ReadFolderAliases(state.aliases, state.folder);
    state.rows.clear();
    state.shown.clear();
    state.done = 0;
    state.found = 0;
    state.cancelled = false;
    state.result = ScanResult{};
    state.early = false;
    state.prefix = PrefixOfFolder(state.folder);
    state.fittedThisScan = false;
    ListRecordsCleared();
    ListHistoryCleared(false);
    state.pool = HistoryPool{};
    state.copyKeys = CopyKeys{};
    state.rowOfPooledStale = true;
    SendMessageW(Rows(window), LVM_SETITEMCOUNT, 0, 0);
    state.scanning = true;
    state.scanNumber++;
    state.scan = StartListScan(FolderJob{window, ScanMessage, state.scanNumber, state.folder, state.recursive});
    EnableWindow(GetDlgItem(window, IDC_LIST_CANCEL), TRUE);
    ShowStatus(window, state);
}

// While a scan runs, the list's item count is set at most this often once
// the rows fill the list's page: each setting draws the scroll bar again
// (under Wine some 20 ms of the window's thread, against about 3 ms for
// the rest of a batch of rows), and rows past the page only move the scroll
// bar's thumb.
const DWORD CountIntervalMs = 250;

// The scan's new rows at the end of those shown, in the scan's order
// unfiltered: the list's item count set to them (now when force, or while
// the page is not full or a row is to be selected again, else when
// CountIntervalMs have passed), and the row selected before an F5
// selected again once it is in the list.
void CountScannedRows(HWND window, ListState& state, bool force)
{
    HWND list = Rows(window);
    size_t count = static_cast<size_t>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    if (count == state.shown.size())
        return;
    size_t page = static_cast<size_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    DWORD now = GetTickCount();
    if (!force && count > page && state.keepSelected.empty() && now - state.countSetAt < CountIntervalMs)
        return;
    SendMessageW(list, LVM_SETITEMCOUNT, state.shown.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    state.countSetAt = now;
    SelectKept(window, state);
}

void OnScanBatch(HWND window, ListState& state, WPARAM number)
{
    ScanBatch batch;
    if (!TakeScanBatch(state.scan, number, batch))
        return;
    state.done = batch.done;
    state.found = batch.found;
    // The scan's own rows hold the early ones again, in their places (a
    // scan stopped before them keeps the early ones: rows read stay).
    bool stoppedEarly = batch.finished && batch.rows.empty() && batch.result.cancelled;
    if (state.early && (!batch.rows.empty() || (batch.finished && !stoppedEarly))) {
        int selected = SelectedRow(window, state);
        if (selected >= 0)
            state.keepSelected = RowName(state.rows[selected]);
        ClearSelection(window);
        state.rows.clear();
        state.shown.clear();
        state.early = false;
        RowsChanged(state);
        Rearrange(window, state);
    }
    // Early rows are shown at once, as the scan's first rows would be,
    // for the little while until those come.
    if (!batch.early.empty() && batch.rows.empty() && state.rows.empty() && !batch.finished) {
        batch.rows.swap(batch.early);
        batch.summaries.swap(batch.earlySummaries);
        state.early = true;
    }
    state.early = state.early && !batch.finished;
    if (!batch.rows.empty()) {
        size_t first = state.rows.size();
        for (size_t k = 0; k < batch.rows.size(); k++) {
            TakeRow(state, batch.rows[k], k < batch.summaries.size() ? &batch.summaries[k] : nullptr);
            state.rows.push_back(std::move(batch.rows[k]));
        }
        RowsChanged(state);
        if (state.sortColumn < 0 && state.words.empty()) {
            // The scan's order unfiltered: the new rows go at the end.
            for (size_t k = first; k < state.rows.size(); k++)
                state.shown.push_back(static_cast<int>(k));
            CountScannedRows(window, state, batch.finished);
        } else {
            Rearrange(window, state);
        }
    }
    // The columns fit the first rows of a scan (measuring a few), and all
    // of them at its end.
    if (batch.finished || (!state.fittedThisScan && !state.rows.empty())) {
        FitColumns(window, state, batch.finished ? MeasuredTexts : FirstMeasuredTexts);
        state.fittedThisScan = true;
    }
    if (batch.finished) {
        if (state.sortColumn < 0 && state.words.empty())
            CountScannedRows(window, state, true);
        state.cancelled = batch.result.cancelled;
        state.result = batch.result;
        MarkAllCopies(state.rows, state.prefix, state.copyKeys);
        // The rows and the pool grow no more but one at a time: what their
        // growth left spare goes.
        state.rows.shrink_to_fit();
        state.pool.replays.shrink_to_fit();
        state.pool.setups.shrink_to_fit();
        state.pool.records.replays.shrink_to_fit();
        state.pool.records.records.shrink_to_fit();
        InvalidateRect(Rows(window), nullptr, FALSE);
        RowsChanged(state);
        StopScan(state);
        EnableWindow(GetDlgItem(window, IDC_LIST_CANCEL), FALSE);
        state.keepSelected.clear();
        if (!state.cancelled)
            StartWatch(window, state);
    }
    ShowStatus(window, state);
}

void SetUpColumns(HWND window, ListState& state)
{
    HWND list = Rows(window);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_DOUBLEBUFFER);
    state.font = GiveListFont(window, list, {IDC_LIST_FILTER});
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
int LongestTextWidth(const ListState& state, HWND list, int column, size_t measured)
{
    std::vector<std::pair<size_t, int>> lengths;
    lengths.reserve(state.rows.size());
    for (size_t k = 0; k < state.rows.size(); k++)
        lengths.push_back(std::make_pair(wcslen(RowText(state.rows[k], column)), static_cast<int>(k)));
    size_t count = std::min(measured, lengths.size());
    std::partial_sort(lengths.begin(), lengths.begin() + count, lengths.end(),
                      [](const std::pair<size_t, int>& a, const std::pair<size_t, int>& b) { return a.first > b.first; });
    const wchar_t digit = WidestDigit(list);
    int widest = 0;
    for (size_t k = 0; k < count && lengths[k].first > 0; k++)
        widest = std::max(widest, CellWidthFor(list, RowText(state.rows[lengths[k].second], column), digit));
    return widest;
}

// Each column as wide as its longest text (of the measured longest) and
// its title with the sort arrow, up to its share of the list's width; a
// column the user has resized keeps the user's width.
void FitColumns(HWND window, ListState& state, size_t measured)
{
    HWND list = Rows(window);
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
        if (state.setWidth[column] != 0 && current != state.setWidth[column])
            state.userSized[column] = true;
        if (state.userSized[column])
            continue;
        int heading = TitleWidthFor(list, ColumnHeading(column), true);
        int texts = state.rows.empty() ? 0 : LongestTextWidth(state, list, column, measured);
        int most = std::max(heading, width * ColumnMostShare(column) / 100);
        int fitted = std::min(std::max(heading, texts), most);
        if (fitted != current) {
            if (!changed)
                SendMessageW(list, WM_SETREDRAW, FALSE, 0);
            changed = true;
            SendMessageW(list, LVM_SETCOLUMNWIDTH, column, fitted);
        }
        state.setWidth[column] = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    }
    if (changed) {
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void ArrangeControls(HWND window, ListState& state)
{
    FollowAnchors(window, state.layout);
    FitColumns(window, state);
}

void ApplyFilter(HWND window, ListState& state)
{
    KillTimer(window, FilterTimer);
    std::vector<std::wstring> words = FilterWordsOf(window, IDC_LIST_FILTER);
    bool narrow = WordsNarrow(state.words, words);
    state.words.swap(words);
    Rearrange(window, state, narrow);
}

// Whether another key waits for the filter box: its text is then filtered
// once the keys typed meanwhile are in, not at each of them. A timer's
// message comes only when no key waits, so the text is filtered then even
// if the key waiting does not change it.
bool FilterLater(HWND window)
{
    HWND box = GetDlgItem(window, IDC_LIST_FILTER);
    MSG waiting;
    if (!PeekMessageW(&waiting, box, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) &&
        !PeekMessageW(&waiting, box, WM_CHAR, WM_CHAR, PM_NOREMOVE))
        return false;
    SetTimer(window, FilterTimer, USER_TIMER_MINIMUM, nullptr);
    return true;
}

void OnFilterChanged(HWND window, ListState& state)
{
    if (!FilterLater(window))
        ApplyFilter(window, state);
}

void OnColumnClick(HWND window, ListState& state, int column)
{
    if (column == state.sortColumn) {
        state.ascending = !state.ascending;
    } else {
        state.sortColumn = column;
        state.ascending = true;
    }
    ShowSortArrows(window, state);
    Rearrange(window, state);
}

void OpenRow(HWND, ListState& state, int item)
{
    if (item < 0 || item >= static_cast<int>(state.shown.size()))
        return;
    OpenInMainWindow(PathOfRow(state, state.rows[state.shown[item]]).c_str());
}

// Of several rows selected, the focused one opens (or the first).
void OpenSelectedRow(HWND window, ListState& state)
{
    int item = static_cast<int>(
        SendMessageW(Rows(window), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(Rows(window), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    OpenRow(window, state, item);
}

// The rows selected (indices into state.rows), in the order shown.
std::vector<int> SelectedRows(HWND window, const ListState& state)
{
    std::vector<int> selected;
    for (int item : SelectedItems(Rows(window), static_cast<int>(state.shown.size())))
        selected.push_back(state.shown[item]);
    return selected;
}

// Compare (Ctrl+D): two rows selected, the first in the list as A; three
// to MaxCompareColumns, a column each in the list's order. For any other
// number of rows a beep, and the status line says why.
void CompareSelectedRows(HWND window, ListState& state)
{
    std::vector<int> selected = SelectedRows(window, state);
    if (selected.size() < 2 || selected.size() > MaxCompareColumns) {
        // The status line says why nothing opens, until the next change.
        std::wstring text =
            selected.size() < 2
                ? L"To compare, select two rows (" +
                      (selected.empty() ? std::wstring(L"none") : Grouped(selected.size())) + L" selected)"
                : L"To compare, select at most " + Grouped(MaxCompareColumns) + L" rows (" +
                      Grouped(selected.size()) + L" selected)";
        SetDlgItemTextW(window, IDC_LIST_STATUS, text.c_str());
        MessageBeep(MB_OK);
        return;
    }
    if (selected.size() == 2) {
        OpenCompareWindow(PathOfRow(state, state.rows[selected[0]]).c_str(),
                          PathOfRow(state, state.rows[selected[1]]).c_str(), window);
        return;
    }
    std::vector<PathString> paths;
    for (int row : selected)
        paths.push_back(PathOfRow(state, state.rows[row]));
    OpenManyCompareWindow(paths, window);
}

// Setup history (Ctrl+H): of the focused row (or the first selected); a
// beep without one.
void OpenSelectedHistory(HWND window, ListState& state)
{
    HWND list = Rows(window);
    int item = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item < 0 || item >= static_cast<int>(state.shown.size()) || !state.rows[state.shown[item]].replay) {
        MessageBeep(MB_OK);
        return;
    }
    OpenSetupHistory(PathOfRow(state, state.rows[state.shown[item]]).c_str(), window);
}

// Fields (Ctrl+I): an inspector for each selected row.
void InspectSelectedRows(HWND window, ListState& state)
{
    for (int row : SelectedRows(window, state))
        OpenFieldWindow(PathOfRow(state, state.rows[row]).c_str(), window);
}

// Copy (Ctrl+C): the selected rows with a header line; in the filter box,
// its own text as an edit box copies it.
void CopySelectedRows(HWND window, ListState& state)
{
    if (CopyFromFilter(GetDlgItem(window, IDC_LIST_FILTER)))
        return;
    std::vector<int> selected = SelectedRows(window, state);
    if (!selected.empty())
        PutClipboardTable(window, RowsAsText(state.rows, selected), RowsAsBytes(state.rows, selected));
}

// Esc: in a filter box with text, empties it; during a scan, stops it;
// otherwise closes the list, as Ctrl+W does.
void OnEscape(HWND window, ListState& state)
{
    // The filter box with the focus and text has taken it already.
    HWND filter = GetDlgItem(window, IDC_LIST_FILTER);
    if (state.scanning && state.scan)
        CancelListScan(state.scan);
    else if (GetWindowTextLengthW(filter) > 0)
        SetWindowTextW(filter, L"");
    else
        DestroyWindow(window);
}

// A click on a title sorts by its column. A dialog procedure answers
// through DWLP_MSGRESULT.
INT_PTR OnNotify(HWND window, ListState& state, NMHDR* header)
{
    if (header->idFrom != IDC_LIST_ROWS || header->code != LVN_COLUMNCLICK)
        return FALSE;
    OnColumnClick(window, state, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    return DialogAnswer(window, 0);
}

// The rows shown, and a cell's text.
int ShownRows(const ListState& state)
{
    return static_cast<int>(state.shown.size());
}

std::wstring ShownCell(const ListState& state, int row, int column)
{
    return RowText(state.rows[state.shown[row]], column);
}

void OnCancelScan(HWND, ListState& state)
{
    if (state.scan)
        CancelListScan(state.scan);
}

void OnSubfolders(HWND window, ListState& state)
{
    state.recursive = IsDlgButtonChecked(window, IDC_LIST_SUBFOLDERS) == BST_CHECKED;
    RescanListWindow();
}

void OnRescan(HWND, ListState&)
{
    RescanListWindow();
}

void OnFolder(HWND window, ListState&)
{
    OnOpenFolder(window);
}

void OnBestTimes(HWND, ListState&)
{
    OpenBoardWindow();
}

void OnInit(HWND window, ListState& state)
{
    FillToolMenu(window);
    SetUpColumns(window, state);
    AnchorControls(window, state.layout, AnchorTable, AnchorCount, IDC_LIST_STATUS);
}

// The scan thread ends before the window and its rows go; so does the
// board of its replays.
void OnDestroy(HWND window, ListState& state)
{
    StopScan(state);
    StopWatch(window, state);
    if (BoardWindow)
        DestroyWindow(BoardWindow);
    ListHistoryCleared(true);
    if (state.font)
        DeleteObject(state.font);
}

// Files dropped on the list: opened as on any window (OnDropFiles).
void OnDrop(HWND window, ListState&, HDROP drop)
{
    OnDropFiles(drop, nullptr, window);
}

// The scan's and the watch's batches, and a filter put off.
INT_PTR OnOther(HWND window, ListState& state, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case ScanMessage:
        OnScanBatch(window, state, wParam);
        return TRUE;
    case WatchMessage:
        OnWatchBatch(window, state, wParam);
        return TRUE;
    case WM_TIMER:
        if (wParam != FilterTimer)
            return FALSE;
        ApplyFilter(window, state);
        return TRUE;
    default:
        return FALSE;
    }
}

// Its own commands; those the windows share by name below.
const ToolCommand<ListState> ListCommandTable[] = {
    {IDC_LIST_CANCEL, AnyCode, OnCancelScan},
    {IDC_LIST_SUBFOLDERS, BN_CLICKED, OnSubfolders},
    {IDM_LIST_RESCAN, AnyCode, OnRescan},
    {IDM_OPENFOLDER, AnyCode, OnFolder},
    {IDM_BESTTIMES, AnyCode, OnBestTimes},
    {IDM_SETUPHISTORY, AnyCode, OpenSelectedHistory},
};

// Made, laid out, notified (a title clicked), ended; Copy, Open, Fields and
// Compare of the rows selected, Esc and the filter; its rows; dropped
// files; its own commands, the scan's and the watch's batches.
const ToolHandlers<ListState> ListHandlers = {
    OnInit,           ArrangeControls,     OnNotify,            OnDestroy, CopySelectedRows, OpenSelectedRow,
    InspectSelectedRows, CompareSelectedRows, OnEscape, OnFilterChanged, nullptr, ShownRows, ShownCell, OpenRow,
    OnDrop, CommandsOf(ListCommandTable), OnOther,
};

// The folder's own name for the caption: its last part.
PathString FolderName(const PathString& folder)
{
    PathString name = folder;
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/'))
        name.pop_back();
    return LastPathPart(name);
}

// The open list's state, or null.
ListState* OpenList()
{
    return ToolState<ListState>(ListWindow, ListKind);
}

}  // namespace

HWND OpenListWindow(const PathChar* folder)
{
    if (!ListWindow) {
        std::unique_ptr<ListState> made(new ListState());
        if (!MakeToolWindow<ListState, ListKind, ListHandlers>(IDD_LIST, std::move(made), MainDialog))
            return nullptr;
        ArrangeControls(ListWindow, *OpenList());
    }
    ListState& state = *OpenList();
    state.folder = folder;
    state.keepSelected.clear();
    SetDlgItemTextW(ListWindow, IDC_LIST_FILTER, L"");
    SetWindowTextW(ListWindow, FolderName(state.folder).c_str());
    StartScan(ListWindow, state);
    BringToFront(ListWindow);
    SetFocus(Rows(ListWindow));
    return ListWindow;
}

const PathString& ListWindowFolder()
{
    static const PathString none;
    const ListState* state = OpenList();
    return state ? state->folder : none;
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
    ListState* state = OpenList();
    if (!state)
        return;
    int selected = SelectedRow(ListWindow, *state);
    state->keepSelected = selected >= 0 ? PathString(RowName(state->rows[selected])) : state->keepSelected;
    StartScan(ListWindow, *state);
}

bool ListNeighbour(const PathChar* current, int step, PathString& out)
{
    const ListState* state = OpenList();
    if (!state || state->shown.empty())
        return false;
    int count = static_cast<int>(state->shown.size());
    PathString relative = RelativeOf(*state, current);
    int at = -1;
    for (int k = 0; k < count && !relative.empty(); k++)
        if (relative == RowName(state->rows[state->shown[k]]))
            at = k;
    int next = at < 0 ? (step > 0 ? 0 : count - 1) : at + step;
    if (next < 0 || next >= count)
        return false;
    out = PathOfRow(*state, state->rows[state->shown[next]]);
    return true;
}

void ShowListRowOf(const PathChar* path)
{
    const ListState* state = OpenList();
    if (!state)
        return;
    PathString relative = RelativeOf(*state, path);
    for (size_t k = 0; k < state->shown.size() && !relative.empty(); k++) {
        if (relative == RowName(state->rows[state->shown[k]])) {
            ClearSelection(ListWindow);
            SelectItem(ListWindow, static_cast<int>(k));
            return;
        }
    }
}

bool ListScanRunning()
{
    const ListState* state = OpenList();
    return state && state->scanning;
}

FolderAliases* ListFolderAliases()
{
    ListState* state = OpenList();
    return state ? &state->aliases : nullptr;
}

const RecordPool& ListRecordPool()
{
    static const RecordPool none;
    const ListState* state = OpenList();
    return state ? state->pool.records : none;
}

void ListRecordOrder(std::vector<uint32_t>& rank, std::vector<uint32_t>& firstOf)
{
    rank.clear();
    firstOf.clear();
    const ListState* state = OpenList();
    if (state)
        PooledOrderOf(state->rows, state->pool.records.replays.size(), rank, firstOf);
}

const HistoryPool& ListHistoryPool()
{
    static const HistoryPool none;
    const ListState* state = OpenList();
    return state ? state->pool : none;
}

uint32_t ListPooledOfPath(const PathChar* path)
{
    const ListState* state = OpenList();
    if (!state)
        return NotPooled;
    int row = FindRowNamed(state->rows, RelativeOf(*state, path));
    return row < 0 ? NotPooled : state->rows[static_cast<size_t>(row)].pooled;
}

// The row of a pooled replay in the open list's state, or null.
const ListRow* RowOfPooledIn(ListState& state, uint32_t pooled)
{
    if (state.rowOfPooledStale) {
        state.rowOfPooled.assign(state.pool.records.replays.size(), -1);
        for (size_t k = 0; k < state.rows.size(); k++)
            if (state.rows[k].pooled < state.rowOfPooled.size())
                state.rowOfPooled[state.rows[k].pooled] = static_cast<int32_t>(k);
        state.rowOfPooledStale = false;
    }
    if (pooled >= state.rowOfPooled.size() || state.rowOfPooled[pooled] < 0)
        return nullptr;
    return &state.rows[static_cast<size_t>(state.rowOfPooled[pooled])];
}

const ListRow* ListRowOfPooled(uint32_t pooled)
{
    ListState* state = OpenList();
    return state ? RowOfPooledIn(*state, pooled) : nullptr;
}

void VisitListRowsOfPooled(const std::vector<uint32_t>& pooled,
                           const std::function<void(size_t, const ListRow*, const PathString&)>& visit)
{
    ListState* state = OpenList();
    for (size_t k = 0; k < pooled.size(); k++) {
        const ListRow* row = state ? RowOfPooledIn(*state, pooled[k]) : nullptr;
        visit(k, row, row ? PathOfRow(*state, *row) : PathString());
    }
}

PathString ListRowPath(const ListRow& row)
{
    const ListState* state = OpenList();
    return state ? PathOfRow(*state, row) : PathString();
}
