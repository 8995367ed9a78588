// The setup history in the test process: opened with Ctrl+H from the list
// window and from the main window (without a list, on the replay's folder),
// read back through list-view messages (rows, columns, the bold of new
// bests), its chart's points (a click selects their row), "Any car" and
// "Any driver", Enter, Ctrl+D, Copy (the rows and the chart's picture) and
// the list followed when it is read again.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "hostile_files.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "record_time.h"
#include "resource.h"
#include "time_chart.h"
#include "viewer.h"
#include "viewer_test.h"
#include "wide_text.h"

namespace {

const int64_t Day = 86400;
const int64_t May2026 = 1777640400;  // 2026-05-01 13:00 UTC

BOOL CALLBACK FindHistory(HWND window, LPARAM found)
{
    if (IsHistoryWindow(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND HistoryWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindHistory, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK FindMany(HWND window, LPARAM found)
{
    if (IsManyCompareWindow(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> ManyCompareWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), FindMany, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND HistoryList()
{
    return GetDlgItem(HistoryWindow(), IDC_HISTORY_ROWS);
}

HWND HistoryChart()
{
    return GetDlgItem(HistoryWindow(), IDC_HISTORY_CHART);
}

int ColumnCountOf(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

std::wstring Titles()
{
    HWND list = HistoryList();
    std::wstring line;
    for (int column = 0; column < ColumnCountOf(list); column++) {
        wchar_t text[64] = L"";
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_TEXT;
        lvc.pszText = text;
        lvc.cchTextMax = 64;
        SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
        line += (column ? L"|" : L"") + std::wstring(text);
    }
    return line;
}

// The rows, each its cells joined by "|".
std::vector<std::wstring> HistoryRows()
{
    std::vector<std::wstring> rows;
    HWND list = HistoryList();
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    int columns = ColumnCountOf(list);
    for (int row = 0; row < count; row++) {
        std::wstring line;
        for (int column = 0; column < columns; column++)
            line += (column ? L"|" : L"") + ListViewCell(list, row, column);
        rows.push_back(line);
    }
    return rows;
}

std::wstring Status()
{
    wchar_t text[256] = L"";
    GetDlgItemTextW(HistoryWindow(), IDC_HISTORY_STATUS, text, 256);
    return text;
}

int SelectedHistoryRow()
{
    return static_cast<int>(SendMessageW(HistoryList(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectHistoryRows(const std::vector<int>& rows)
{
    HWND list = HistoryList();
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int row : rows) {
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    PumpMessages();
}

// Whether the window draws row in bold (its custom draw asked as the list
// asks it).
bool DrawnBold(int row)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = HistoryList();
    draw.nmcd.hdr.idFrom = IDC_HISTORY_ROWS;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    SendMessageW(HistoryWindow(), WM_NOTIFY, IDC_HISTORY_ROWS, reinterpret_cast<LPARAM>(&draw));
    LOGFONTW font = {};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    DeleteDC(dc);
    return font.lfWeight >= FW_BOLD;
}

std::wstring Time(int32_t ticks)
{
    char text[16];
    FormatRecordTime(ticks, text, sizeof text);
    return Wide(text);
}

// A replay of driver in car on Forest with the driver's record (and one of
// another's, faster) and a brake balance.
ReplayFixture RunOf(const std::string& driver, const std::string& car, int32_t ticks, int16_t brake)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "Forest";
    f.backward = 0;
    f.timeTableSelector = 0;
    f.driver = driver;
    f.car = car;
    f.brakeBalance = brake;
    for (int k = 0; k < 8; k++)
        f.records[k] = FixtureRecord{"", "", 0, 0};
    f.records[0] = FixtureRecord{"Zed", "Zeta", 4000, 4000};
    f.records[1] = FixtureRecord{driver, car, ticks, ticks};
    return f;
}

class SetupHistoryTest : public ViewerTest {
protected:
    std::string Folder() { return dir.File("runs"); }
    std::string In(const std::string& name) { return Folder() + "\\" + name; }

    void WriteIn(const std::string& name, const ReplayFixture& fixture, int64_t date)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteReplayFile(In(name), fixture));
        ASSERT_TRUE(SetFileWriteTime(In(name), date));
    }

    // Ann's three runs in the Alfa (b first by date, then a, then c: the
    // natural order of the names is not the order of the dates), Bob's run
    // and Ann's in another car.
    void WriteRuns()
    {
        WriteIn("a.rpl", RunOf("Ann", "Alfa", 6200, 60), May2026 + 2 * Day);
        WriteIn("b.rpl", RunOf("Ann", "Alfa", 6100, 55), May2026);
        WriteIn("c.rpl", RunOf("Ann", "Alfa", 5900, 64), May2026 + 5 * Day);
        WriteIn("d.rpl", RunOf("Bob", "Alfa", 5800, 50), May2026 + Day);
        WriteIn("e.rpl", RunOf("Ann", "Bravo", 6000, 50), May2026 + 3 * Day);
    }

    // The list of the folder, then Ctrl+H on the row of name.
    void OpenFromList(const std::string& name)
    {
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
        int row = -1;
        for (int k = 0; k < ListRowCount(); k++)
            if (ListCell(k, FileColumn) == Wide(name))
                row = k;
        ASSERT_GE(row, 0) << name;
        SelectListRow(row);
        PressKey(ListRowsControl(), 'H', {VK_CONTROL});
        ASSERT_TRUE(HistoryWindow()) << "Ctrl+H opened no setup history";
        ASSERT_TRUE(RunUntil([] { return !HistoryRows().empty(); }));
    }

    // The list's Date cell of the file name.
    std::wstring ListDate(const std::string& name)
    {
        for (int k = 0; k < ListRowCount(); k++)
            if (ListCell(k, FileColumn) == Wide(name))
                return ListCell(k, ModifiedColumn);
        return L"?";
    }
};

TEST_F(SetupHistoryTest, ShowsTheDriversRunsInTheCarByDateWithBestsNewBestsAndChanges)
{
    WriteRuns();
    OpenFromList("a.rpl");
    EXPECT_EQ(Titles(), L"Date|File|Laps|Best|New best|Changes");
    std::vector<std::wstring> want = {
        ListDate("b.rpl") + L"|b.rpl|3|" + Time(6100) + L"|new best|",
        ListDate("a.rpl") + L"|a.rpl|3|" + Time(6200) + L"||Brake Balance 25 \x2192 30",
        ListDate("c.rpl") + L"|c.rpl|3|" + Time(5900) + L"|new best|Brake Balance 30 \x2192 34",
    };
    EXPECT_EQ(HistoryRows(), want);
    // The new bests bold, the others not.
    EXPECT_TRUE(DrawnBold(0));
    EXPECT_FALSE(DrawnBold(1));
    EXPECT_TRUE(DrawnBold(2));
    EXPECT_EQ(SelectedHistoryRow(), 1) << "the row of the replay it was opened on";
    EXPECT_EQ(Status(), L"3 replays, 2 new bests");
    std::wstring caption = WideWindowText(HistoryWindow());
    EXPECT_EQ(caption.substr(0, 21), L"a.rpl \x2014 Setup history");
}

TEST_F(SetupHistoryTest, AnyCarAndAnyDriverWidenItAndShowWhoseRunsTheyAre)
{
    WriteRuns();
    OpenFromList("b.rpl");
    struct Case {
        bool anyCar, anyDriver;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {true, false, {"b.rpl", "a.rpl", "e.rpl", "c.rpl"}},
        {false, true, {"b.rpl", "d.rpl", "a.rpl", "c.rpl"}},
        {true, true, {"b.rpl", "d.rpl", "a.rpl", "e.rpl", "c.rpl"}},
        {false, false, {"b.rpl", "a.rpl", "c.rpl"}},
    };
    for (const Case& c : cases) {
        CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYCAR, c.anyCar ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYDRIVER, c.anyDriver ? BST_CHECKED : BST_UNCHECKED);
        SendMessageW(HistoryWindow(), WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
        PumpMessages();
        bool wide = c.anyCar || c.anyDriver;
        EXPECT_EQ(Titles(), wide ? L"Date|File|Driver|Car|Laps|Best|New best|Changes"
                                 : L"Date|File|Laps|Best|New best|Changes");
        std::vector<std::wstring> rows = HistoryRows();
        ASSERT_EQ(rows.size(), c.files.size()) << c.anyCar << c.anyDriver;
        for (size_t k = 0; k < rows.size(); k++) {
            EXPECT_EQ(ListViewCell(HistoryList(), static_cast<int>(k), 1), Wide(c.files[k]));
            if (wide) {
                std::wstring driver = ListViewCell(HistoryList(), static_cast<int>(k), 2);
                std::wstring car = ListViewCell(HistoryList(), static_cast<int>(k), 3);
                EXPECT_EQ(driver, c.files[k] == "d.rpl" ? L"Bob" : L"Ann");
                EXPECT_EQ(car, c.files[k] == "e.rpl" ? L"Bravo" : L"Alfa");
            }
        }
    }
    // Any driver: Bob's 5800 beats Ann's 6100 on the day after.
    CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYDRIVER, BST_CHECKED);
    SendMessageW(HistoryWindow(), WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
    PumpMessages();
    EXPECT_EQ(ListViewCell(HistoryList(), 1, 6), L"new best");
    EXPECT_EQ(ListViewCell(HistoryList(), 3, 6), L"") << "c's 5900 is slower than Bob's 5800";
}

// The list folder's aliases name the drivers of the rows, as on the board.
TEST_F(SetupHistoryTest, AnyDriverShowsTheDriversByTheListFoldersAliases)
{
    WriteRuns();
    FILE* aliases = fopen(In("tarvik-aliases.txt").c_str(), "wb");
    ASSERT_TRUE(aliases);
    fputs("# the league's names\nBob = Robert B.\n", aliases);
    fclose(aliases);
    OpenFromList("b.rpl");
    CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYDRIVER, BST_CHECKED);
    SendMessageW(HistoryWindow(), WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
    PumpMessages();
    std::vector<std::wstring> drivers;
    for (int k = 0; k < static_cast<int>(HistoryRows().size()); k++)
        drivers.push_back(ListViewCell(HistoryList(), k, 2));
    EXPECT_EQ(drivers, (std::vector<std::wstring>{L"Ann", L"Robert B.", L"Ann", L"Ann"}));
}

TEST_F(SetupHistoryTest, TheChartHasAPointForEachRowAndAClickSelectsItsRow)
{
    WriteRuns();
    OpenFromList("b.rpl");
    HWND chart = HistoryChart();
    RECT client;
    GetClientRect(chart, &client);
    std::vector<POINT> places;
    for (int row = 0; row < 3; row++) {
        POINT at;
        ASSERT_TRUE(SendMessageW(chart, ChartGetPointPlace, row, reinterpret_cast<LPARAM>(&at))) << row;
        EXPECT_TRUE(at.x >= 0 && at.x < client.right && at.y >= 0 && at.y < client.bottom) << row;
        places.push_back(at);
    }
    POINT past;
    EXPECT_FALSE(SendMessageW(chart, ChartGetPointPlace, 3, reinterpret_cast<LPARAM>(&past)));
    // By date left to right; 6200 drawn above 6100, 5900 below both.
    EXPECT_LT(places[0].x, places[1].x);
    EXPECT_LT(places[1].x, places[2].x);
    EXPECT_LT(places[1].y, places[0].y);
    EXPECT_GT(places[2].y, places[0].y);
    for (int row : {2, 0, 1}) {
        SendMessageW(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(places[row].x, places[row].y));
        SendMessageW(chart, WM_LBUTTONUP, 0, MAKELPARAM(places[row].x, places[row].y));
        PumpMessages();
        EXPECT_EQ(SelectedHistoryRow(), row);
    }
}

TEST_F(SetupHistoryTest, CopyPutsTheRowsAsTextAndTheChartAsAPicture)
{
    WriteRuns();
    OpenFromList("b.rpl");
    EmptyTheClipboard();
    SelectHistoryRows({0, 2});
    PressKey(HistoryList(), 'C', {VK_CONTROL});
    std::wstring text = ClipboardUnicode();
    std::wstring want = L"Date\tFile\tLaps\tBest\tNew best\tChanges\r\n" + ListDate("b.rpl") + L"\tb.rpl\t3\t" +
                        Time(6100) + L"\tnew best\t\r\n" + ListDate("c.rpl") + L"\tc.rpl\t3\t" + Time(5900) +
                        L"\tnew best\tBrake Balance 30 \x2192 34\r\n";
    EXPECT_EQ(text, want);
    // The same rows as an HTML table, as every list's Copy puts them.
    std::string html = ClipboardHtmlForm();
    EXPECT_NE(html.find("<th>New best</th>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>c.rpl</td>"), std::string::npos) << html;
    EXPECT_EQ(html.find("a.rpl"), std::string::npos) << "a row not selected";
    RECT client;
    GetClientRect(HistoryChart(), &client);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_TRUE(dib) << "no picture beside the text";
    const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->biWidth, client.right);
    EXPECT_EQ(header->biHeight, client.bottom);
    EXPECT_EQ(header->biBitCount, 24);
    GlobalUnlock(dib);
    CloseClipboard();
}

TEST_F(SetupHistoryTest, EnterOpensTheRowAndCtrlDComparesTwoOrMoreInDateOrder)
{
    WriteRuns();
    OpenFromList("b.rpl");
    SelectHistoryRows({2});
    PressKey(HistoryList(), VK_RETURN);
    EXPECT_EQ(MainWindowPath(), Wide(In("c.rpl")));
    SelectHistoryRows({0, 2});
    PressKey(HistoryList(), 'D', {VK_CONTROL});
    std::vector<HWND> compares = CompareWindows();
    ASSERT_EQ(compares.size(), 1u) << WideToUtf8(Status()) << " selected " << SelectedHistoryRow();
    std::wstring two = CompareWindowText(compares[0]);
    EXPECT_EQ(two.substr(0, two.find(L"\nField")), L"A\t" + Wide(In("b.rpl")) + L"\nB\t" + Wide(In("c.rpl")));
    CloseCompareWindows();
    SelectHistoryRows({0, 1, 2});
    PressKey(HistoryList(), 'D', {VK_CONTROL});
    compares = ManyCompareWindows();
    ASSERT_EQ(compares.size(), 1u);
    std::wstring many = ManyCompareWindowText(compares[0]);
    EXPECT_EQ(many.substr(0, many.find(L"\nField")), L"A\t" + Wide(In("b.rpl")) + L"\nB\t" + Wide(In("a.rpl")) +
                                                         L"\nC\t" + Wide(In("c.rpl")));
    CloseCompareWindows();
    SelectHistoryRows({1});
    PressKey(HistoryList(), 'D', {VK_CONTROL});
    EXPECT_TRUE(CompareWindows().empty());
    EXPECT_EQ(Status(), L"To compare, select two rows or more");
}

TEST_F(SetupHistoryTest, WithoutAListTheMainWindowsCtrlHReadsTheReplaysFolder)
{
    WriteRuns();
    StartViewer(In("c.rpl").c_str());
    PressKey(MainDialog, 'H', {VK_CONTROL});
    ASSERT_TRUE(HistoryWindow()) << "Ctrl+H opened no setup history";
    ASSERT_TRUE(RunUntil([] { return HistoryRows().size() == 3; })) << HistoryRows().size();
    std::vector<std::wstring> files;
    for (int row = 0; row < 3; row++)
        files.push_back(ListViewCell(HistoryList(), row, 1));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"b.rpl", L"a.rpl", L"c.rpl"}));
    EXPECT_EQ(SelectedHistoryRow(), 2);
    EXPECT_EQ(ListViewCell(HistoryList(), 2, 5), L"Brake Balance 30 \x2192 34");
}

TEST_F(SetupHistoryTest, FollowsTheListWhenItIsReadAgainAndCopiesCountOnce)
{
    WriteRuns();
    OpenFromList("b.rpl");
    // A later run, and a copy of b (its first file, b, keeps the row).
    WriteIn("f.rpl", RunOf("Ann", "Alfa", 5700, 40), May2026 + 9 * Day);
    CopyFileA(In("b.rpl").c_str(), In("g.rpl").c_str(), FALSE);
    ASSERT_TRUE(SetFileWriteTime(In("g.rpl"), May2026 + 8 * Day));
    RescanListWindow();
    ASSERT_TRUE(WaitForListScan());
    ASSERT_TRUE(RunUntil([] { return HistoryRows().size() == 4; })) << HistoryRows().size();
    std::vector<std::wstring> files;
    for (int row = 0; row < 4; row++)
        files.push_back(ListViewCell(HistoryList(), row, 1));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"b.rpl", L"a.rpl", L"c.rpl", L"f.rpl"}));
    EXPECT_EQ(ListViewCell(HistoryList(), 3, 4), L"new best");
    EXPECT_EQ(SelectedHistoryRow(), 0) << "the row selected before stays selected";
    // The list closes: the window reads the folder itself.
    DestroyWindow(ListWindow);
    ASSERT_TRUE(RunUntil([] { return HistoryRows().size() == 4; })) << HistoryRows().size();
}

}  // namespace

namespace {

// Run under code page 1252 and 1251 (LC_ALL=ru_RU.UTF-8): a driver's name
// as its bytes, shown in the system's code page, copied as the file's
// bytes.
TEST_F(SetupHistoryTest, ShowsTheDriversNameInTheSystemsCodePageAndCopiesItsBytes)
{
    const std::string ivan = "\xC8\xE2\xE0\xED";
    WriteIn("a.rpl", RunOf(ivan, "Alfa", 6000, 55), May2026);
    WriteIn("b.rpl", RunOf(ivan, "Alfa", 5900, 60), May2026 + Day);
    OpenFromList("a.rpl");
    CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYDRIVER, BST_CHECKED);
    SendMessageW(HistoryWindow(), WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
    PumpMessages();
    std::wstring shown = GetACP() == 1251 ? L"\x0418\x0432\x0430\x043D" : L"\x00C8\x00E2\x00E0\x00ED";
    EXPECT_EQ(ListViewCell(HistoryList(), 0, 2), shown);
    EXPECT_EQ(ListViewCell(HistoryList(), 1, 2), shown);
    SelectHistoryRows({1});
    EmptyTheClipboard();
    PressKey(HistoryList(), 'C', {VK_CONTROL});
    EXPECT_NE(ClipboardUnicode().find(L"\tb.rpl\t" + shown + L"\tAlfa\t"), std::wstring::npos);
    EXPECT_NE(ClipboardAnsi().find("\tb.rpl\t" + ivan + "\tAlfa\t"), std::string::npos) << ClipboardAnsi();
}

TEST_F(SetupHistoryTest, AListOfAnotherFolderHasTheReplaysFolderReadInstead)
{
    WriteRuns();
    OpenFromList("c.rpl");
    std::string other = dir.File("other");
    CreateDirectoryA(other.c_str(), nullptr);
    ASSERT_TRUE(WriteReplayFile(other + "\\x.rpl", RunOf("Ann", "Alfa", 5000, 50)));
    OpenListWindow(Wide(other).c_str());
    ASSERT_TRUE(WaitForListScan());
    PumpMessages();
    ASSERT_TRUE(RunUntil([] { return HistoryRows().size() == 3 && Status() == L"3 replays, 2 new bests"; }))
        << HistoryRows().size() << " " << WideToUtf8(Status());
    EXPECT_EQ(ListViewCell(HistoryList(), 2, 1), L"c.rpl");
    EXPECT_EQ(SelectedHistoryRow(), 2);
}

}  // namespace

namespace {

// The hostile files of the dump's tests in one folder: the setup history of
// each replay among them opens, widened too, and copies; none of a file
// that is not a replay.
TEST_F(SetupHistoryTest, OpensOnEveryReplayOfAFolderOfHostileFiles)
{
    CreateDirectoryA(Folder().c_str(), nullptr);
    for (const HostileFile& file : SeedFiles())
        ASSERT_TRUE(WriteBytes(In(file.name + ".rpl"), file.bytes)) << file.name;
    StartViewer();
    ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
    ASSERT_TRUE(WaitForListScan());
    int opened = 0;
    for (int row = 0; row < ListRowCount(); row++) {
        SelectListRow(row);
        PressKey(ListRowsControl(), 'H', {VK_CONTROL});
        bool replay = ListCell(row, NoteColumn).empty();
        if (!replay) {
            EXPECT_FALSE(HistoryWindow()) << WideToUtf8(ListCell(row, FileColumn));
            continue;
        }
        ASSERT_TRUE(HistoryWindow()) << WideToUtf8(ListCell(row, FileColumn));
        CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYCAR, BST_CHECKED);
        CheckDlgButton(HistoryWindow(), IDC_HISTORY_ANYDRIVER, BST_CHECKED);
        SendMessageW(HistoryWindow(), WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
        PumpMessages();
        EXPECT_GE(HistoryRows().size(), 1u) << WideToUtf8(ListCell(row, FileColumn));
        PressKey(HistoryList(), 'C', {VK_CONTROL});
        UpdateWindow(HistoryWindow());
        CloseHistoryWindows();
        opened++;
    }
    EXPECT_GT(opened, 0);
}

}  // namespace
