// The board's History (board_history.h).
#include "board_history.h"

#include "board_source.h"
#include "chart_rows.h"
#include "copied_rows.h"
#include "list_aliases.h"
#include "list_rows.h"
#include "record_time.h"
#include "resource.h"
#include "time_chart.h"
#include "tool_window.h"
#include "viewer.h"

namespace {

enum StepColumn { StepDate, StepFile, StepName, StepCar, StepTime, StepGain, StepColumnCount };

const ToolColumn StepColumnTable[StepColumnCount] = {
    {L"Date", false, 60, 0}, {L"File", false, 80, 30}, {L"Name", false, 80, 25},
    {L"Car", false, 80, 25}, {L"Time", true, 40, 0},   {L"Gain", true, 40, 0},
};

HWND Steps(HWND window)
{
    return GetDlgItem(window, IDC_BOARD_STEPS);
}

HWND Chart(HWND window)
{
    return GetDlgItem(window, IDC_BOARD_CHART);
}

std::wstring TimeText(int64_t hundredths)
{
    char text[24];
    FormatHundredths(hundredths, "", text, sizeof text);
    return Cp1252ToWide(text);
}

std::wstring CellText(const BoardHistory& history, size_t item, int column)
{
    const ProgressionStep& step = history.progression.steps[item];
    const ListRow* row = ListRowOfPooled(step.replay);
    switch (column) {
    case StepDate:
        return row ? RowText(*row, ModifiedColumn) : std::wstring();
    case StepFile:
        return row ? std::wstring(RowName(*row)) : std::wstring();
    case StepName:
        return ShownRecordName(ListFolderAliases(), step.text->name);
    case StepCar:
        return TextToWide(step.text->car, true);
    case StepTime:
        return TimeText(RecordHundredths(step.ticks));
    case StepGain:
        // As the times are shown: the difference of their hundredths.
        return item == 0 || !step.hasGain
                   ? std::wstring()
                   : TimeText(RecordHundredths(history.progression.steps[item - 1].ticks) -
                              RecordHundredths(step.ticks));
    default:
        return std::wstring();
    }
}

int FocusedStep(HWND window, const BoardHistory& history)
{
    HWND list = Steps(window);
    int item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (item < 0)
        item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return item < static_cast<int>(history.progression.steps.size()) ? item : -1;
}

void OpenStep(const BoardHistory& history, int item)
{
    if (item < 0 || item >= static_cast<int>(history.progression.steps.size()))
        return;
    const ListRow* row = ListRowOfPooled(history.progression.steps[static_cast<size_t>(item)].replay);
    if (!row) {
        MessageBeep(MB_OK);
        return;
    }
    OpenInMainWindow(ListRowPath(*row).c_str());
}

}  // namespace

void SetUpBoardHistory(HWND window)
{
    HWND list = Steps(window);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    SendMessageW(list, WM_SETFONT, SendDlgItemMessageW(window, IDC_BOARD_ROWS, WM_GETFONT, 0, 0), FALSE);
    InsertColumns(window, list, StepColumnTable, StepColumnCount);
    AttachCellTips(list);
    SendMessageW(Chart(window), WM_SETFONT, SendMessageW(window, WM_GETFONT, 0, 0), FALSE);
}

void ShowBoardHistory(HWND window, BoardHistory& history, const RecordBoard* board)
{
    history.progression = Progression{};
    if (board) {
        std::vector<uint32_t> rank;
        std::vector<uint32_t> firstOf;
        ListRecordOrder(rank, firstOf);
        history.progression = ProgressionOf(ListHistoryPool(), board->key, rank, firstOf);
    }
    const std::vector<ProgressionStep>& steps = history.progression.steps;
    const HistoryPool& pool = ListHistoryPool();
    std::vector<ChartPoint> points;
    for (const ProgressionStep& step : steps)
        points.push_back(ChartPoint{pool.replays[step.replay].date, step.ticks, true});
    SendMessageW(Chart(window), ChartSetPoints, points.size(), reinterpret_cast<LPARAM>(points.data()));
    HWND list = Steps(window);
    SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, steps.size(), LVSICF_NOSCROLL);
    SelectChartRow(list, Chart(window), -1);
    InvalidateRect(list, nullptr, FALSE);
    FitColumnsToCells(list, StepColumnTable, StepColumnCount, static_cast<int>(steps.size()),
                      [&history](int row, int column) { return CellText(history, static_cast<size_t>(row), column); },
                      history.fitted);
}

void ClearBoardHistory(HWND window, BoardHistory& history)
{
    history.progression = Progression{};
    SendMessageW(Steps(window), LVM_SETITEMCOUNT, 0, 0);
    SendMessageW(Chart(window), ChartSetPoints, 0, 0);
}

bool OnBoardHistoryNotify(HWND window, BoardHistory& history, NMHDR* header, INT_PTR& answer)
{
    answer = TRUE;
    if (OnChartRowsNotify(Steps(window), Chart(window), header))
        return true;
    if (header->idFrom != IDC_BOARD_STEPS)
        return false;
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        if (item.iItem >= 0 && item.iItem < static_cast<int>(history.progression.steps.size()) &&
            item.iSubItem >= 0 && item.iSubItem < StepColumnCount)
            PutItemText(item, CellText(history, static_cast<size_t>(item.iItem), item.iSubItem).c_str());
        return true;
    }
    case LVN_ITEMACTIVATE:
        OpenStep(history, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return true;
    default:
        answer = FALSE;
        return true;
    }
}

void OpenBoardHistoryStep(HWND window, const BoardHistory& history)
{
    OpenStep(history, FocusedStep(window, history));
}

void CopyBoardHistory(HWND window, const BoardHistory& history)
{
    size_t count = history.progression.steps.size();
    std::vector<int> items = SelectedItems(Steps(window), static_cast<int>(count));
    if (items.empty())
        for (size_t k = 0; k < count; k++)
            items.push_back(static_cast<int>(k));
    std::wstring text;
    std::string bytes;
    CopiedRows(StepColumnTable, StepColumnCount, items,
               [&history](int item, int column) {
                   const ProgressionStep& step = history.progression.steps[static_cast<size_t>(item)];
                   return RecordCopiedCell(CellText(history, static_cast<size_t>(item), column), *step.text,
                                           column == StepName, column == StepCar);
               },
               text, bytes);
    PutClipboardTableAndPicture(window, text, bytes, ChartPicture(Chart(window)));
}

std::wstring BoardHistoryStatus(const BoardHistory& history)
{
    size_t steps = history.progression.steps.size();
    uint32_t replays = history.progression.replays;
    return GroupedNumber(steps) + (steps == 1 ? L" step" : L" steps") + L" of the record from " +
           GroupedNumber(replays) + (replays == 1 ? L" replay" : L" replays");
}
