// The list window following its folder, in the test process: files written
// in halves, renamed, deleted, rewritten and copied in by the thousand
// while the list is open; the folder removed and put back; hostile entries;
// and nothing of the watch left once the window closes. Each wait runs the
// program's own loop until the list shows what is expected, or the limit.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "hostile_files.h"
#include "list_rows.h"
#include "list_support.h"
#include "list_watch.h"
#include "replay_layout.h"
#include "repeated_use.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// A believable replay that differs from the others in its driver. The tests look for that name in
// the Driver column to tell whose contents a row holds.
ReplayFixture DriverFixture(const char* driver)
{
    ReplayFixture f = BelievableFixture();
    f.driver = driver;
    return f;
}

// The row whose File cell is name, or -1.
int RowNamed(const std::wstring& name)
{
    // The column is read in display order, so the index found is the row number. It holds until
    // the next sort, filter or change in the folder, so look the row up again after a wait.
    std::vector<std::wstring> files = ListColumn(FileColumn);
    auto at = std::find(files.begin(), files.end(), name);
    return at == files.end() ? -1 : static_cast<int>(at - files.begin());
}

// A missing row gives "<no row>" rather than an empty string, because a file that could not be
// read as a replay has a row with an empty Driver cell. The waits can therefore call this before
// the row exists.
std::wstring DriverOf(const std::wstring& name)
{
    int row = RowNamed(name);
    return row < 0 ? L"<no row>" : ListCell(row, DriverColumn);
}

int ThreadCount()
{
    // This kind of snapshot takes in the threads of the whole system whatever process id is
    // passed, so the loop below has to pick out this process by owner.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            count++;
    CloseHandle(snapshot);
    return count;
}

class ListWatchTest : public ViewerTest {
protected:
    // The watched folder sits one level below the test's own directory. Files can then be prepared
    // beside it, out of the watch's sight, and moved or copied in.
    std::string Folder() { return dir.File("live"); }
    std::wstring WideFolder() { return Wide(Folder()); }
    std::string In(const std::string& name) { return Folder() + "\\" + name; }

    // Each file's driver is its name without ".rpl".
    void WriteStart(std::initializer_list<const char*> names)
    {
        // The result is not checked, so a folder that is already there is no error.
        CreateDirectoryA(Folder().c_str(), nullptr);
        for (const char* name : names) {
            // Drops the last four characters: "r2.rpl" gives the driver "r2". A name must have at
            // least four characters, as the subtraction is unsigned and would wrap.
            std::string driver(name, strlen(name) - 4);
            ASSERT_TRUE(WriteReplayFile(In(name), DriverFixture(driver.c_str())));
        }
    }

    // Can be called again in one test: the viewer is started only when there is no main dialog
    // yet. The folder must exist by now. A failed ASSERT here leaves this helper but not the test
    // that called it.
    void OpenList()
    {
        if (!MainDialog)
            StartViewer();
        ASSERT_TRUE(OpenListWindow(WideFolder().c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
    }

    // Compares the whole column, so a missing row, an extra row or a wrong order makes it false.
    // The names must be given in the order the list is sorted at that moment.
    bool ShowsFiles(const std::vector<std::wstring>& files) { return ListColumn(FileColumn) == files; }
};

TEST_F(ListWatchTest, AReplayWrittenInTwoHalvesAppearsOnceWithItsValues)
{
    WriteStart({"a.rpl"});
    OpenList();
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("Halves"));
    ASSERT_GE(bytes.size(), static_cast<size_t>(Layout::FullSize));
    // With an odd size the second write takes the extra byte: 7 bytes would go as 3 and 4.
    size_t half = bytes.size() / 2;
    std::wstring path = Wide(In("b.rpl"));
    // Written as the game writes it: one handle, others may read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(half), &written, nullptr));
    DWORD start = GetTickCount();
    // A condition that stays false turns RunUntil into a pause that still runs the message loop,
    // so the list is free to notice the half-written file during it.
    RunUntil([] { return false; }, 400);  // the game pauses between its writes
    ASSERT_TRUE(WriteFile(file, bytes.data() + half, static_cast<DWORD>(bytes.size() - half), &written, nullptr));
    CloseHandle(file);
    DWORD complete = GetTickCount();
    // Unsigned subtraction keeps the difference right even if the tick count wraps. The check
    // shows that the file really lay half written for the time meant.
    EXPECT_GE(complete - start, 400u);

    ASSERT_TRUE(RunUntil([] { return DriverOf(L"b.rpl") == L"Halves"; }))
        << "b.rpl's row: " << testing::PrintToString(ListColumn(FileColumn));
    // Once complete it stays one row with its values.
    bool steady = RunUntil(
        [] {
            // The condition looks for a departure from the expected rows: another set of files, a
            // second b.rpl, or a changed driver.
            std::vector<std::wstring> files = ListColumn(FileColumn);
            return files != std::vector<std::wstring>{L"a.rpl", L"b.rpl"} || DriverOf(L"b.rpl") != L"Halves";
        },
        700);
    // RunUntil returns true here if the rows changed at some moment within the 700 ms, so false is
    // the good result.
    EXPECT_FALSE(steady) << testing::PrintToString(ListColumn(FileColumn));
    EXPECT_EQ(ListStatus(), L"2 replays");
}

TEST_F(ListWatchTest, AFileHeldWithoutSharingIsReadOnceLetGo)
{
    WriteStart({"a.rpl"});
    OpenList();
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("Held"));
    std::wstring path = Wide(In("held.rpl"));
    // Share mode 0 makes other attempts to open the file fail until this handle is closed, so the
    // list can learn of the file but not read it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    bool saidUnreadable = false;
    // Returns false whatever it sees, so it can serve as a wait condition that samples the rows at
    // each poll. What it finds is kept in the flag, and a message that shows briefly and is then
    // replaced still counts.
    auto watchRows = [&saidUnreadable] {
        for (const std::wstring& name : ListColumn(FileColumn))
            if (name.find(L"held.rpl (") == 0)
                saidUnreadable = true;
        return false;
    };
    RunUntil(watchRows, 800);  // held for a while
    CloseHandle(file);
    // The rows are sampled before the driver is tested, so the stretch between letting go of the
    // file and its being read is covered too.
    EXPECT_TRUE(RunUntil([&] { watchRows(); return DriverOf(L"held.rpl") == L"Held"; }))
        << testing::PrintToString(ListColumn(FileColumn));
    EXPECT_FALSE(saidUnreadable) << "a row said it could not be read while the file was held";
}

TEST_F(ListWatchTest, RenamedDeletedAndRewrittenFilesChangeOnlyTheirOwnRows)
{
    WriteStart({"r1.rpl", "r2.rpl", "r3.rpl", "r10.rpl"});
    OpenList();
    // Natural order: r10 comes after r3, where plain text order would put it straight after r1.
    ASSERT_TRUE(ShowsFiles({L"r1.rpl", L"r2.rpl", L"r3.rpl", L"r10.rpl"}));
    ClickListHeader(FileColumn);
    ClickListHeader(FileColumn);  // descending: r10, r3, r2, r1
    SelectListRow(1);             // r3.rpl
    // Baseline for the total checked after the filter step. The loop below takes a fresh baseline
    // for each step as well.
    size_t readBefore = ListWatchFilesRead();

    // The steps run in order, each on the folder as the step before left it, so adding or moving
    // one changes the expected files of those after it. A renamed file counts as one read under
    // its new name; a delete reads nothing.
    const struct {
        const char* what;
        std::function<bool(const std::string& folder)> act;
        std::vector<std::wstring> files;  // descending
        std::wstring selected;
        size_t read;  // files read by the watch
    } steps[] = {
        {"a rename",
         [](const std::string& f) { return MoveFileA((f + "\\r2.rpl").c_str(), (f + "\\r20.rpl").c_str()) != 0; },
         {L"r20.rpl", L"r10.rpl", L"r3.rpl", L"r1.rpl"}, L"r3.rpl", 1},
        {"a delete", [](const std::string& f) { return DeleteFileA((f + "\\r10.rpl").c_str()) != 0; },
         {L"r20.rpl", L"r3.rpl", L"r1.rpl"}, L"r3.rpl", 0},
        {"a rewrite in place with another driver",
         [](const std::string& f) { return WriteReplayFile(f + "\\r3.rpl", DriverFixture("Other")); },
         {L"r20.rpl", L"r3.rpl", L"r1.rpl"}, L"r3.rpl", 1},
        {"a new file in its sorted place",
         [](const std::string& f) { return WriteReplayFile(f + "\\r4.rpl", DriverFixture("New")); },
         {L"r20.rpl", L"r4.rpl", L"r3.rpl", L"r1.rpl"}, L"r3.rpl", 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        size_t read = ListWatchFilesRead();
        ASSERT_TRUE(step.act(Folder()));
        // True for the third step alone: the delete also leaves three files but reads none, and
        // the other two steps leave four. A rewrite does not alter the names, so ShowsFiles would
        // be true at once, before the new contents were read; the driver has to be waited for too.
        bool rewrite = step.files.size() == 3 && step.read == 1;
        EXPECT_TRUE(RunUntil([&] {
            return ShowsFiles(step.files) && (!rewrite || DriverOf(L"r3.rpl") == L"Other");
        })) << testing::PrintToString(ListColumn(FileColumn));
        // The count must match exactly. A watch that read the whole folder again for one change
        // would show 3 or 4 here instead of 1.
        EXPECT_EQ(ListWatchFilesRead() - read, step.read);
        // The selection must follow the file, not the row number: r3.rpl starts at row 1, is at
        // row 2 after the rename, back at 1 after the delete, stays there for the rewrite, and is
        // at 2 again once r4.rpl comes in above it.
        int selected = ListSelectedRow();
        EXPECT_EQ(selected >= 0 ? ListCell(selected, FileColumn) : L"<none>", step.selected);
        EXPECT_EQ(ListSortArrow(FileColumn), HDF_SORTDOWN);
        EXPECT_EQ(ListStatus(), std::to_wstring(step.files.size()) + L" replays");
    }
    EXPECT_EQ(DriverOf(L"r20.rpl"), L"r2");  // renamed, its own values

    // The filter stays: a file that does not match it comes in unseen, and
    // counts.
    TypeFilter(L"other");
    ASSERT_TRUE(ShowsFiles({L"r3.rpl"}));
    ASSERT_TRUE(WriteReplayFile(In("r5.rpl"), DriverFixture("Hidden")));
    // The five are r20, r4, r3, r1 and the new r5. The wait is on the status line because the
    // visible rows do not change.
    EXPECT_TRUE(RunUntil([] { return ListStatus() == L"1 of 5 shown: 5 replays"; })) << ListStatus();
    EXPECT_TRUE(ShowsFiles({L"r3.rpl"}));
    // One read for the rename, none for the delete, one each for the rewrite and the new file, and
    // one for r5.rpl: 4.
    EXPECT_EQ(ListWatchFilesRead() - readBefore, 4u);

    // Page Down in the main window follows the list as it is now.
    TypeFilter(L"");
    ASSERT_TRUE(ShowsFiles({L"r20.rpl", L"r5.rpl", L"r4.rpl", L"r3.rpl", L"r1.rpl"}));
    // Row 0 is r20.rpl in the descending order, so the next replay down is r5.rpl.
    SelectListRow(0);
    PressKey(ListRowsControl(), VK_RETURN);
    ASSERT_EQ(WindowText(MainDialog), "Tarvik : [r20.rpl]");
    PressKey(RecordList, VK_NEXT);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [r5.rpl]");
    ASSERT_TRUE(DeleteFileA(In("r4.rpl").c_str()));
    // The key is pressed only after the row has gone; before that r4.rpl would still be the row
    // after r5.rpl.
    ASSERT_TRUE(RunUntil([] { return RowNamed(L"r4.rpl") < 0; }));
    PressKey(RecordList, VK_NEXT);
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [r3.rpl]");
}

TEST_F(ListWatchTest, TheRowAtTheTopStaysThereAsRowsComeAndGoAboveIt)
{
    CreateDirectoryA(Folder().c_str(), nullptr);
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("Many"));
    // Numbers 10 to 209, which makes 200 files. Starting at 10 leaves m1 and m2 free to sort in
    // above them later.
    for (int k = 10; k < 210; k++)
        ASSERT_TRUE(WriteBytes(In("m" + std::to_string(k) + ".rpl"), bytes));
    OpenList();
    ASSERT_EQ(ListRowCount(), 200);
    HWND rows = ListRowsControl();
    // Scrolling to the end first means row 100 is then reached from below and comes in at the top
    // edge of the view, with rows left both above and below it.
    SendMessageW(rows, LVM_ENSUREVISIBLE, 199, FALSE);
    SendMessageW(rows, LVM_ENSUREVISIBLE, 100, FALSE);
    PumpMessages();
    int top = static_cast<int>(SendMessageW(rows, LVM_GETTOPINDEX, 0, 0));
    ASSERT_GT(top, 0);
    std::wstring topName = ListCell(top, FileColumn);
    // A selected row apart from the top one, so that keeping the scroll position and keeping the
    // selection are tested separately.
    SelectListRow(top + 2);
    std::wstring selectedName = ListCell(top + 2, FileColumn);

    // Two rows come above the top, one goes.
    ASSERT_TRUE(WriteBytes(In("m1.rpl"), bytes));
    ASSERT_TRUE(WriteBytes(In("m2.rpl"), bytes));
    // The additions are waited for before the delete, so the counts 202 and 201 are each reached
    // in turn.
    ASSERT_TRUE(RunUntil([] { return ListRowCount() == 202; }));
    ASSERT_TRUE(DeleteFileA(In("m10.rpl").c_str()));
    ASSERT_TRUE(RunUntil([] { return ListRowCount() == 201; }));
    int nowTop = static_cast<int>(SendMessageW(rows, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(ListCell(nowTop, FileColumn), topName);
    // Two rows in and one out above the top move it down by one: a top at 100 becomes 101, with
    // the same file in it.
    EXPECT_EQ(nowTop, top + 1);
    int selected = ListSelectedRow();
    EXPECT_EQ(selected >= 0 ? ListCell(selected, FileColumn) : L"<none>", selectedName);
    // Guards against the old row number staying selected beside the file's new one.
    EXPECT_EQ(static_cast<int>(SendMessageW(rows, LVM_GETSELECTEDCOUNT, 0, 0)), 1);
    // The rows are copies of one replay: each names the first.
    EXPECT_EQ(ListStatus(), L"201 replays, 200 copies");
}

TEST_F(ListWatchTest, AThousandFilesCopiedInAtOnceAreEachOneRow)
{
    WriteStart({"first.rpl"});
    // Kept outside the watched folder, so the source itself does not become a row.
    std::string source = dir.File("source.rpl");
    ASSERT_TRUE(WriteReplayFile(source, DriverFixture("Copy")));
    OpenList();
    const int Count = 1000;
    for (int k = 0; k < Count; k++) {
        std::string name = In("copy" + std::to_string(k) + ".rpl");
        ASSERT_TRUE(CopyFileA(source.c_str(), name.c_str(), FALSE)) << name;
    }
    // A thousand files get six times the usual limit. The count alone does not prove the result,
    // since a file listed twice could hide one that is missing; the set below settles that.
    EXPECT_TRUE(RunUntil([] { return ListRowCount() == Count + 1; }, 6 * WaitLimitMs)) << ListRowCount();
    std::vector<std::wstring> files = ListColumn(FileColumn);
    std::set<std::wstring> unique(files.begin(), files.end());
    EXPECT_EQ(unique.size(), files.size()) << "a file twice";
    for (int k = 0; k < Count; k++)
        EXPECT_TRUE(unique.count(L"copy" + std::to_wstring(k) + L".rpl")) << k;
    // Natural order puts copy0 to copy999 in number order, and first.rpl after them.
    EXPECT_EQ(ListCell(0, FileColumn), L"copy0.rpl");
    EXPECT_EQ(ListCell(Count - 1, FileColumn), L"copy999.rpl");
    EXPECT_EQ(ListCell(Count, FileColumn), L"first.rpl");
    EXPECT_EQ(ListCell(Count, DriverColumn), L"first");
    // Copies of one file: each names the first in natural order.
    EXPECT_EQ(ListCell(Count - 1, SameAsColumn), L"copy0.rpl");
    // first.rpl has a driver of its own, so its bytes differ from the copies and it names no other
    // file.
    EXPECT_EQ(ListCell(Count, SameAsColumn), L"");
    // The thousand copies and first.rpl make 1,001; copy0.rpl is the one the others name, which
    // leaves 999 copies.
    EXPECT_EQ(ListStatus(), L"1,001 replays, 999 copies");
}

TEST_F(ListWatchTest, AFolderRemovedIsGreyedAndListedAgainWhenPutBack)
{
    WriteStart({"a.rpl", "b.rpl"});
    OpenList();
    // Taken before the folder goes, to compare with once it is back.
    COLORREF normal = static_cast<COLORREF>(SendMessageW(ListRowsControl(), LVM_GETTEXTCOLOR, 0, 0));
    // Taken away whole, as a drive or a share goes.
    std::string away = dir.File("away");
    // Windows refuses this rename if an open handle on the folder does not share delete access, so
    // it also shows that the watch does not pin the folder in place.
    ASSERT_TRUE(MoveFileA(Folder().c_str(), away.c_str()));
    EXPECT_TRUE(RunUntil([] { return ListStatus().find(L"gone") != std::wstring::npos; })) << ListStatus();
    EXPECT_EQ(ListStatus(), L"The folder is gone; its rows as last read: 2 replays");
    EXPECT_TRUE(ShowsFiles({L"a.rpl", L"b.rpl"})) << "the rows went with the folder";
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(ListRowsControl(), LVM_GETTEXTCOLOR, 0, 0)),
              GetSysColor(COLOR_GRAYTEXT));

    // Put back with other files: listed again, merged by name.
    ASSERT_TRUE(DeleteFileA((away + "\\a.rpl").c_str()));
    ASSERT_TRUE(WriteReplayFile(away + "\\c.rpl", DriverFixture("c")));
    ASSERT_TRUE(MoveFileA(away.c_str(), Folder().c_str()));
    // a.rpl was deleted and c.rpl written while the folder was away, so no change notice could
    // tell of either; the folder has to be listed afresh to get these rows.
    EXPECT_TRUE(RunUntil([this] { return ShowsFiles({L"b.rpl", L"c.rpl"}); }))
        << testing::PrintToString(ListColumn(FileColumn));
    EXPECT_EQ(ListStatus(), L"2 replays");
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(ListRowsControl(), LVM_GETTEXTCOLOR, 0, 0)), normal);
    EXPECT_EQ(DriverOf(L"c.rpl"), L"c");

    // And watched again.
    ASSERT_TRUE(WriteReplayFile(In("d.rpl"), DriverFixture("d")));
    // Shows that the watch was set up again on the returned folder, and not just that the folder
    // was listed once.
    EXPECT_TRUE(RunUntil([this] { return ShowsFiles({L"b.rpl", L"c.rpl", L"d.rpl"}); }));

    // Deleted for good: its files' rows go as they are deleted, and the
    // status line says the folder is gone.
    for (const char* name : {"b.rpl", "c.rpl", "d.rpl"})
        ASSERT_TRUE(DeleteFileA(In(name).c_str()));
    // RemoveDirectoryA takes only an empty folder, so the files go first.
    ASSERT_TRUE(RemoveDirectoryA(Folder().c_str()));
    EXPECT_TRUE(RunUntil([] { return ListStatus().find(L"gone") != std::wstring::npos; })) << ListStatus();
    // Unlike the folder moved away whole, whose rows stayed in grey, these files were deleted one
    // by one and took their rows with them.
    EXPECT_EQ(ListRowCount(), 0);
}

TEST_F(ListWatchTest, SubFoldersAreWatchedWhenIncluded)
{
    WriteStart({"a.rpl"});
    CreateDirectoryA(In("sub").c_str(), nullptr);
    OpenList();
    // CheckDlgButton changes the box without telling the dialog, so the click is sent by hand
    // after it. The handler then finds the box already in its new state.
    CheckDlgButton(ListWindow, IDC_LIST_SUBFOLDERS, BST_CHECKED);
    SendMessageW(ListWindow, WM_COMMAND, MAKEWPARAM(IDC_LIST_SUBFOLDERS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(ListWindow, IDC_LIST_SUBFOLDERS)));
    ASSERT_TRUE(WaitForListScan());
    ASSERT_TRUE(WriteReplayFile(In("sub\\b.rpl"), DriverFixture("Below")));
    // A file in a sub-folder is named by its path from the listed folder.
    EXPECT_TRUE(RunUntil([] { return DriverOf(L"sub\\b.rpl") == L"Below"; }))
        << testing::PrintToString(ListColumn(FileColumn));
    EXPECT_EQ(ListRowCount(), 2);

    // A sub-folder renamed: its rows take the new path; one that comes
    // with a replay in it is listed.
    ASSERT_TRUE(MoveFileA(In("sub").c_str(), In("moved").c_str()));
    // The count matters as much as the driver: with the old sub\b.rpl row left behind there would
    // be 3 rows.
    EXPECT_TRUE(RunUntil([] { return DriverOf(L"moved\\b.rpl") == L"Below" && ListRowCount() == 2; }))
        << testing::PrintToString(ListColumn(FileColumn));
    // Built beside the watched folder and moved in whole. c.rpl is not written under the watch, so
    // it can be found only by looking inside the folder that arrived.
    std::string made = dir.File("made");
    CreateDirectoryA(made.c_str(), nullptr);
    ASSERT_TRUE(WriteReplayFile(made + "\\c.rpl", DriverFixture("Came")));
    ASSERT_TRUE(MoveFileA(made.c_str(), In("came").c_str()));
    EXPECT_TRUE(RunUntil([] { return DriverOf(L"came\\c.rpl") == L"Came" && ListRowCount() == 3; }))
        << testing::PrintToString(ListColumn(FileColumn));
}

TEST_F(ListWatchTest, ALinkLoopWatchedWithSubFoldersListsOnceAndFollows)
{
    WriteStart({"a.rpl"});
    CreateDirectoryA(In("sub").c_str(), nullptr);
    ASSERT_TRUE(WriteReplayFile(In("sub\\b.rpl"), DriverFixture("b")));
    typedef BOOLEAN(WINAPI * LinkProc)(const wchar_t*, const wchar_t*, DWORD);
    // Looked up at run time, so a system without the function gives null and the test goes on
    // without the loop. The call itself can also fail, for instance where the user may not make
    // links.
    LinkProc link = reinterpret_cast<LinkProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkW")));
    // A link in sub back to the folder: a loop (where links can be made).
    bool looped = link && link(Wide(In("sub\\up")).c_str(), WideFolder().c_str(), 1 /* a folder */);
    if (!looped)
        std::printf("(no link could be made here: the loop is not tried)\n");
    OpenList();
    CheckDlgButton(ListWindow, IDC_LIST_SUBFOLDERS, BST_CHECKED);
    SendMessageW(ListWindow, WM_COMMAND, MAKEWPARAM(IDC_LIST_SUBFOLDERS, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(ListWindow, IDC_LIST_SUBFOLDERS)));
    ASSERT_TRUE(WaitForListScan());
    ASSERT_TRUE(ShowsFiles({L"a.rpl", L"sub\\b.rpl"})) << testing::PrintToString(ListColumn(FileColumn));
    ASSERT_TRUE(WriteReplayFile(In("sub\\c.rpl"), DriverFixture("c")));
    EXPECT_TRUE(RunUntil([this] { return ShowsFiles({L"a.rpl", L"sub\\b.rpl", L"sub\\c.rpl"}); }))
        << testing::PrintToString(ListColumn(FileColumn));
    // The expected rows are already there; this gives late duplicates half a second in which to
    // show up.
    RunUntil([] { return false; }, 500);  // and nothing more comes through the loop
    EXPECT_TRUE(ShowsFiles({L"a.rpl", L"sub\\b.rpl", L"sub\\c.rpl"})) << testing::PrintToString(ListColumn(FileColumn));
    if (looped)
        RemoveDirectoryW(Wide(In("sub\\up")).c_str());
}

TEST_F(ListWatchTest, HostileEntriesWatchedLiveEachGetAClearRow)
{
    WriteStart({"a.rpl"});
    OpenList();
    std::vector<unsigned char> whole = BuildReplayBytes(DriverFixture("Big"));
    std::vector<unsigned char> big = whole;
    // A whole replay followed by filler up to 10 MB. It must still be read as a replay, with its
    // own driver.
    big.resize(10 * 1024 * 1024, 0x5A);
    // Half of the full layout, too short to be a replay.
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + Layout::FullSize / 2);
    const struct {
        std::wstring name;
        std::vector<unsigned char> bytes;
        std::wstring driver;  // the Driver cell
        bool replay;          // else its Note says why not
    } cases[] = {
        {L"big.rpl", big, L"Big", true},
        {L"empty.rpl", {}, L"", false},
        {L"cut.rpl", cut, L"", false},
        {L"\x0417\x0430\x0435\x0437\x0434.rpl", whole, L"Big", true},
        {L"\x8d5b\x8f66 \xd83c\xdfc1.rpl", whole, L"Big", true},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(WriteWideBytes(WideFolder() + L"\\" + c.name, c.bytes));
    // A file that vanishes right after it appears, and a folder named as a
    // replay.
    std::wstring fleeting = WideFolder() + L"\\fleeting.rpl";
    ASSERT_TRUE(WriteWideBytes(fleeting, whole));
    ASSERT_TRUE(DeleteFileW(fleeting.c_str()));
    ASSERT_TRUE(CreateDirectoryW((WideFolder() + L"\\folder.rpl").c_str(), nullptr));

    // Six rows: a.rpl and the five cases, without the fleeting file and the folder. The Note of
    // cut.rpl is waited for as well, since a row being there does not mean that its cells are
    // filled.
    EXPECT_TRUE(RunUntil([&] {
        return ListRowCount() == 6 && RowNamed(L"cut.rpl") >= 0 && RowNamed(L"empty.rpl") >= 0 &&
               ListCell(RowNamed(L"cut.rpl"), NoteColumn).rfind(L"not a replay", 0) == 0;
    }))
        << testing::PrintToString(ListColumn(FileColumn));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << ListColumn(FileColumn).size());
        int row = RowNamed(c.name);
        ASSERT_GE(row, 0) << testing::PrintToString(ListColumn(FileColumn));
        EXPECT_EQ(ListCell(row, DriverColumn), c.driver);
        // Both sides are true or false, so this checks two things: a bad file says it is not a
        // replay, and a good one does not say so.
        EXPECT_EQ(ListCell(row, NoteColumn).rfind(L"not a replay", 0) == 0, !c.replay);
    }
    EXPECT_LT(RowNamed(L"fleeting.rpl"), 0);
    EXPECT_TRUE(IsWindow(ListWindow));
    // The replays are a, big and the two with names outside ASCII; the other files are empty and
    // cut. Those two names hold the same bytes, hence one copy, while the filler keeps big.rpl
    // from being another.
    EXPECT_EQ(ListStatus(), L"4 replays, 2 other files, 1 copy");
    // Boarded while watched: a cut replay written again whole comes onto the
    // board.
    HWND board = OpenBoardWindow();
    ASSERT_TRUE(board);
    // Asks the board at each call, so the same lambda gives the count before and after the
    // rewrite.
    auto entries = [board] {
        return static_cast<int>(SendDlgItemMessageW(board, IDC_BOARD_ROWS, LVM_GETITEMCOUNT, 0, 0));
    };
    auto status = [board] {
        wchar_t text[256] = L"";
        GetDlgItemTextW(board, IDC_BOARD_STATUS, text, 256);
        return std::wstring(text);
    };
    EXPECT_GE(entries(), 1);
    // a.rpl, big.rpl and the first of the two copies.
    EXPECT_NE(status().find(L" from 3 replays"), std::wstring::npos) << status();
    ASSERT_TRUE(WriteWideReplay(WideFolder() + L"\\cut.rpl", DriverFixture("Whole")));
    EXPECT_TRUE(RunUntil([] { return ListStatus() == L"5 replays, 1 other file, 1 copy"; })) << ListStatus();
    // The board is a window of its own, so it gets its own wait: the list's status being right
    // does not show that the board has caught up.
    EXPECT_TRUE(RunUntil([&] { return status().find(L" from 4 replays") != std::wstring::npos; })) << status();
    for (int row = 0; row < entries(); row++)
        EXPECT_NE(ListViewCell(GetDlgItem(board, IDC_BOARD_ROWS), row, 5), L"") << "its first replay is a row";
}

TEST_F(ListWatchTest, NoThreadHandleOrWatchIsLeftOnceTheListCloses)
{
    WriteStart({"a.rpl", "b.rpl"});
    StartViewer();
    PumpMessages();
    // A first list on a folder of more files than the reading pool has
    // threads: the thread library makes some objects of its own once, on
    // its first threads, and keeps them; what a list leaves is counted after.
    std::string warm = dir.File("warm");
    CreateDirectoryA(warm.c_str(), nullptr);
    for (int k = 0; k < 40; k++)
        ASSERT_TRUE(WriteReplayFile(warm + "\\w" + std::to_string(k) + ".rpl", DriverFixture("w")));
    // Counted before the first list opens, as the level to which the threads must fall back.
    int idle = ThreadCount();
    ASSERT_TRUE(OpenListWindow(Wide(warm).c_str()));
    ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
    DestroyWindow(ListWindow);
    PumpMessages();
    ASSERT_FALSE(ListWindow);
    EXPECT_TRUE(RunUntil([idle] { return ThreadCount() <= idle; })) << ThreadCount() << " " << idle;
    // The baselines for the rounds are taken here, after the warm-up list has closed and its
    // threads have ended. Taken earlier, they would count the thread library's lasting objects as
    // left behind.
    int threads = ThreadCount();
    ProcessFigures before = MeasureProcess();
    for (int round = 0; round < 3; round++) {
        OpenList();
        // The watch runs: a change shows.
        std::string name = In("n" + std::to_string(round) + ".rpl");
        ASSERT_TRUE(WriteReplayFile(name, DriverFixture("n")));
        // The files of earlier rounds stay in the folder: a, b and n0 make 3 in round 0, and each
        // later round adds one.
        ASSERT_TRUE(RunUntil([round] { return ListRowCount() == 3 + round; }));
        // An open list must have threads running, or the fall back to the baseline below would
        // prove nothing.
        EXPECT_GT(ThreadCount(), threads);
        DestroyWindow(ListWindow);
        PumpMessages();
        ASSERT_FALSE(ListWindow);
    }
    // Threads end after their handles are closed; the count follows soon.
    EXPECT_TRUE(RunUntil([threads] { return ThreadCount() <= threads; })) << ThreadCount() << " " << threads;
    ProcessFigures after = MeasureProcess();
    // Equality over three rounds: a single handle kept by one list is enough to fail.
    EXPECT_EQ(after.kernelHandles, before.kernelHandles);
    // A negative figure is taken to mean that there is no descriptor count here, and the
    // comparison is left out.
    if (before.unixFds >= 0) {
        EXPECT_EQ(after.unixFds, before.unixFds) << "a descriptor (a watch) left";
    }
}

}  // namespace
