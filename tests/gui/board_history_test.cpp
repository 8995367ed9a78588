// The board's History and First seen in the test process: the board opened
// from the list (Ctrl+B), History turned on with Ctrl+H and read back
// through list-view messages (the steps of the record, their gains), the
// chart's points (a click selects their step), Copy (the steps and the
// chart's picture), Enter, and each entry's First seen.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "record_time.h"
#include "resource.h"
#include "time_chart.h"
#include "track_table.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

const int64_t Day = 86400;
const int64_t May2026 = 1777640400;  // 2026-05-01 13:00 UTC

HWND Steps()
{
    return GetDlgItem(BoardWindow, IDC_BOARD_STEPS);
}

HWND Entries()
{
    return GetDlgItem(BoardWindow, IDC_BOARD_ROWS);
}

std::vector<std::wstring> Rows(HWND list, int columns)
{
    std::vector<std::wstring> rows;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++) {
        std::wstring line;
        for (int column = 0; column < columns; column++)
            line += (column ? L"|" : L"") + ListViewCell(list, row, column);
        rows.push_back(line);
    }
    return rows;
}

std::wstring Time(int32_t ticks)
{
    char text[16];
    FormatRecordTime(ticks, text, sizeof text);
    return Wide(text);
}

// A replay of Forest (backward when asked) holding records (name, car,
// ticks), the same in both time tables.
ReplayFixture Holding(std::vector<FixtureRecord> records, int backward = 0)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "Forest";
    f.backward = backward;
    f.timeTableSelector = 0;
    for (int k = 0; k < 8; k++) {
        f.records[k] = k < static_cast<int>(records.size()) ? records[k] : FixtureRecord{"", "", 0, 0};
        f.records[k].secondTicks = f.records[k].firstTicks;
    }
    return f;
}

class BoardHistoryTest : public ViewerTest {
protected:
    std::string Folder() { return dir.File("records"); }
    std::string In(const std::string& name) { return Folder() + "\\" + name; }

    void WriteIn(const std::string& name, const ReplayFixture& fixture, int64_t date)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteReplayFile(In(name), fixture));
        ASSERT_TRUE(SetFileWriteTime(In(name), date));
    }

    // Forest forward: Ann's 6000 (r1), no better (r2), Dan's 5900 (r3,
    // which holds Ann's 6000 too), Fay's 5850 beside an empty place's 5000
    // (r5, named before r3 and dated after it); Eve's 5800 backward (r4).
    void WriteRecords()
    {
        WriteIn("r1.rpl", Holding({{"Ann", "Alfa", 6000, 0}, {"Bob", "Bravo", 6100, 0}}), May2026);
        WriteIn("r2.rpl", Holding({{"Cid", "Coupe", 6050, 0}}), May2026 + Day);
        WriteIn("r3.rpl", Holding({{"Dan", "Delta", 5900, 0}, {"Ann", "Alfa", 6000, 0}}), May2026 + 2 * Day);
        WriteIn("r4.rpl", Holding({{"Eve", "Echo", 5800, 0}}, 1), May2026 + 3 * Day);
        WriteIn("r0.rpl", Holding({{"", "Ghost", 5000, 0}, {"Fay", "Fox", 5850, 0}}), May2026 + 4 * Day);
    }

    void OpenBoard()
    {
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
        PressKey(ListRowsControl(), 'B', {VK_CONTROL});
        ASSERT_TRUE(BoardWindow) << "Ctrl+B opened no board";
        ASSERT_TRUE(RunUntil([] { return SendMessageW(Entries(), LVM_GETITEMCOUNT, 0, 0) > 0; }));
        // Forest forward, the board of most replays.
        ASSERT_EQ(SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_GETCURSEL, 0, 0), 0);
    }

    std::wstring ListDate(const std::string& name)
    {
        for (int k = 0; k < ListRowCount(); k++)
            if (ListCell(k, FileColumn) == Wide(name))
                return ListCell(k, ModifiedColumn);
        return L"?";
    }
};

TEST_F(BoardHistoryTest, CtrlHShowsEachStepOfTheFastestRecordWithItsGain)
{
    WriteRecords();
    OpenBoard();
    EXPECT_FALSE(IsWindowVisible(Steps()));
    PressKey(Entries(), 'H', {VK_CONTROL});
    EXPECT_EQ(IsDlgButtonChecked(BoardWindow, IDC_BOARD_HISTORY), BST_CHECKED);
    EXPECT_TRUE(IsWindowVisible(Steps()));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(BoardWindow, IDC_BOARD_CHART)));
    EXPECT_FALSE(IsWindowVisible(Entries()));
    EXPECT_EQ(Rows(Steps(), 6), (std::vector<std::wstring>{
                                    ListDate("r1.rpl") + L"|r1.rpl|Ann|Alfa|" + Time(6000) + L"|",
                                    ListDate("r3.rpl") + L"|r3.rpl|Dan|Delta|" + Time(5900) + L"|00:01:57",
                                    ListDate("r0.rpl") + L"|r0.rpl|Fay|Fox|" + Time(5850) + L"|00:00:78",
                                }));
    wchar_t status[128] = L"";
    GetDlgItemTextW(BoardWindow, IDC_BOARD_STATUS, status, 128);
    EXPECT_STREQ(status, L"3 steps of the record from 4 replays");
    // The backward board has a step of its own.
    SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_SETCURSEL, 1, 0);
    SendMessageW(BoardWindow, WM_COMMAND, MAKEWPARAM(IDC_BOARD_CHOOSER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(BoardWindow, IDC_BOARD_CHOOSER)));
    PumpMessages();
    EXPECT_EQ(Rows(Steps(), 6), (std::vector<std::wstring>{
                                    ListDate("r4.rpl") + L"|r4.rpl|Eve|Echo|" + Time(5800) + L"|",
                                }));
    // Ctrl+H again: the entries.
    PressKey(Steps(), 'H', {VK_CONTROL});
    EXPECT_EQ(IsDlgButtonChecked(BoardWindow, IDC_BOARD_HISTORY), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowVisible(Entries()));
    EXPECT_FALSE(IsWindowVisible(Steps()));
}

TEST_F(BoardHistoryTest, TheChartHasAPointForEachStepAndAClickSelectsIt)
{
    WriteRecords();
    OpenBoard();
    PressKey(Entries(), 'H', {VK_CONTROL});
    HWND chart = GetDlgItem(BoardWindow, IDC_BOARD_CHART);
    std::vector<POINT> places;
    for (int step = 0; step < 3; step++) {
        POINT at;
        ASSERT_TRUE(SendMessageW(chart, ChartGetPointPlace, step, reinterpret_cast<LPARAM>(&at))) << step;
        places.push_back(at);
    }
    // Later and faster each time: right and lower.
    EXPECT_LT(places[0].x, places[1].x);
    EXPECT_LT(places[1].x, places[2].x);
    EXPECT_LT(places[0].y, places[1].y);
    EXPECT_LT(places[1].y, places[2].y);
    for (int step : {1, 2, 0}) {
        SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(places[step].x, places[step].y));
        PumpMessages();
        EXPECT_EQ(SendMessageW(Steps(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), step);
    }
    // Enter opens the step's replay.
    SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(places[1].x, places[1].y));
    PumpMessages();
    PressKey(Steps(), VK_RETURN);
    EXPECT_EQ(MainWindowPath(), Wide(In("r3.rpl")));
}

TEST_F(BoardHistoryTest, CopyPutsTheStepsAsTextAndTheChartAsAPicture)
{
    WriteRecords();
    OpenBoard();
    PressKey(Entries(), 'H', {VK_CONTROL});
    EmptyTheClipboard();
    PressKey(Steps(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardUnicode(), L"Date\tFile\tName\tCar\tTime\tGain\r\n" + ListDate("r1.rpl") + L"\tr1.rpl\tAnn\tAlfa\t" +
                                      Time(6000) + L"\t\r\n" + ListDate("r3.rpl") + L"\tr3.rpl\tDan\tDelta\t" +
                                      Time(5900) + L"\t00:01:57\r\n" + ListDate("r0.rpl") + L"\tr0.rpl\tFay\tFox\t" +
                                      Time(5850) + L"\t00:00:78\r\n");
    EXPECT_NE(ClipboardHtmlForm().find("<td>Dan</td>"), std::string::npos) << ClipboardHtmlForm();
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE dib = GetClipboardData(CF_DIB);
    EXPECT_TRUE(dib) << "no picture beside the text";
    CloseClipboard();
}

TEST_F(BoardHistoryTest, EachEntryIsFirstSeenOnTheDateOfItsEarliestReplay)
{
    WriteRecords();
    OpenBoard();
    // Place, Name, ..., First seen: Ann's 6000 is held by r1 and r3, first
    // seen in r1; Fay's only in r0, named first but dated last.
    std::vector<std::wstring> names = {L"Fay", L"Dan", L"Ann", L"Cid", L"Bob"};
    std::vector<std::string> first = {"r0.rpl", "r3.rpl", "r1.rpl", "r2.rpl", "r1.rpl"};
    ASSERT_EQ(SendMessageW(Entries(), LVM_GETITEMCOUNT, 0, 0), 5);
    for (int row = 0; row < 5; row++) {
        EXPECT_EQ(ListViewCell(Entries(), row, 1), names[row]);
        EXPECT_EQ(ListViewCell(Entries(), row, 6), ListDate(first[row])) << row;
    }
}

}  // namespace
