// The setup history (View > Setup history…, Ctrl+H in the main window and
// the list window): every replay of one driver, car, track and direction,
// by date, with the time chart of their Best above the rows. "Any car" and
// "Any driver" widen it to the track and direction (then Driver and Car are
// columns). A row's Changes are what differs from the row before; a row
// whose Best beats every earlier row's says "new best" and is drawn bold.
//
// The replays come from the list window when it holds the replay's row
// (its history pool, kept as its rows came: the window only asks for one
// timeline), else from a scan of the replay's folder of the window's own
// (list_scan.cpp, on its thread). The window follows the list: when the
// list's rows change it asks again, shortly after.
#include "viewer.h"

#include <commctrl.h>

#include <stddef.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "anchored_controls.h"
#include "board_source.h"
#include "chart_rows.h"
#include "copied_rows.h"
#include "compare_parts.h"
#include "history_format.h"
#include "list_aliases.h"
#include "list_copies.h"
#include "list_live.h"
#include "list_rows.h"
#include "list_scan.h"
#include "record_time.h"
#include "replay_history.h"
#include "resource.h"
#include "scan_rows.h"
#include "time_chart.h"
#include "tool_window.h"

namespace {

const wchar_t CaptionMiddle[] = L" \x2014 Setup history";
const wchar_t NewBestText[] = L"new best";
const wchar_t ChangeSignsText[] = L"\x2192\x2212";

// The own scan's batches; the list's changes are followed this long after
// they came, at most once in that time.
const UINT ScanMessage = WM_APP + 1;
const UINT FollowTimer = 1;
const UINT FollowDelayMs = 300;

enum HistoryColumn {
    DateCell,
    FileCell,
    DriverCell,
    CarCell,
    LapsCell,
    BestCell,
    NewBestCell,
    ChangesCell,
    HistoryColumnCount
};

// Every column the window can show, in order; Driver and Car only when
// the history is widened.
const ToolColumn HistoryColumnTable[HistoryColumnCount] = {
    {L"Date", false, 60, 0},      {L"File", false, 80, 30},    {L"Driver", false, 60, 20},
    {L"Car", false, 60, 20},      {L"Laps", true, 22, 0},      {L"Best", true, 40, 0},
    {L"New best", false, 36, 0},  {L"Changes", false, 200, 70},
};

const Anchor HistoryAnchorTable[] = {
    {IDC_HISTORY_CHART, false, true, false},
    {IDC_HISTORY_ROWS, false, true, true},
};
const int HistoryAnchorCount = sizeof HistoryAnchorTable / sizeof HistoryAnchorTable[0];

// What a row shows of its replay, taken when the rows are made (the list's
// rows may move as it changes; the window asks again then).
struct ShownRow {
    PathString path;  // "" when its file is no row now
    std::wstring file;
    std::wstring date;
    std::wstring laps;
    std::string driver;  // as stored
    std::string car;
};

struct HistoryState {
    PathString subject;  // the replay it was opened on
    bool ownRows = false;  // read the replay's folder itself
    // The rows of the window's own scan, when it has one.
    PathString folder;
    PathPrefix prefix;
    ListScan* scan = nullptr;
    WPARAM scanNumber = 0;
    bool scanning = false;
    std::vector<ListRow> rows;
    HistoryPool pool;
    CopyKeys copyKeys;
    std::vector<int32_t> rowOfPooled;
    // What it shows.
    HistoryWiden widen;
    Timeline timeline;
    std::vector<ShownRow> shown;  // per entry
    bool subjectFound = false;
    // Per entry, made when first shown (a cache the cells fill).
    mutable std::vector<std::wstring> changes;
    mutable std::vector<bool> changesMade;
    std::vector<HistoryColumn> columns;  // the list's columns
    std::vector<int> fitted;
    bool followDue = false;
    AnchoredLayout layout;
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
};

// Its rows' context menu (the lists' own) and its smallest size.
const ToolKind HistoryKind = {
    L"Tarvik.SetupHistory", DeleteToolState<HistoryState>, nullptr, IDC_HISTORY_ROWS, 0, 250, 160,
};

HistoryState* StateOf(HWND window)
{
    return ToolState<HistoryState>(window, HistoryKind);
}

HWND Rows(HWND window)
{
    return GetDlgItem(window, IDC_HISTORY_ROWS);
}

HWND Chart(HWND window)
{
    return GetDlgItem(window, IDC_HISTORY_CHART);
}

// --- Where the replays come from ---

const HistoryPool& PoolOf(const HistoryState& state)
{
    return state.ownRows ? state.pool : ListHistoryPool();
}

// What each entry's row shows, from the list's rows or the window's own.
void TakeShownRows(HistoryState& state)
{
    const HistoryPool& pool = PoolOf(state);
    std::vector<uint32_t> pooled;
    for (const TimelineEntry& entry : state.timeline.entries)
        pooled.push_back(entry.replay);
    state.shown.assign(pooled.size(), ShownRow());
    auto take = [&state, &pool, &pooled](size_t k, const ListRow* row, const PathString& path) {
        ShownRow& shown = state.shown[k];
        const HistoryReplay& replay = pool.replays[pooled[k]];
        shown.driver = pool.drivers[replay.driver];
        shown.car = pool.cars[replay.car];
        if (!row)
            return;
        shown.path = path;
        shown.file = RowName(*row);
        shown.date = RowText(*row, ModifiedColumn);
        shown.laps = RowText(*row, LapsColumn);
    };
    if (!state.ownRows) {
        VisitListRowsOfPooled(pooled, take);
        return;
    }
    for (size_t k = 0; k < pooled.size(); k++) {
        int32_t at = pooled[k] < state.rowOfPooled.size() ? state.rowOfPooled[pooled[k]] : -1;
        const ListRow* row = at < 0 ? nullptr : &state.rows[static_cast<size_t>(at)];
        take(k, row, row ? RowPath(state.prefix, *row) : PathString());
    }
}

// The subject's replay in the pool, or NotPooled.
uint32_t SubjectPooled(const HistoryState& state)
{
    if (!state.ownRows)
        return ListPooledOfPath(state.subject.c_str());
    int row = FindRowNamed(state.rows, LastPathPart(state.subject));
    return row < 0 ? NotPooled : state.rows[static_cast<size_t>(row)].pooled;
}

// --- Cells ---

const TimelineEntry& EntryAt(const HistoryState& state, size_t item)
{
    return state.timeline.entries[item];
}

const std::wstring& ChangesOf(const HistoryState& state, size_t item)
{
    if (!state.changesMade[item]) {
        state.changesMade[item] = true;
        if (item > 0) {
            std::string line;
            const HistoryPool& pool = PoolOf(state);
            AppendChangesLine(line, HistoryChanges(pool, EntryAt(state, item - 1).replay, EntryAt(state, item).replay),
                              ReplayTextPage());
            state.changes[item] = Utf8ToWide(line);
        }
    }
    return state.changes[item];
}

// The list folder's aliases for the drivers' names while the rows are the
// list's (a folder read by the window itself has none of the list's).
FolderAliases* DriverAliases(const HistoryState& state)
{
    return state.ownRows ? nullptr : ListFolderAliases();
}

// A cell's text as shown; fileText tells whether it is the replay's own.
std::wstring CellText(const HistoryState& state, size_t item, HistoryColumn column, bool& fileText)
{
    const TimelineEntry& entry = EntryAt(state, item);
    const ShownRow& row = state.shown[item];
    fileText = false;
    switch (column) {
    case DateCell:
        return row.date;
    case FileCell:
        return row.file;
    case DriverCell:
        fileText = true;
        return ShownRecordName(DriverAliases(state), row.driver.c_str());
    case CarCell:
        fileText = true;
        return TextToWide(row.car.c_str(), true);
    case LapsCell:
        return row.laps;
    case BestCell: {
        if (!entry.hasBest)
            return std::wstring();
        char time[16];
        FormatRecordTime(entry.bestTicks, time, sizeof time);
        return Cp1252ToWide(time);
    }
    case NewBestCell:
        return entry.newBest ? NewBestText : L"";
    case ChangesCell:
        fileText = true;
        return ChangesOf(state, item);
    default:
        return std::wstring();
    }
}

// A cell as Copy takes it: the replay's texts as the file holds them too.
CopiedCell CopiedCellOf(const HistoryState& state, size_t item, HistoryColumn column)
{
    CopiedCell cell;
    bool fileText = false;
    cell.text = CellText(state, item, column, fileText);
    cell.fileBytes = fileText;
    if (column == DriverCell)
        cell.bytes = ShownRecordNameBytes(DriverAliases(state), state.shown[item].driver.c_str());
    else if (column == CarCell)
        cell.bytes = state.shown[item].car;
    else if (fileText)
        cell.bytes = ReplayTextBytes(cell.text);
    return cell;
}

// --- What it shows ---

void ShowStatus(HWND window, const HistoryState& state)
{
    std::wstring text;
    size_t count = state.timeline.entries.size();
    bool reading = state.ownRows ? state.scanning : ListScanRunning();
    if (!state.subjectFound) {
        text = reading ? std::wstring(L"Reading\x2026") : std::wstring(L"The replay is not among those read");
    } else {
        size_t bests = 0;
        for (const TimelineEntry& entry : state.timeline.entries)
            bests += entry.newBest ? 1 : 0;
        text = GroupedNumber(count) + (count == 1 ? L" replay, " : L" replays, ") + GroupedNumber(bests) +
               (bests == 1 ? L" new best" : L" new bests");
        if (reading)
            text += L" (reading\x2026)";
    }
    SetDlgItemTextW(window, IDC_HISTORY_STATUS, text.c_str());
}

void ShowChart(HWND window, const HistoryState& state)
{
    const HistoryPool& pool = PoolOf(state);
    std::vector<ChartPoint> points;
    points.reserve(state.timeline.entries.size());
    for (const TimelineEntry& entry : state.timeline.entries)
        points.push_back(ChartPoint{pool.replays[entry.replay].date, entry.hasBest ? entry.bestTicks : -1,
                                    entry.newBest});
    SendMessageW(Chart(window), ChartSetPoints, points.size(), reinterpret_cast<LPARAM>(points.data()));
}

// The rows whose Changes are looked at when the columns are fitted: the
// changes of each row are made by comparing two replays' setups, and the
// column takes at most its share of the width anyway (a cut one shows
// whole in its tooltip).
const size_t MeasuredChanges = 64;

// Of each column, the texts measured when it is fitted: the longest few (a
// text's width follows its length closely enough once each digit is taken
// as the widest, and a measure is slow under Wine).
const size_t MeasuredTexts = 12;

// Each column as wide as its longest texts, measured in the bold font of
// the new bests' rows (the widest any row needs).
void FitColumns(HWND window, HistoryState& state)
{
    size_t count = state.timeline.entries.size();
    std::vector<ToolColumn> table;
    std::vector<std::vector<std::wstring>> longest;
    for (HistoryColumn column : state.columns) {
        table.push_back(HistoryColumnTable[column]);
        std::vector<std::wstring> texts;
        for (size_t row = 0; row < count; row++) {
            if (column == ChangesCell && row >= MeasuredChanges && !state.changesMade[row])
                continue;
            bool fileText = false;
            texts.push_back(CellText(state, row, column, fileText));
        }
        size_t kept = std::min(MeasuredTexts, texts.size());
        std::partial_sort(texts.begin(), texts.begin() + static_cast<ptrdiff_t>(kept), texts.end(),
                          [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
        texts.resize(kept);
        longest.push_back(texts);
    }
    FitColumnsToCells(Rows(window), table.data(), static_cast<int>(table.size()),
                      static_cast<int>(std::min(MeasuredTexts, count)),
                      [&longest](int row, int column) {
                          const std::vector<std::wstring>& texts = longest[static_cast<size_t>(column)];
                          return static_cast<size_t>(row) < texts.size() ? texts[static_cast<size_t>(row)]
                                                                         : std::wstring();
                      },
                      state.fitted, state.boldFont, [](int, int) { return true; });
}

// The columns of the history as widened now.
void SetUpColumns(HWND window, HistoryState& state)
{
    HWND list = Rows(window);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0))
        ;
    state.columns.clear();
    bool wide = state.widen.anyCar || state.widen.anyDriver;
    std::vector<ToolColumn> table;
    for (int column = 0; column < HistoryColumnCount; column++) {
        if (!wide && (column == DriverCell || column == CarCell))
            continue;
        state.columns.push_back(static_cast<HistoryColumn>(column));
        table.push_back(HistoryColumnTable[column]);
    }
    InsertColumns(window, list, table.data(), static_cast<int>(table.size()));
    state.fitted.clear();
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

// The path of the focused row (of the selected when none has the focus),
// to select again once the rows are made anew.
PathString FocusedPath(HWND window, const HistoryState& state)
{
    HWND list = Rows(window);
    int item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (item < 0 || item >= static_cast<int>(state.shown.size()))
        return PathString();
    return state.shown[static_cast<size_t>(item)].path;
}

void SelectRow(HWND window, int item)
{
    SelectChartRow(Rows(window), Chart(window), item);
}

// Asks for the subject's timeline again: the rows, the chart and the
// status, the row of keep selected again (else the subject's).
void ShowTimeline(HWND window, HistoryState& state, const PathString& keep)
{
    uint32_t subject = SubjectPooled(state);
    state.subjectFound = subject != NotPooled;
    state.timeline = Timeline{};
    if (state.subjectFound) {
        std::vector<uint32_t> rank;
        std::vector<uint32_t> firstOf;
        if (state.ownRows)
            PooledOrderOf(state.rows, state.pool.replays.size(), rank, firstOf);
        else
            ListRecordOrder(rank, firstOf);
        state.timeline = TimelineOf(PoolOf(state), subject, state.widen, rank, firstOf);
    }
    TakeShownRows(state);
    size_t count = state.timeline.entries.size();
    state.changes.assign(count, std::wstring());
    state.changesMade.assign(count, false);
    HWND list = Rows(window);
    // Painted once, after the rows, the selection and the widths.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // None first: the rows selected go with them.
    SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    int found = -1;
    const PathString& wanted = keep.empty() ? state.subject : keep;
    for (size_t k = 0; k < count && found < 0; k++)
        if (state.shown[k].path == wanted)
            found = static_cast<int>(k);
    ShowChart(window, state);
    SelectRow(window, found);
    FitColumns(window, state);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    ShowStatus(window, state);
}

// --- The window's own scan of the replay's folder ---

void StopScan(HistoryState& state)
{
    EndListScan(state.scan);
    state.scan = nullptr;
    state.scanning = false;
}

void StartOwnScan(HWND window, HistoryState& state)
{
    StopScan(state);
    state.ownRows = true;
    state.folder = FolderOf(state.subject);
    state.prefix = PrefixOfFolder(state.folder);
    state.rows.clear();
    state.pool = HistoryPool{};
    state.copyKeys = CopyKeys{};
    state.rowOfPooled.clear();
    state.timeline = Timeline{};
    state.shown.clear();
    SendMessageW(Rows(window), LVM_SETITEMCOUNT, 0, 0);
    state.scanning = true;
    state.scanNumber++;
    state.scan = StartListScan(FolderJob{window, ScanMessage, state.scanNumber, state.folder, false});
    ShowStatus(window, state);
}

void OnScanBatch(HWND window, HistoryState& state, WPARAM number)
{
    ScanBatch batch;
    if (!TakeScanBatch(state.scan, number, batch))
        return;
    // The early rows of a large folder come again with the scan's own.
    for (size_t k = 0; k < batch.rows.size(); k++) {
        ListRow& row = batch.rows[k];
        if (row.replay && k < batch.summaries.size())
            row.pooled = PoolHistoryReplay(state.pool, batch.summaries[k], row.modified);
        state.rows.push_back(std::move(row));
    }
    if (!batch.finished)
        return;
    StopScan(state);
    MarkAllCopies(state.rows, state.prefix, state.copyKeys);
    state.rowOfPooled.assign(state.pool.replays.size(), -1);
    for (size_t k = 0; k < state.rows.size(); k++)
        if (state.rows[k].pooled < state.rowOfPooled.size())
            state.rowOfPooled[state.rows[k].pooled] = static_cast<int32_t>(k);
    ShowTimeline(window, state, PathString());
}

// The list's rows, when the list holds the subject's; else its folder read.
void ChooseSource(HWND window, HistoryState& state)
{
    if (ListWindow && ListPooledOfPath(state.subject.c_str()) != NotPooled) {
        StopScan(state);
        state.ownRows = false;
        state.rows.clear();
        state.pool = HistoryPool{};
        state.rowOfPooled.clear();
        ShowTimeline(window, state, PathString());
    } else {
        StartOwnScan(window, state);
    }
}

// --- Commands ---

std::vector<int> SelectedRows(HWND window, const HistoryState& state)
{
    return SelectedItems(Rows(window), static_cast<int>(state.timeline.entries.size()));
}

void OpenRow(const HistoryState& state, int item)
{
    if (item < 0 || item >= static_cast<int>(state.shown.size()))
        return;
    const PathString& path = state.shown[static_cast<size_t>(item)].path;
    if (path.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    OpenInMainWindow(path.c_str());
}

void OpenFocusedRow(HWND window, HistoryState& state)
{
    HWND list = Rows(window);
    int item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    OpenRow(state, item);
}

// Ctrl+D: two rows side by side, three or more a column each, in date
// order; for fewer a beep, and the status line says why.
void CompareSelected(HWND window, HistoryState& state)
{
    std::vector<PathString> paths;
    for (int item : SelectedRows(window, state))
        paths.push_back(state.shown[static_cast<size_t>(item)].path);
    if (paths.size() < 2 || paths.size() > MaxCompareColumns) {
        std::wstring text = paths.size() < 2 ? L"To compare, select two rows or more"
                                             : L"To compare, select at most " + GroupedNumber(MaxCompareColumns) +
                                                   L" rows";
        SetDlgItemTextW(window, IDC_HISTORY_STATUS, text.c_str());
        MessageBeep(MB_OK);
        return;
    }
    if (paths.size() == 2)
        OpenCompareWindow(paths[0].c_str(), paths[1].c_str(), window);
    else
        OpenManyCompareWindow(paths, window);
}

void InspectSelected(HWND window, HistoryState& state)
{
    for (int item : SelectedRows(window, state))
        OpenFieldWindow(state.shown[static_cast<size_t>(item)].path.c_str(), window);
}

// The rows as Copy puts them on the clipboard: the selected rows (every
// row when none is) under a header line, tab-separated; the texts that a
// spreadsheet would run as a formula guarded.
void RowsText(HWND window, HistoryState& state, std::wstring& text, std::string& bytes)
{
    std::vector<int> items = SelectedRows(window, state);
    if (items.empty())
        for (size_t k = 0; k < state.timeline.entries.size(); k++)
            items.push_back(static_cast<int>(k));
    std::vector<ToolColumn> table;
    for (HistoryColumn column : state.columns)
        table.push_back(HistoryColumnTable[column]);
    CopiedRows(table.data(), static_cast<int>(table.size()), items,
               [&state](int item, int column) {
                   return CopiedCellOf(state, static_cast<size_t>(item), state.columns[static_cast<size_t>(column)]);
               },
               text, bytes);
}

// Copy (Ctrl+C): the rows as text and the chart as a picture.
void CopyRows(HWND window, HistoryState& state)
{
    std::wstring text;
    std::string bytes;
    RowsText(window, state, text, bytes);
    PutClipboardTableAndPicture(window, text, bytes, ChartPicture(Chart(window)));
}

void OnWiden(HWND window, HistoryState& state)
{
    PathString keep = FocusedPath(window, state);
    state.widen.anyCar = IsDlgButtonChecked(window, IDC_HISTORY_ANYCAR) == BST_CHECKED;
    state.widen.anyDriver = IsDlgButtonChecked(window, IDC_HISTORY_ANYDRIVER) == BST_CHECKED;
    SetUpColumns(window, state);
    ShowTimeline(window, state, keep);
}

// A new best's row in bold.
LRESULT OnCustomDraw(const HistoryState& state, NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        size_t item = static_cast<size_t>(draw->nmcd.dwItemSpec);
        bool bold = item < state.timeline.entries.size() && state.timeline.entries[item].newBest;
        SelectObject(draw->nmcd.hdc, bold && state.boldFont ? state.boldFont
                                                            : reinterpret_cast<HFONT>(SendMessageW(
                                                                  draw->nmcd.hdr.hwndFrom, WM_GETFONT, 0, 0)));
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// The chart and the rows as one selection.
INT_PTR OnNotify(HWND window, HistoryState&, NMHDR* header)
{
    return OnChartRowsNotify(Rows(window), Chart(window), header) ? DialogAnswer(window, 0) : FALSE;
}

// The rows shown, a cell's text, a row activated (a double click).
int ShownRows(const HistoryState& state)
{
    return static_cast<int>(state.timeline.entries.size());
}

std::wstring ShownCell(const HistoryState& state, int row, int column)
{
    if (column >= static_cast<int>(state.columns.size()))
        return std::wstring();
    bool fileText = false;
    return CellText(state, static_cast<size_t>(row), state.columns[static_cast<size_t>(column)], fileText);
}

void OnActivate(HWND, HistoryState& state, int row)
{
    OpenRow(state, row);
}

void OnInit(HWND window, HistoryState& state)
{
    FillToolMenu(window);
    HWND list = Rows(window);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    state.font = GiveListFont(window, list, {});
    // The changes' arrow and minus sign, which the lists' face may lack.
    HFONT shown = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    HFONT drawn = FontWithGlyphs(shown, std::wstring(ChangeSignsText) + PageLetters(ReplayTextPage()));
    if (drawn && drawn != shown)
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(drawn), FALSE);
    state.boldFont = MakeBoldFont(list);
    SendMessageW(Chart(window), WM_SETFONT, SendMessageW(window, WM_GETFONT, 0, 0), FALSE);
    SetUpColumns(window, state);
    AttachCellTips(list);
    AnchorControls(window, state.layout, HistoryAnchorTable, HistoryAnchorCount, IDC_HISTORY_STATUS);
}

void OnSize(HWND window, HistoryState& state)
{
    FollowAnchors(window, state.layout);
}

// The scan thread ends before the window goes (its state is deleted
// after, with the window).
void OnDestroy(HWND window, HistoryState& state)
{
    KillTimer(window, FollowTimer);
    StopScan(state);
    if (state.font)
        DeleteObject(state.font);
    if (state.boldFont)
        DeleteObject(state.boldFont);
    state.font = nullptr;
    state.boldFont = nullptr;
}

// The list followed shortly after its rows changed; the own scan's
// batches.
INT_PTR OnOther(HWND window, HistoryState& state, UINT message, WPARAM wParam, LPARAM)
{
    if (message == ScanMessage) {
        OnScanBatch(window, state, wParam);
        return TRUE;
    }
    if (message != WM_TIMER || wParam != FollowTimer)
        return FALSE;
    KillTimer(window, FollowTimer);
    state.followDue = false;
    // A list that no longer holds the replay (another folder read into it):
    // the replay's folder read instead.
    if (!state.ownRows && !ListScanRunning() && ListPooledOfPath(state.subject.c_str()) == NotPooled)
        StartOwnScan(window, state);
    else if (!state.ownRows)
        ShowTimeline(window, state, FocusedPath(window, state));
    return TRUE;
}

// Its own commands; those the windows share by name below.
const ToolCommand<HistoryState> HistoryCommandTable[] = {
    {IDC_HISTORY_ANYCAR, BN_CLICKED, OnWiden},
    {IDC_HISTORY_ANYDRIVER, BN_CLICKED, OnWiden},
};

// Made, laid out, the chart's notices, ended; Copy, Open, Fields,
// Compare; its rows drawn, their cells, a row activated; its own commands,
// the list followed and the own scan.
const ToolHandlers<HistoryState> HistoryHandlers = {
    OnInit,       OnSize,    OnNotify,  OnDestroy, CopyRows,   OpenFocusedRow, InspectSelected,
    CompareSelected, nullptr, nullptr,  OnCustomDraw, ShownRows, ShownCell,   OnActivate,
    nullptr,      CommandsOf(HistoryCommandTable), OnOther,
};

}  // namespace

HWND OpenSetupHistory(const PathChar* path, HWND owner)
{
    if (!path || !*path || !RegisterTimeChart())
        return nullptr;
    std::vector<HWND> open = WindowsOfKind(HistoryKind);
    HWND window = open.empty() ? nullptr : open.front();
    if (!window) {
        std::unique_ptr<HistoryState> made(new HistoryState());
        window = MakeToolWindow<HistoryState, HistoryKind, HistoryHandlers>(IDD_HISTORY, std::move(made),
                                                                             owner ? owner : MainDialog);
        if (!window)
            return nullptr;
        FollowAnchors(window, StateOf(window)->layout);
    }
    HistoryState& state = *StateOf(window);
    state.subject = path;
    std::wstring caption = std::wstring(LastPathPart(state.subject)) + CaptionMiddle + CompareCaptionEnd;
    SetWindowTextW(window, caption.c_str());
    ChooseSource(window, state);
    BringToFront(window);
    SetFocus(Rows(window));
    return window;
}

bool IsHistoryWindow(HWND window)
{
    return window && StateOf(window) != nullptr;
}

void CloseHistoryWindows()
{
    DestroyWindowsOfKind(HistoryKind);
}

void RefreshHistoryWindows()
{
    for (HWND window : WindowsOfKind(HistoryKind)) {
        HistoryState& state = *StateOf(window);
        ShowTimeline(window, state, FocusedPath(window, state));
    }
}

void ListHistoryChanged()
{
    for (HWND window : WindowsOfKind(HistoryKind)) {
        HistoryState& state = *StateOf(window);
        if (state.ownRows || state.followDue)
            continue;
        state.followDue = true;
        SetTimer(window, FollowTimer, FollowDelayMs, nullptr);
    }
}

void ListHistoryCleared(bool listGoes)
{
    for (HWND window : WindowsOfKind(HistoryKind)) {
        HistoryState& state = *StateOf(window);
        if (state.ownRows)
            continue;
        // The entries name replays of the pool that is about to go.
        state.timeline = Timeline{};
        state.shown.clear();
        state.subjectFound = false;
        SendMessageW(Rows(window), LVM_SETITEMCOUNT, 0, 0);
        SendMessageW(Chart(window), ChartSetPoints, 0, 0);
        if (listGoes) {
            StartOwnScan(window, state);
        } else {
            ShowStatus(window, state);
            ListHistoryChanged();
        }
    }
}

std::wstring HistoryWindowText(HWND window)
{
    std::wstring text;
    std::string bytes;
    if (HistoryState* state = StateOf(window))
        RowsText(window, *state, text, bytes);
    return text;
}
