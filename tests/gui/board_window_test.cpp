// The board of best times and the list's copies, in the test process: the
// board opened from the list with Ctrl+B and read back through its chooser
// and list-view messages, its modes, filter, Copy and Enter; the list's
// Same as column and its count of copies; the board following the folder.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "record_time.h"
#include "resource.h"
#include "track_table.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

HWND BoardRowsControl()
{
    return GetDlgItem(BoardWindow, IDC_BOARD_ROWS);
}

// The board's rows, each its cells joined by "|".
std::vector<std::wstring> BoardRows()
{
    std::vector<std::wstring> rows;
    HWND list = BoardRowsControl();
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++) {
        std::wstring line;
        for (int column = 0; column < 6; column++)
            line += (column ? L"|" : L"") + ListViewCell(list, row, column);
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::wstring> ChooserItems()
{
    HWND chooser = GetDlgItem(BoardWindow, IDC_BOARD_CHOOSER);
    std::vector<std::wstring> items;
    int count = static_cast<int>(SendMessageW(chooser, CB_GETCOUNT, 0, 0));
    for (int k = 0; k < count; k++) {
        wchar_t text[256] = L"";
        if (SendMessageW(chooser, CB_GETLBTEXTLEN, k, 0) < 255)
            SendMessageW(chooser, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::wstring BoardStatus()
{
    wchar_t text[256] = L"";
    GetDlgItemTextW(BoardWindow, IDC_BOARD_STATUS, text, 256);
    return text;
}

void Choose(int item)
{
    SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_SETCURSEL, item, 0);
    SendMessageW(BoardWindow, WM_COMMAND, MAKEWPARAM(IDC_BOARD_CHOOSER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(BoardWindow, IDC_BOARD_CHOOSER)));
    PumpMessages();
}

std::wstring Time(int32_t ticks)
{
    char text[16];
    FormatRecordTime(ticks, text, sizeof text);
    return Wide(text);
}

// The list's Date cell of a file (an entry's First seen is its replay's).
std::wstring ListDateOf(const std::wstring& file)
{
    for (int k = 0; k < ListRowCount(); k++)
        if (ListCell(k, FileColumn) == file)
            return ListCell(k, ModifiedColumn);
    return L"?";
}

std::wstring ForestName()
{
    return Wide(FindTrackName("Forest"));
}

// A replay of Forest with the given records (name, car, ticks), the same
// times in both of its time tables.
ReplayFixture WithRecords(std::vector<FixtureRecord> records, int backward = 0)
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

class BoardTest : public ViewerTest {
protected:
    std::string Folder() { return dir.File("boards"); }
    std::string In(const std::string& name) { return Folder() + "\\" + name; }

    void WriteIn(const std::string& name, const ReplayFixture& fixture)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteReplayFile(In(name), fixture));
    }

    void OpenListAndBoard()
    {
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
        PressKey(ListRowsControl(), 'B', {VK_CONTROL});
        ASSERT_TRUE(BoardWindow) << "Ctrl+B opened no board";
        ASSERT_TRUE(RunUntil([] { return !ChooserItems().empty(); }));
    }

    // The three replays of most cases: two forward, one backward.
    void WriteThree()
    {
        WriteIn("a.rpl", WithRecords({{"Ann", "Alfa", 6000, 0}, {"Bob", "Bravo", 6100, 0}, {"", "Ghost", 5000, 0}}));
        WriteIn("b.rpl", WithRecords({{"Cid", "Coupe", 5900, 0}, {"Ann", "Alfa", 6000, 0}, {"Ann", "Alfa", 6200, 0}}));
        WriteIn("c.rpl", WithRecords({{"Dan", "Delta", 7000, 0}}, 1));
    }
};

TEST_F(BoardTest, MergesTheRecordsOfEachTrackAndDirectionOnce)
{
    WriteThree();
    OpenListAndBoard();
    std::wstring forest = ForestName();
    EXPECT_EQ(ChooserItems(), (std::vector<std::wstring>{forest + L", Forward (2 replays)",
                                                          forest + L", Backward (1 replay)"}));
    // The entry two replays hold is one row; the empty name is left out.
    EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{
                               L"1|Cid|Coupe|" + Time(5900) + L"|1|b.rpl",
                               L"2|Ann|Alfa|" + Time(6000) + L"|2|a.rpl",
                               L"3|Bob|Bravo|" + Time(6100) + L"|1|a.rpl",
                               L"4|Ann|Alfa|" + Time(6200) + L"|1|b.rpl",
                           }));
    EXPECT_EQ(BoardStatus(), L"4 entries from 2 replays");
    Choose(1);
    EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{L"1|Dan|Delta|" + Time(7000) + L"|1|c.rpl"}));
    EXPECT_EQ(std::wstring(L"View"), [] {
        wchar_t text[32] = L"";
        GetMenuStringW(GetMenu(ListWindow), 2, text, 32, MF_BYPOSITION);  // after File and Edit
        return std::wstring(text);
    }().substr(1)) << "the list window has a View menu";
}

TEST_F(BoardTest, EachDriversBestAndTheFilterKeepPlacesAndSelection)
{
    WriteThree();
    OpenListAndBoard();
    CheckDlgButton(BoardWindow, IDC_BOARD_EACHDRIVER, BST_CHECKED);
    SendMessageW(BoardWindow, WM_COMMAND, MAKEWPARAM(IDC_BOARD_EACHDRIVER, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(BoardWindow, IDC_BOARD_EACHDRIVER)));
    EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{
                               L"1|Cid|Coupe|" + Time(5900) + L"|1|b.rpl",
                               L"2|Ann|Alfa|" + Time(6000) + L"|2|a.rpl",
                               L"3|Bob|Bravo|" + Time(6100) + L"|1|a.rpl",
                           }));
    // The filter finds names and cars without regard to case; the places
    // stay those of the whole board.
    SetDlgItemTextW(BoardWindow, IDC_BOARD_FILTER, L"BRAVO");
    PumpMessages();
    EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{L"3|Bob|Bravo|" + Time(6100) + L"|1|a.rpl"}));
    EXPECT_EQ(BoardStatus(), L"1 of 3 entries shown from 2 replays");
    SetDlgItemTextW(BoardWindow, IDC_BOARD_FILTER, L"");
    PumpMessages();
    EXPECT_EQ(BoardRows().size(), 3u);
}

TEST_F(BoardTest, EnterOpensTheFirstReplayAndCopyPutsTheRowsWithTheirBytes)
{
    WriteIn("a.rpl", WithRecords({{"=Ann", "Alfa", 6000, 0}}));
    WriteIn("b.rpl", WithRecords({{"Bj\xF6rn", "Bravo", 6100, 0}}));
    OpenListAndBoard();
    ASSERT_EQ(BoardRows().size(), 2u);
    SetFocus(BoardRowsControl());
    LVITEMW state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(BoardRowsControl(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    PressKey(BoardRowsControl(), VK_RETURN);
    wchar_t caption[256] = L"";
    GetWindowTextW(MainDialog, caption, 256);
    EXPECT_NE(std::wstring(caption).find(L"b.rpl"), std::wstring::npos) << caption;

    // No row selected: every row shown; a name that a spreadsheet would
    // run is guarded, the name's bytes are the replay's own.
    state.state = 0;
    SendMessageW(BoardRowsControl(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    EmptyTheClipboard();
    SetForegroundWindow(BoardWindow);
    PressKey(BoardRowsControl(), 'C', {VK_CONTROL});
    std::wstring header = L"Place\tName\tCar\tTime\tReplays\tFirst replay\tFirst seen\r\n";
    EXPECT_EQ(ClipboardUnicode(), header + L"1\t'=Ann\tAlfa\t" + Time(6000) + L"\t1\ta.rpl\t" + ListDateOf(L"a.rpl") +
                                      L"\r\n" + L"2\t" + TextToWide("Bj\xF6rn", true) + L"\tBravo\t" + Time(6100) +
                                      L"\t1\tb.rpl\t" + ListDateOf(L"b.rpl") + L"\r\n");
    EmptyTheClipboard();
    PressKey(BoardRowsControl(), 'C', {VK_CONTROL});
    std::string bytes = ClipboardAnsi();
    EXPECT_NE(bytes.find("\r\n2\tBj\xF6rn\tBravo\t"), std::string::npos) << bytes;
}

TEST_F(BoardTest, CopiesAreNamedCountedAndBoardedOnce)
{
    WriteIn("a.rpl", WithRecords({{"Ann", "Alfa", 6000, 0}}));
    ASSERT_TRUE(CopyFileA(In("a.rpl").c_str(), In("c copy.rpl").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(In("a.rpl").c_str(), In("b.rpl").c_str(), FALSE));
    // The same first bytes, a longer file: not a copy.
    std::vector<unsigned char> longer = BuildReplayBytes(WithRecords({{"Ann", "Alfa", 6000, 0}}));
    longer.resize(6000, 0x55);
    ASSERT_TRUE(WriteBytes(In("d.rpl"), longer));
    std::vector<unsigned char> other = longer;
    other.back() = 0x56;
    ASSERT_TRUE(WriteBytes(In("e.rpl"), other));
    OpenListAndBoard();
    EXPECT_EQ(ListColumn(FileColumn), (std::vector<std::wstring>{L"a.rpl", L"b.rpl", L"c copy.rpl", L"d.rpl", L"e.rpl"}));
    EXPECT_EQ(ListColumn(SameAsColumn), (std::vector<std::wstring>{L"", L"a.rpl", L"a.rpl", L"", L""}));
    EXPECT_EQ(ListColumnTitle(SameAsColumn), L"Same as");
    EXPECT_EQ(ListStatus(), L"5 replays, 2 copies");
    // Three replays count, of which a.rpl holds the entry for its copies.
    EXPECT_EQ(ChooserItems(), (std::vector<std::wstring>{ForestName() + L", Forward (3 replays)"}));
    EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{L"1|Ann|Alfa|" + Time(6000) + L"|3|a.rpl"}));

    // The first of a group goes: the next names the group; a new copy
    // joins it; the board follows.
    ASSERT_TRUE(DeleteFileA(In("a.rpl").c_str()));
    ASSERT_TRUE(RunUntil([] { return ListColumn(SameAsColumn) == std::vector<std::wstring>{L"", L"b.rpl", L"", L""}; }))
        << "after the delete";
    ASSERT_TRUE(CopyFileA(In("d.rpl").c_str(), In("f.rpl").c_str(), FALSE));
    ASSERT_TRUE(RunUntil([] {
        return ListColumn(SameAsColumn) == std::vector<std::wstring>{L"", L"b.rpl", L"", L"", L"d.rpl"};
    })) << "after the copy";
    EXPECT_EQ(ListStatus(), L"5 replays, 2 copies");
    EXPECT_TRUE(RunUntil([] {
        return BoardRows() == std::vector<std::wstring>{L"1|Ann|Alfa|" + Time(6000) + L"|3|b.rpl"};
    })) << (BoardRows().empty() ? L"" : BoardRows()[0]);
}

TEST_F(BoardTest, TheBoardFollowsTheFolderAndKeepsItsChoice)
{
    WriteThree();
    OpenListAndBoard();
    Choose(1);
    WriteIn("d.rpl", WithRecords({{"Eve", "Echo", 6500, 0}}, 1));
    ASSERT_TRUE(RunUntil([] { return BoardRows().size() == 2; })) << "the new replay's record";
    EXPECT_EQ(BoardRows()[0], L"1|Eve|Echo|" + Time(6500) + L"|1|d.rpl");
    EXPECT_EQ(ChooserItems()[1], ForestName() + L", Backward (2 replays)");
    EXPECT_EQ(SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_GETCURSEL, 0, 0), 1);
    // F5 reads the folder again: the board empties and fills again.
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_TRUE(RunUntil([] { return BoardRows().size() == 2; }));
    // The list closes: so does its board.
    DestroyWindow(ListWindow);
    EXPECT_FALSE(BoardWindow);
}

}  // namespace

namespace {

// A folder of more files than the list reads ahead of its listing: the
// early rows give way to the scan's own, so each file is one row, in
// natural order, and one replay on the board.
TEST_F(BoardTest, ALargeFolderEndsWithEachFileOnceInNaturalOrder)
{
    const int Count = 150;
    for (int k = Count; k >= 1; k--) {
        std::string name = "race" + std::to_string(k);
        WriteIn(name + ".rpl", WithRecords({{name, "Car", 6000 + k, 0}}));
    }
    OpenListAndBoard();
    std::vector<std::wstring> files = ListColumn(FileColumn);
    ASSERT_EQ(files.size(), static_cast<size_t>(Count));
    for (int k = 0; k < Count; k++)
        EXPECT_EQ(files[k], L"race" + std::to_wstring(k + 1) + L".rpl");
    EXPECT_EQ(ListStatus(), L"150 replays");
    EXPECT_TRUE(RunUntil([] { return BoardStatus() == L"150 entries from 150 replays"; })) << BoardStatus();
}

}  // namespace

namespace {

// The board the window opens on, read back from its chooser.
std::wstring ChosenBoardText()
{
    int chosen = static_cast<int>(SendDlgItemMessageW(BoardWindow, IDC_BOARD_CHOOSER, CB_GETCURSEL, 0, 0));
    std::vector<std::wstring> items = ChooserItems();
    return chosen >= 0 && chosen < static_cast<int>(items.size()) ? items[chosen] : L"<none chosen>";
}

struct OpeningCase {
    const char* shown;  // the main window's replay: a file of the folder, "outside", or none
    const wchar_t* board;
    const wchar_t* row;  // the one row's holders and first replay
};

// Alps forward once, Schwarzwald backward three times, Auvergne forward
// twice: in track order the first board is neither the largest nor the
// main window's.
const OpeningCase OpeningTable[] = {
    {nullptr, L"Schwarzwald, Backward (3 replays)", L"3|b.rpl"},
    {"e.rpl", L"Auvergne, Forward (2 replays)", L"2|e.rpl"},
    {"a.rpl", L"Alps, Forward (1 replay)", L"1|a.rpl"},
    // A track that no replay of the list has.
    {"outside", L"Schwarzwald, Backward (3 replays)", L"3|b.rpl"},
};

TEST_F(BoardTest, OpensOnTheMainWindowsTrackAndDirectionElseTheLargestBoard)
{
    // Each by its own driver: no two files are copies of each other.
    auto on = [](const char* track, int backward, const char* driver) {
        ReplayFixture f = WithRecords({{"Ann", "Alfa", 6000, 0}}, backward);
        f.trackId = track;
        f.driver = driver;
        return f;
    };
    WriteIn("a.rpl", on("alps", 0, "A"));
    WriteIn("b.rpl", on("Forest", 1, "B"));
    WriteIn("c.rpl", on("Forest", 1, "C"));
    WriteIn("d.rpl", on("Forest", 1, "D"));
    WriteIn("e.rpl", on("castle", 0, "E"));
    WriteIn("f.rpl", on("castle", 0, "F"));
    std::string outside = Write("outside.rpl", on("canyon", 0, "O"));
    for (const OpeningCase& c : OpeningTable) {
        SCOPED_TRACE(c.shown ? c.shown : "no replay");
        std::string shown = !c.shown ? std::string() : c.shown == std::string("outside") ? outside : In(c.shown);
        StartViewer(c.shown ? shown.c_str() : nullptr);
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
        PressKey(ListRowsControl(), 'B', {VK_CONTROL});
        ASSERT_TRUE(BoardWindow) << "Ctrl+B opened no board";
        ASSERT_TRUE(RunUntil([] { return ChooserItems().size() == 3; }));
        EXPECT_EQ(ChosenBoardText(), c.board);
        EXPECT_EQ(BoardRows(), (std::vector<std::wstring>{L"1|Ann|Alfa|" + Time(6000) + L"|" + c.row}));
        CloseViewer();
    }
}

}  // namespace
