// The list window in the test process: a folder's rows read back with
// list-view, header and status-bar messages; sorting, the filter, opening a
// row, Next and Previous replay, scanning again, stopping a scan, closing
// during one, file names in any script, and folders that go wrong.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "record_time.h"
#include "replay_summary.h"
#include "track_table.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// One replay of the test folder. The same record both writes the file, through FixtureOf, and
// supplies the cells expected back, through CaseNamed, so those two stay in step. The sorted and
// filtered orders further down are written out by hand and have to be worked out again when a
// value here changes.
struct FileCase {
    const char* name;
    const char* trackId;
    const char* driver;
    int laps;
    int32_t bestTicks;  // place 1, first table
};

// Written out of order; the list shows them in natural order of names.
const FileCase FolderTable[] = {
    {"race10.rpl", "alps", "Zoe", 5, 6000},
    {"race2.rpl", "castle", "anna", 10, 5000},
    {"Race1.rpl", "canyon", "Bert", 3, 7000},
    {"b.RPL", "Forest", "carl", 10, 5500},
};
const int FolderCount = sizeof FolderTable / sizeof FolderTable[0];

// The order the list starts in, by name.
const wchar_t* const NaturalNames[] = {L"b.RPL", L"garbage.rpl", L"Race1.rpl", L"race2.rpl", L"race10.rpl"};

// Only the fields a FileCase names are changed. Car and direction stay as BelievableFixture sets
// them, which is why the row test expects the same car and direction in each replay's row.
ReplayFixture FixtureOf(const FileCase& c)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = c.trackId;
    f.driver = c.driver;
    f.laps = c.laps;
    f.timeTableSelector = 1;
    // The first record supplies the Best time column. The filter test relies on 5000 ticks being
    // shown as 01:18:12.
    f.records[0].firstTicks = c.bestTicks;
    return f;
}

// The expected name comes from the program's own lookup, so a row test proves that the right id
// was read, not that the name is spelled right. The spelling is held by tests with literals:
// "castle" must show as Auvergne.
std::wstring TrackNameOf(const char* id)
{
    return Wide(FindTrackName(id));
}

// Formats with the program's own function, so a comparison checks which time stands in a cell and
// not how a time is written.
std::wstring TimeOf(int32_t ticks)
{
    char text[TimeTextSize];
    FormatRecordTime(ticks, text, sizeof text);
    return Wide(text);
}

// Finds the case by exact name, with regard to case, and returns a pointer into FolderTable. A
// name outside the table, such as garbage.rpl, gives null, so callers must check before using it.
const FileCase* CaseNamed(const std::wstring& name)
{
    for (const FileCase& c : FolderTable)
        if (Wide(c.name) == name)
            return &c;
    return nullptr;
}

// Fixture for the tests that need the viewer. The usual order is WriteFolder, then OpenList, which
// returns only after the scan has ended, then Files or ListCell. Tests that act during a scan call
// OpenListWindow themselves instead.
class ListWindowTest : public ViewerTest {
protected:
    // The folder of FolderTable, a file too short to be a replay, and a
    // file that is not named as one.
    std::string WriteFolder()
    {
        // The last part of this path is what the list window's title must show.
        std::string folder = dir.File("replays");
        CreateDirectoryA(folder.c_str(), nullptr);
        // EXPECT and not ASSERT, here and below: a fatal assertion returns without a value and
        // does not compile in a function that returns a string.
        for (const FileCase& c : FolderTable)
            EXPECT_TRUE(WriteReplayFile(folder + "\\" + c.name, FixtureOf(c)));
        // Exactly three bytes, because the Note column is expected to say "too short (3 bytes)".
        EXPECT_TRUE(WriteBytes(folder + "\\garbage.rpl", {1, 2, 3}));
        // This file must leave no trace: it is neither a row nor counted in "1 other file", which
        // is garbage.rpl.
        EXPECT_TRUE(WriteBytes(folder + "\\notes.txt", {'n'}));
        return folder;
    }

    // A failed ASSERT in here leaves only this function; the calling test goes on and its own
    // checks run as well.
    void OpenList(const std::string& folder)
    {
        // A test may start the viewer first, for instance to remove the folder in between; a
        // second start is avoided here.
        if (!MainDialog)
            StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
        // The rows arrive while messages are handled, so nothing about them may be checked before
        // this wait is over.
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
    }

    // The File column from top to bottom as the control shows it now, so after the sort and the
    // filter.
    std::vector<std::wstring> Files() { return ListColumn(FileColumn); }
};

// Turns literals into the type Files returns, so that both compare by content and not by pointer.
std::vector<std::wstring> Names(std::initializer_list<const wchar_t*> names)
{
    return std::vector<std::wstring>(names.begin(), names.end());
}

// Natural order takes digits as a number and ignores case: Race1, race2, race10. Plain text order
// would put race10 before race2.
TEST_F(ListWindowTest, RowsInNaturalOrderEachWithItsOwnValues)
{
    OpenList(WriteFolder());
    EXPECT_EQ(WideWindowText(ListWindow), L"replays");
    const wchar_t* titles[] = {L"File", L"Note", L"Track", L"Driver", L"Car", L"Direction", L"Laps", L"Best time", L"Modified",
                              L"Same as"};
    // The titles stand in the order of the column constants; a new column needs its title at the
    // same place in the array above, or this loop reads past its end.
    for (int column = 0; column < ListColumnCount; column++)
        EXPECT_EQ(ListColumnTitle(column), titles[column]);
    // With LVS_OWNERDATA the control stores no row texts but asks its parent for each one, so the
    // cells read below are the program's answers at that moment.
    EXPECT_TRUE(GetWindowLongW(ListRowsControl(), GWL_STYLE) & LVS_OWNERDATA);
    EXPECT_TRUE(SendMessageW(ListRowsControl(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);

    // Fatal, because the loop below reads rows by number.
    ASSERT_EQ(ListRowCount(), 5);
    for (int row = 0; row < 5; row++) {
        std::wstring file = ListCell(row, FileColumn);
        // garbage.rpl sorts between b.RPL and Race1.rpl, hence row 1.
        if (row == 1) {
            // The name alone, and why it is not a replay in a cell of its own.
            EXPECT_EQ(file, L"garbage.rpl");
            EXPECT_EQ(ListCell(row, NoteColumn), L"not a replay: too short (3 bytes)");
            // All columns after File and Note must be blank for a file that is no replay; this
            // relies on Track being the first column after those two.
            for (int column = TrackColumn; column < ListColumnCount; column++)
                EXPECT_EQ(ListCell(row, column), L"") << "column " << column;
            continue;
        }
        EXPECT_EQ(file, NaturalNames[row]);
        EXPECT_EQ(ListCell(row, NoteColumn), L"") << file;
        const FileCase* c = CaseNamed(file);
        // Stops before the null pointer is used if a row has a name that is not in the table.
        ASSERT_TRUE(c) << row;
        EXPECT_EQ(ListCell(row, TrackColumn), TrackNameOf(c->trackId)) << c->name;
        EXPECT_EQ(ListCell(row, DriverColumn), Wide(c->driver)) << c->name;
        EXPECT_EQ(ListCell(row, CarColumn), L"Lancia Stratos") << c->name;
        EXPECT_EQ(ListCell(row, DirectionColumn), L"Forward") << c->name;
        EXPECT_EQ(ListCell(row, LapsColumn), std::to_wstring(c->laps)) << c->name;
        EXPECT_EQ(ListCell(row, BestTimeColumn), TimeOf(c->bestTicks)) << c->name;
        // The files were written a moment ago, so only the length can be fixed: 10 characters of
        // date, a blank and 5 of time make 16.
        EXPECT_EQ(ListCell(row, ModifiedColumn).size(), 16u) << c->name;  // "2026-12-22 09:45"
    }
    EXPECT_EQ(ListStatus(), L"4 replays, 1 other file");
    EXPECT_EQ(GetForegroundWindow(), ListWindow);
}

// A column to click and the order that the first click on it must give; the descending order is
// derived from it in the test.
struct SortCase {
    int column;
    std::vector<std::wstring> ascending;  // File column after one click
};

// Each column gets three clicks: ascending, descending, ascending. FileColumn comes last so that
// its first click falls on a list sorted by another column, since the list starts out sorted by
// name.
TEST_F(ListWindowTest, HeaderClicksSortBothWaysStablyWithTheArrow)
{
    OpenList(WriteFolder());
    // The unreadable file has no values and comes first when ascending. For drivers, anna, Bert,
    // carl, Zoe shows that case is ignored; by character code Bert and Zoe would come before anna.
    const SortCase cases[] = {
        // Numbers as numbers; 10 laps twice: b.RPL before race2.rpl, as scanned.
        {LapsColumn, Names({L"garbage.rpl", L"Race1.rpl", L"race10.rpl", L"b.RPL", L"race2.rpl"})},
        // Texts without regard to case.
        {DriverColumn, Names({L"garbage.rpl", L"race2.rpl", L"Race1.rpl", L"b.RPL", L"race10.rpl"})},
        // Times as times.
        {BestTimeColumn, Names({L"garbage.rpl", L"race2.rpl", L"b.RPL", L"race10.rpl", L"Race1.rpl"})},
        {FileColumn, Names({L"b.RPL", L"garbage.rpl", L"Race1.rpl", L"race2.rpl", L"race10.rpl"})},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column);
        ClickListHeader(c.column);
        EXPECT_EQ(Files(), c.ascending);
        EXPECT_EQ(ListSortArrow(c.column), HDF_SORTUP);
        ClickListHeader(c.column);
        std::vector<std::wstring> descending = Files();
        EXPECT_EQ(ListSortArrow(c.column), HDF_SORTDOWN);
        // The arrow has to leave the column sorted before, so all other headers must show none.
        for (int other = 0; other < ListColumnCount; other++) {
            if (other != c.column) {
                EXPECT_EQ(ListSortArrow(other), 0) << other;
            }
        }
        // Reversed, except that rows of equal value keep their scan order.
        std::vector<std::wstring> reversed(c.ascending.rbegin(), c.ascending.rend());
        // Laps is the only column here with a tie. A plain reversal would give race2.rpl before
        // b.RPL, both with 10 laps, but a descending sort must leave the two as scanned, b.RPL
        // first.
        if (c.column == LapsColumn)
            reversed = Names({L"b.RPL", L"race2.rpl", L"race10.rpl", L"Race1.rpl", L"garbage.rpl"});
        EXPECT_EQ(descending, reversed);
        ClickListHeader(c.column);  // ascending again for the next column
    }
}

// A text for the filter box and the files that must remain, in the order of names.
struct FilterCase {
    const wchar_t* text;
    std::vector<std::wstring> files;
};

// The words of a filter may be found in different columns: "race auvergne" finds race2.rpl by its
// file name and its track. The track counts by its shown name, as the id in the file is "castle".
TEST_F(ListWindowTest, TheFilterKeepsRowsHoldingEveryWordAndCountsThem)
{
    OpenList(WriteFolder());
    const FilterCase cases[] = {
        {L"ANNA", Names({L"race2.rpl"})},
        {L"race auvergne", Names({L"race2.rpl"})},
        // A best time (no date holds two colons), among blanks.
        {L"  01:18:12  ", Names({L"race2.rpl"})},
        {L"not a replay", Names({L"garbage.rpl"})},
        {L"schwarzwald carl", Names({L"b.RPL"})},
        {L"nothing-has-this", Names({})},
        {L"", Names({L"b.RPL", L"garbage.rpl", L"Race1.rpl", L"race2.rpl", L"race10.rpl"})},
    };
    for (const FilterCase& c : cases) {
        TypeFilter(c.text);
        // The text is narrowed character by character for the message, which suits only the plain
        // ASCII filters used here.
        EXPECT_EQ(Files(), c.files) << "filter [" << std::string(c.text, c.text + wcslen(c.text)) << "]";
        std::wstring counts = L"4 replays, 1 other file";
        // With one row left the status reads "1 of 5 shown: 4 replays, 1 other file". The counts
        // at the end are for the whole folder and do not change with the filter; with all five
        // rows shown the first part is left out.
        EXPECT_EQ(ListStatus(), c.files.size() == 5 ? counts : std::to_wstring(c.files.size()) + L" of 5 shown: " + counts);
    }
}

// Typed a key at a time (and a key taken back) in a sorted list, the filter
// shows after each text exactly the rows and counts it shows when the same
// text comes after one that shows no row.
TEST_F(ListWindowTest, TheFilterTypedKeyByKeyShowsWhatAFreshFilterShows)
{
    OpenList(WriteFolder());
    // Sorted by something other than the name, so that rows coming back when a key is deleted must
    // also return to their sorted places.
    ClickListHeader(DriverColumn);
    // The steps cover a text growing, shrinking, being replaced ("race" to "a"), emptied, growing
    // at the front ("e" to "re"), and a blank that begins a new word. A filter that only searched
    // the rows already shown would lose rows at several of these.
    const wchar_t* const typedTable[] = {
        L"r", L"ra", L"rac", L"race", L"race ", L"race 1", L"race 10", L"race 1", L"race",
        L"a", L"an", L"ann", L"anna", L"ann", L"a", L"", L"e", L"re", L"rpl", L"rpl c", L"rpl ca",
    };
    for (const wchar_t* text : typedTable) {
        SCOPED_TRACE(testing::Message() << "filter [" << std::string(text, text + wcslen(text)) << "]");
        TypeFilter(text);
        std::vector<std::wstring> typed = Files();
        std::wstring typedStatus = ListStatus();
        // Clears all rows first, so the second filtering cannot lean on the rows of the one
        // before.
        TypeFilter(L"nothing-has-this");
        ASSERT_TRUE(Files().empty());
        TypeFilter(text);
        EXPECT_EQ(typed, Files());
        EXPECT_EQ(typedStatus, ListStatus());
    }
    // The loop above compares the filter only with itself; this pair is checked against a written
    // result.
    TypeFilter(L"ann");
    TypeFilter(L"anna");
    EXPECT_EQ(Files(), Names({L"race2.rpl"}));
}

// Keys that wait for the box all at once (typed while a filter ran): once
// they are in, the list shows the rows of the whole text, as when the text
// is put in at once, and the box holds it as typed.
TEST_F(ListWindowTest, KeysQueuedForTheFilterShowTheRowsOfTheWholeText)
{
    OpenList(WriteFolder());
    ClickListHeader(DriverColumn);
    HWND box = GetDlgItem(ListWindow, IDC_LIST_FILTER);
    for (const wchar_t* text : {L"anna", L"race 10", L"zzz"}) {
        SCOPED_TRACE(testing::Message() << "typed [" << std::string(text, text + wcslen(text)) << "]");
        // Putting the text in at once gives the rows and status that the queued keys must reach.
        TypeFilter(text);
        std::vector<std::wstring> whole = Files();
        std::wstring status = ListStatus();
        TypeFilter(L"");
        // If the unfiltered list already equalled the expected rows, the wait below would end at
        // once and prove nothing.
        ASSERT_NE(Files(), whole);
        // Posted without handling messages in between, so that all keys are waiting together when
        // the box gets its first one. The last argument is the repeat count of one.
        for (const wchar_t* key = text; *key; key++)
            PostMessageW(box, WM_CHAR, *key, 1);
        // The rows may follow some time after the keys, so this waits up to 100 rounds of 10 ms
        // and ends early once the rows are right.
        for (int k = 0; k < 100 && Files() != whole; k++) {
            PumpMessages();
            Sleep(10);
        }
        // Handles what is still queued, so that a late update which spoils the rows is seen by the
        // checks below.
        PumpMessages();
        EXPECT_EQ(Files(), whole);
        EXPECT_EQ(ListStatus(), status);
        wchar_t typed[64] = {};
        GetWindowTextW(box, typed, 64);
        EXPECT_STREQ(typed, text);
    }
    TypeFilter(L"");
}

TEST_F(ListWindowTest, CtrlFAndCtrlEFocusTheFilterAndEscEmptiesIt)
{
    OpenList(WriteFolder());
    HWND filter = GetDlgItem(ListWindow, IDC_LIST_FILTER);
    for (UINT key : {'F', 'E'}) {
        // The focus goes back to the rows before each key; otherwise the second key would find the
        // filter focused already and pass without doing anything.
        SetFocus(ListRowsControl());
        PressKey(ListRowsControl(), key, {VK_CONTROL});
        EXPECT_EQ(GetFocus(), filter) << "Ctrl+" << static_cast<char>(key);
    }
    TypeFilter(L"anna");
    EXPECT_EQ(ListRowCount(), 1);
    // With no scan running, Esc empties the filter. During a scan the same key stops the scan, as
    // the cancel test shows.
    PressKey(filter, VK_ESCAPE);
    EXPECT_EQ(WideWindowText(filter), L"");
    EXPECT_EQ(ListRowCount(), 5);
    EXPECT_EQ(ListStatus(), L"4 replays, 1 other file");
    EXPECT_TRUE(IsWindow(ListWindow)) << "Esc closed the list";
}

TEST_F(ListWindowTest, TabGoesThroughTheControlsInReadingOrder)
{
    OpenList(WriteFolder());
    const int order[] = {IDC_LIST_FILTER, IDC_LIST_SUBFOLDERS, IDC_LIST_ROWS};
    SetFocus(GetDlgItem(ListWindow, IDC_LIST_FILTER));
    // Starts at 1 because the first control has the focus already; the bound is the length of the
    // order array. The Cancel button, disabled once a scan has ended, is not among the stops.
    for (int k = 1; k < 3; k++) {
        PressKey(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), GetDlgItem(ListWindow, order[k])) << k;
    }
}

TEST_F(ListWindowTest, EnterAndDoubleClickOpenTheRowInTheMainWindow)
{
    OpenList(WriteFolder());
    // In the order of names row 3 is race2.rpl, row 1 garbage.rpl and row 4 race10.rpl.
    SelectListRow(3);
    SetFocus(ListRowsControl());
    PressKey(ListRowsControl(), VK_RETURN);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [race2.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "anna");
    EXPECT_EQ(ControlText(IDC_TRACK), "Auvergne");
    EXPECT_EQ(GetForegroundWindow(), MainDialog);

    // The unreadable row opens as Load file would: an empty summary.
    SelectListRow(1);
    PressKey(ListRowsControl(), VK_RETURN);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [garbage.rpl]");

    RECT rect = {};
    // LVM_GETITEMRECT takes the wanted part of the row in the left field and then overwrites the
    // whole rectangle with the answer, so this must be set before the call.
    rect.left = LVIR_BOUNDS;
    SendMessageW(ListRowsControl(), LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&rect));
    // A point inside the row, 10 pixels from its left edge and half way down, in the control's own
    // coordinates as mouse messages expect.
    LPARAM at = MAKELPARAM(rect.left + 10, (rect.top + rect.bottom) / 2);
    // The full sequence Windows sends for a double click: down, up, double click, up. The
    // double-click message takes the place of the second down.
    SendMessageW(ListRowsControl(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(ListRowsControl(), WM_LBUTTONUP, 0, at);
    SendMessageW(ListRowsControl(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(ListRowsControl(), WM_LBUTTONUP, 0, at);
    PumpMessages();
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [race10.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "Zoe");
}

// Page Down or Page Up in the main window, through the program's loop.
void PressInMainWindow(UINT key)
{
    PressKey(RecordList, key);
}

// The order is chosen so that the list and the folder disagree: race10.rpl is first in this list
// but last by name, so stepping by folder would find no next file.
TEST_F(ListWindowTest, PageDownAndUpFollowTheListsOrderAndFilter)
{
    OpenList(WriteFolder());
    // The first click sorts ascending, the second descending.
    ClickListHeader(DriverColumn);
    ClickListHeader(DriverColumn);  // descending: Zoe, carl, Bert, anna, garbage
    TypeFilter(L"rpl");             // every row
    TypeFilter(L"race");            // race10 (Zoe), Race1 (Bert), race2 (anna)
    ASSERT_EQ(Files(), Names({L"race10.rpl", L"Race1.rpl", L"race2.rpl"}));
    SelectListRow(0);
    PressKey(ListRowsControl(), VK_RETURN);
    ASSERT_EQ(WindowText(MainDialog), "Tarvik : [race10.rpl]");

    // carl's b.RPL stands between Zoe and Bert in the sorted list, but the filter hides it, so the
    // first step must pass over it. Neither end wraps round.
    const struct {
        UINT key;
        const char* caption;
        const char* driver;
    } steps[] = {
        {VK_NEXT, "Tarvik : [Race1.rpl]", "Bert"},
        {VK_NEXT, "Tarvik : [race2.rpl]", "anna"},
        {VK_NEXT, "Tarvik : [race2.rpl]", "anna"},  // the end: nothing changes
        {VK_PRIOR, "Tarvik : [Race1.rpl]", "Bert"},
        {VK_PRIOR, "Tarvik : [race10.rpl]", "Zoe"},
        {VK_PRIOR, "Tarvik : [race10.rpl]", "Zoe"},  // the start
    };
    for (const auto& s : steps) {
        PressInMainWindow(s.key);
        EXPECT_EQ(WindowText(MainDialog), s.caption);
        EXPECT_EQ(ControlText(IDC_DRIVER), s.driver);
    }
}

TEST_F(ListWindowTest, PageDownAndUpWithoutAListFollowTheFolder)
{
    std::string folder = WriteFolder();
    StartViewer((folder + "\\race2.rpl").c_str());
    // Without a list window the steps must follow the folder of the loaded file, in natural order
    // of names.
    ASSERT_FALSE(ListWindow);
    // garbage.rpl is not passed over: a file that cannot be read as a replay is still a step.
    const struct {
        UINT key;
        const char* caption;
    } steps[] = {
        {VK_NEXT, "Tarvik : [race10.rpl]"},
        {VK_NEXT, "Tarvik : [race10.rpl]"},  // the last
        {VK_PRIOR, "Tarvik : [race2.rpl]"},
        {VK_PRIOR, "Tarvik : [Race1.rpl]"},
        {VK_PRIOR, "Tarvik : [garbage.rpl]"},
        {VK_PRIOR, "Tarvik : [b.RPL]"},
        {VK_PRIOR, "Tarvik : [b.RPL]"},  // the first
    };
    for (const auto& s : steps) {
        PressInMainWindow(s.key);
        EXPECT_EQ(WindowText(MainDialog), s.caption);
    }
    EXPECT_FALSE(ListWindow) << "stepping through a folder opened a list";

    // With nothing loaded there is nothing to step from.
    CloseViewer();
    // Started without a path, so there is no loaded file and no folder.
    StartViewer();
    PressInMainWindow(VK_NEXT);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik");
}

// The selection has to follow the file and not the row number, and the test is built so that the
// two differ.
TEST_F(ListWindowTest, F5ScansAgainKeepingSortFilterAndSelection)
{
    std::string folder = WriteFolder();
    OpenList(folder);
    ClickListHeader(LapsColumn);
    TypeFilter(L"rpl");
    // Laps: garbage, Race1 (3), race10 (5), b (10), race2 (10)
    ASSERT_EQ(ListCell(2, FileColumn), L"race10.rpl");
    SelectListRow(2);

    ASSERT_TRUE(DeleteFileA((folder + "\\b.RPL").c_str()));
    // With 4 laps the new file sorts just before race10.rpl with 5, which pushes the selected row
    // from 2 to 3. b.RPL, removed above, sorted after it and does not shift it back.
    FileCase added = {"race7.rpl", "alps", "Dora", 4, 6500};
    ASSERT_TRUE(WriteReplayFile(folder + "\\race7.rpl", FixtureOf(added)));
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());

    EXPECT_EQ(Files(), Names({L"garbage.rpl", L"Race1.rpl", L"race7.rpl", L"race10.rpl", L"race2.rpl"}));
    EXPECT_EQ(ListCell(2, DriverColumn), L"Dora");
    EXPECT_EQ(ListSortArrow(LapsColumn), HDF_SORTUP);
    EXPECT_EQ(WideWindowText(GetDlgItem(ListWindow, IDC_LIST_FILTER)), L"rpl");
    EXPECT_EQ(ListSelectedRow(), 3) << "race10.rpl is no longer selected";
    // One file went and one came, so the counts are the same as before the scan; the file names
    // above are what prove that the folder was read again.
    EXPECT_EQ(ListStatus(), L"4 replays, 1 other file");
}

TEST_F(ListWindowTest, IncludeSubFoldersShowsPathsBelowTheFolder)
{
    std::string folder = WriteFolder();
    CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    FileCase deeper = {"deep.rpl", "alps", "Ida", 2, 4000};
    ASSERT_TRUE(WriteReplayFile(folder + "\\sub\\deep.rpl", FixtureOf(deeper)));
    OpenList(folder);
    // The box starts unchecked, so the file in the subfolder is not listed yet.
    EXPECT_EQ(ListRowCount(), 5);
    // Clicking the box changes its state and starts a new scan by itself; no F5 is needed.
    SendDlgItemMessageW(ListWindow, IDC_LIST_SUBFOLDERS, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(IsDlgButtonChecked(ListWindow, IDC_LIST_SUBFOLDERS), BST_CHECKED);
    ASSERT_EQ(ListRowCount(), 6);
    // The name is the path relative to the listed folder, and it sorts after race10.rpl.
    EXPECT_EQ(ListCell(5, FileColumn), L"sub\\deep.rpl");
    EXPECT_EQ(ListCell(5, DriverColumn), L"Ida");
}

// A folder big enough that a scan is still running when the test acts.
std::string WriteLargeFolder(const TempDir& dir, int count)
{
    std::string folder = dir.File("large");
    CreateDirectoryA(folder.c_str(), nullptr);
    ReplayFixture f = BelievableFixture();
    for (int k = 0; k < count; k++) {
        // File number k is named after k and has driver "D" and k, so a test can tell from a row
        // alone whether its cells belong to its file.
        f.driver = "D" + std::to_string(k);
        WriteReplayFile(folder + "\\r" + std::to_string(k) + ".rpl", f);
    }
    return folder;
}

// Has to be large enough that the scan is still running after the window opens. The status text
// "3,000 replays" below is a literal and must change with it.
const int LargeCount = 3000;

TEST_F(ListWindowTest, CancelStopsTheScanAndKeepsTheRowsRead)
{
    std::string folder = WriteLargeFolder(dir, LargeCount);
    std::string single = Write("single.rpl", BelievableFixture());
    StartViewer();
    // Not through OpenList, which would wait until the scan is over.
    ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
    // The test makes sense only if the scan is still going at this point.
    EXPECT_TRUE(ListScanRunning());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(ListWindow, IDC_LIST_CANCEL)));
    // The main window works while the list is read.
    EXPECT_EQ(LoadReplay(single.c_str()), 0);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [single.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "M.Keller");
    PressKey(ListRowsControl(), VK_ESCAPE);
    ASSERT_TRUE(WaitForListScan());
    int rows = ListRowCount();
    // Fewer rows than files shows that the scan really was cut short.
    EXPECT_LT(rows, LargeCount);
    EXPECT_EQ(ListStatus(), std::to_wstring(rows) + (rows == 1 ? L" replay" : L" replays") + L" (scan stopped)");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(ListWindow, IDC_LIST_CANCEL)));
    // Each row read is its own file's.
    for (int row = 0; row < rows; row++) {
        std::wstring file = ListCell(row, FileColumn);
        // The shortest name, r0.rpl, has 6 characters. This also keeps the unsigned subtraction
        // below from wrapping round.
        ASSERT_GT(file.size(), 5u);
        // Takes off the leading "r" and the four characters of ".rpl": for r12.rpl, 7 - 5 = 2
        // characters from place 1 give "12", so the driver must be D12.
        EXPECT_EQ(L"D" + file.substr(1, file.size() - 5), ListCell(row, DriverColumn)) << row;
    }
    // The Cancel button stops a scan as well.
    PressKey(ListRowsControl(), VK_F5);
    EXPECT_TRUE(ListScanRunning());
    SendDlgItemMessageW(ListWindow, IDC_LIST_CANCEL, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_LT(ListRowCount(), LargeCount);
    EXPECT_NE(ListStatus().find(L"(scan stopped)"), std::wstring::npos);
    // Scanning again reads everything.
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());
    // A stopped scan must leave nothing behind that shortens the next one.
    EXPECT_EQ(ListRowCount(), LargeCount);
    EXPECT_EQ(ListStatus(), L"3,000 replays");
}

TEST_F(ListWindowTest, ClosingDuringAScanEndsTheScanFirst)
{
    std::string folder = WriteLargeFolder(dir, LargeCount);
    StartViewer();
    // Three rounds, so that each new list opens after one that was closed during its scan.
    for (int round = 0; round < 3; round++) {
        HWND list = OpenListWindow(Wide(folder).c_str());
        ASSERT_TRUE(list);
        // Lets the window handle messages of the running scan before it is closed.
        PumpMessages();
        if (round == 0)
            SendMessageW(list, WM_CLOSE, 0, 0);
        else
            PostMessageW(list, WM_CLOSE, 0, 0);
        PumpMessages();
        EXPECT_FALSE(IsWindow(list));
        EXPECT_FALSE(ListWindow);
        EXPECT_FALSE(ListScanRunning());
    }
    // The main window goes on working.
    std::string path = Write("after.rpl", BelievableFixture());
    EXPECT_EQ(LoadReplay(path.c_str()), 0);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [after.rpl]");
    // Closing the main window during a scan closes the list with it.
    ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
    // The list is still being filled here; it must not outlive the main window or hold up its
    // closing.
    EXPECT_EQ(CloseViewer(), 0);
    EXPECT_FALSE(ListWindow);
}

TEST_F(ListWindowTest, AFolderOnTheCommandLineShowsItsListInFront)
{
    std::string folder = WriteFolder();
    // The folder is put in quotes as a command line carries it. The result belongs to the caller,
    // who frees it once the viewer has started.
    char* startup = StartupPathFromCommandLine(("\"" + folder + "\"").c_str());
    StartViewer(startup);
    free(startup);
    ASSERT_TRUE(ListWindow);
    ASSERT_TRUE(WaitForListScan());
    // A folder loads no replay, so the main window keeps its plain caption and empty fields.
    EXPECT_EQ(WindowText(MainDialog), "Tarvik");
    EXPECT_EQ(ControlText(IDC_DRIVER), "");
    EXPECT_TRUE(IsWindowVisible(MainDialog));
    EXPECT_TRUE(IsWindowVisible(ListWindow));
    EXPECT_EQ(GetForegroundWindow(), ListWindow);
    EXPECT_EQ(ListRowCount(), 5);
}

TEST_F(ListWindowTest, AFolderDroppedOnEitherWindowOpensAsAList)
{
    std::string folder = WriteFolder();
    std::string other = dir.File("other");
    CreateDirectoryA(other.c_str(), nullptr);
    ASSERT_TRUE(WriteReplayFile(other + "\\only.rpl", BelievableFixture()));
    StartViewer();
    // The test does not free the drop: by the rules of WM_DROPFILES the window that receives it
    // releases it.
    HGLOBAL drop = MakeDrop({folder});
    PostMessageA(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    ASSERT_TRUE(ListWindow);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(ListRowCount(), 5);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik");

    // Kept to show that the second folder goes into the same window instead of opening another.
    HWND list = ListWindow;
    drop = MakeWideDrop({Wide(other)});
    PostMessageW(ListWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(ListWindow, list) << "a second list window";
    EXPECT_EQ(WideWindowText(ListWindow), L"other");
    EXPECT_EQ(Files(), Names({L"only.rpl"}));

    // A file dropped on the list loads into the main window.
    drop = MakeDrop({other + "\\only.rpl"});
    PostMessageW(ListWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [only.rpl]");
}

// Names outside the ANSI code page: Cyrillic, Greek, CJK and an emoji (a
// surrogate pair), in a folder whose own name is Cyrillic.
const wchar_t WideFolderName[] = L"\x0417\x0430\x0435\x0437\x0434\x044B";  // Заезды
// Written as escapes, so the names do not depend on the encoding of the source. A hex escape takes
// in every hex digit that follows, so the next character must not be one; here a blank, a dot or
// another escape follows.
const wchar_t* const WideNameTable[] = {
    L"\x041B\x044B\x0436\x0438 \x0433\x043E\x043D\x043A\x0430.rpl",  // Лыжи гонка
    L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1.rpl",                      // Ελλάδα
    L"\x8D5B\x8F66.rpl",                                              // 赛车
    L"\xD83C\xDFC1 flag.rpl",                                         // 🏁 flag
};

TEST_F(ListWindowTest, NamesInAnyScriptListOpenAndCaptionExactly)
{
    // Built and created with the wide functions, since the ANSI ones could not carry these names.
    std::wstring folder = Wide(dir.path()) + L"\\" + WideFolderName;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    int k = 0;
    for (const wchar_t* name : WideNameTable) {
        ReplayFixture f = BelievableFixture();
        // The driver is the number in the table, W0 to W3, which ties each file to its name
        // without comparing scripts.
        f.driver = "W" + std::to_string(k++);
        ASSERT_TRUE(WriteWideReplay(folder + L"\\" + name, f));
    }
    StartViewer();
    ASSERT_TRUE(OpenListWindow(folder.c_str()));
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(WideWindowText(ListWindow), WideFolderName);
    ASSERT_EQ(ListRowCount(), 4);
    k = 0;
    for (const wchar_t* name : WideNameTable) {
        SCOPED_TRACE(k);
        // The list sorts the names in its own way, so the row is looked up by its exact text; -1
        // means that a name was lost or altered.
        int row = -1;
        for (int r = 0; r < 4; r++)
            if (ListCell(r, FileColumn) == name)
                row = r;
        ASSERT_GE(row, 0) << "no row for the name";
        EXPECT_EQ(ListCell(row, DriverColumn), L"W" + std::to_wstring(k));
        SelectListRow(row);
        PressKey(ListRowsControl(), VK_RETURN);
        // The caption is read in UTF-16 as well; read as ANSI text the names would not survive the
        // comparison.
        EXPECT_EQ(WideWindowText(MainDialog), std::wstring(L"Tarvik : [") + name + L"]");
        EXPECT_EQ(ControlText(IDC_DRIVER), "W" + std::to_string(k));
        k++;
    }

    // The start-up path and a drop, in UTF-16, reach the file as well.
    CloseViewer();
    std::wstring path = folder + L"\\" + WideNameTable[0];
    StartViewerWide(path.c_str());
    EXPECT_EQ(WideWindowText(MainDialog), std::wstring(L"Tarvik : [") + WideNameTable[0] + L"]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "W0");
    HGLOBAL drop = MakeWideDrop({folder + L"\\" + WideNameTable[3]});
    PostMessageW(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    EXPECT_EQ(WideWindowText(MainDialog), std::wstring(L"Tarvik : [") + WideNameTable[3] + L"]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "W3");
    // Page Down through the folder in its natural order.
    std::wstring before = WideWindowText(MainDialog);
    // Page Up must lead to some other file, so the flag file may not be first in the order. Which
    // file it is is left open.
    PressInMainWindow(VK_PRIOR);
    EXPECT_NE(WideWindowText(MainDialog), before);
}

// Needs no window. A quoted path ends at the closing quote or, without one, at the end of the
// line, and what follows is dropped. An unquoted path takes the whole rest of the line, blanks
// included.
TEST(WideStartupPath, TheSameRulesAsTheAnsiCommandLine)
{
    const struct {
        const wchar_t* commandLine;  // the whole line, the program's name first
        const wchar_t* path;
    } cases[] = {
        {L"\"C:\\Program Files\\tarvik.exe\" \"C:\\path with spaces\\a.rpl\"", L"C:\\path with spaces\\a.rpl"},
        {L"tarvik.exe C:\\path with spaces\\a.rpl", L"C:\\path with spaces\\a.rpl"},
        {L"tarvik.exe \"a.rpl\" extra args", L"a.rpl"},
        {L"tarvik.exe", L""},
        {L"\"tarvik.exe\"", L""},
        {L"tarvik.exe   a.rpl", L"a.rpl"},
        {L"tarvik.exe \"unclosed.rpl", L"unclosed.rpl"},
        {L"tarvik.exe \"C:\\\x0417\x0430\\\xD83C\xDFC1.rpl\"", L"C:\\\x0417\x0430\\\xD83C\xDFC1.rpl"},
    };
    for (const auto& c : cases) {
        // ArgumentsOfCommandLine steps over the program's name, quoted or not, and the blanks
        // after it. A line without a path still gives an allocated empty string, not null, and the
        // caller frees it.
        wchar_t* path = StartupPathFromCommandLine(ArgumentsOfCommandLine(c.commandLine));
        ASSERT_TRUE(path);
        EXPECT_EQ(std::wstring(path), c.path);
        free(path);
    }
}

TEST_F(ListWindowTest, OpenFolderAsksWithTheFolderPickerAndListsTheChoice)
{
    std::string folder = WriteFolder();
    StartViewer();
    // Set up before the command is sent, because the picker is modal: the send returns only when
    // it has closed, and the driver has to work it meanwhile.
    DialogDriver driver([&folder](HWND dialog) {
        // The folder typed into the picker's name box, as a user types it.
        SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(folder).c_str()));
        PressButton(dialog, IDOK);
    });
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_OPENFOLDER, 0), 0);
    // Must come before the driver's results are read. The lambda also refers to the local folder
    // string, which is still alive here.
    driver.Finish();
    ASSERT_TRUE(driver.found) << "no folder picker showed";
    EXPECT_TRUE(driver.closedByAct);
    ASSERT_TRUE(ListWindow);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(WideWindowText(ListWindow), L"replays");
    EXPECT_EQ(ListRowCount(), 5);

    // Cancelled: the list stays as it was.
    DialogDriver cancel([](HWND dialog) { PressButton(dialog, IDCANCEL); });
    // The second way to the picker, by keyboard. Cancelling must neither clear the list nor scan
    // again into another folder.
    PressKey(RecordList, 'O', {VK_CONTROL, VK_SHIFT});
    cancel.Finish();
    EXPECT_TRUE(cancel.found) << "Ctrl+Shift+O showed no folder picker";
    EXPECT_EQ(ListRowCount(), 5);
    EXPECT_EQ(WideWindowText(ListWindow), L"replays");
}

// A folder chain that makes a path longer than MAX_PATH, made through the
// "\\?\" form; empty when this system cannot make it.
std::wstring DeepFolderIn(const std::string& dir)
{
    std::wstring path = Wide(dir);
    // Five names of 60 characters with their separators add 5 * 61 = 305 characters, more than the
    // 260 of MAX_PATH whatever the starting folder is.
    for (int i = 0; i < 5; i++) {
        path += L"\\" + std::wstring(60, static_cast<wchar_t>(L'a' + i));
        // CreateDirectoryW makes only the last part of a path, so each level is made in turn.
        // Failures are not looked at here; the check of the whole path below finds them.
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }
    // The path is returned without the prefix, so callers add it where they want the long form.
    return GetFileAttributesW((L"\\\\?\\" + path).c_str()) == INVALID_FILE_ATTRIBUTES ? L"" : path;
}

TEST_F(ListWindowTest, LongPathsListAndOpenInTheirLongForm)
{
    std::wstring deep = DeepFolderIn(dir.path());
    if (deep.empty())
        GTEST_SKIP() << "this system makes no path longer than MAX_PATH";
    std::wstring prefixed = L"\\\\?\\" + deep;
    ReplayFixture f = BelievableFixture();
    f.driver = "Deep";
    ASSERT_TRUE(WriteWideReplay(prefixed + L"\\deep.rpl", f));
    // The 9 is the length of "\deep.rpl". Without this check a short path could pass the test
    // without trying anything.
    ASSERT_GT(deep.size() + 9, static_cast<size_t>(MAX_PATH));
    StartViewer();
    ASSERT_TRUE(OpenListWindow(prefixed.c_str()));
    ASSERT_TRUE(WaitForListScan());
    // The deepest folder is named with the fifth letter, 60 times, and the title shows that name
    // alone.
    EXPECT_EQ(WideWindowText(ListWindow), std::wstring(60, L'e'));
    ASSERT_EQ(Files(), Names({L"deep.rpl"}));
    EXPECT_EQ(ListCell(0, DriverColumn), L"Deep");
    SelectListRow(0);
    PressKey(ListRowsControl(), VK_RETURN);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [deep.rpl]");
    EXPECT_EQ(ControlText(IDC_DRIVER), "Deep");
    // A dropped long path, in either form.
    for (const std::wstring& path : {prefixed + L"\\deep.rpl", deep + L"\\deep.rpl"}) {
        // Resets the caption, since the file is loaded already and the drop would otherwise seem
        // to work without doing anything.
        SetWindowTextA(MainDialog, "Tarvik");
        HGLOBAL drop = MakeWideDrop({path});
        PostMessageW(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        PumpMessages();
        EXPECT_EQ(WindowText(MainDialog), "Tarvik : [deep.rpl]") << path.size() << " units";
    }
}

// ---- folders that go wrong ----------------------------------------------------

TEST_F(ListWindowTest, AFolderWithoutReplaysSaysSo)
{
    std::string empty = dir.File("empty");
    CreateDirectoryA(empty.c_str(), nullptr);
    // The folder does hold a file, just none named as a replay, and the message must be the same
    // as if that file were not there.
    ASSERT_TRUE(WriteBytes(empty + "\\readme.txt", {'x'}));
    OpenList(empty);
    EXPECT_EQ(ListRowCount(), 0);
    EXPECT_EQ(ListStatus(), L"No replays in this folder");
}

TEST_F(ListWindowTest, AFolderThatVanishedSaysWhy)
{
    std::string gone = dir.File("gone");
    CreateDirectoryA(gone.c_str(), nullptr);
    StartViewer();
    // Removed only after the viewer has started and before the list opens; OpenList then finds the
    // viewer running and leaves it alone.
    ASSERT_TRUE(RemoveDirectoryA(gone.c_str()));
    OpenList(gone);
    EXPECT_EQ(ListRowCount(), 0);
    // Searching backwards from place 0 can match only at the start, so this tests the beginning of
    // the text. The reason after it may differ between systems and is left open.
    EXPECT_EQ(ListStatus().rfind(L"This folder cannot be read: ", 0), 0u) << ListStatus().c_str();
    // And again after F5, once it is back.
    CreateDirectoryA(gone.c_str(), nullptr);
    ASSERT_TRUE(WriteReplayFile(gone + "\\back.rpl", BelievableFixture()));
    // The window remembers its folder after the failed scan, so F5 tries the same path again.
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(Files(), Names({L"back.rpl"}));
}

TEST_F(ListWindowTest, AFileThatCannotBeOpenedIsARowThatSaysWhy)
{
    std::string folder = WriteFolder();
    std::string held = folder + "\\held.rpl";
    ASSERT_TRUE(WriteReplayFile(held, BelievableFixture()));
    // Share mode 0 makes every other attempt to open the file fail while this handle is open, even
    // from the same process.
    HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    OpenList(folder);
    // Only now, because OpenList has waited for the scan to end; closed sooner, the file could be
    // read as usual.
    CloseHandle(lock);
    ASSERT_EQ(ListRowCount(), 6);
    // held.rpl sorts after garbage.rpl and before Race1.rpl, which gives row 2 and moves
    // Race1.rpl, driven by Bert, to row 3.
    EXPECT_EQ(ListCell(2, FileColumn), L"held.rpl");
    EXPECT_EQ(ListCell(2, NoteColumn).rfind(L"cannot be read: ", 0), 0u) << ListCell(2, NoteColumn).c_str();
    for (int column = TrackColumn; column < ListColumnCount; column++)
        EXPECT_EQ(ListCell(2, column), L"") << column;
    // Its neighbours keep their own values.
    EXPECT_EQ(ListCell(3, DriverColumn), L"Bert");
}

}  // namespace
