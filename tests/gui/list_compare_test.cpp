// The list window's part in comparing and copying, in the test process: two
// selected rows and Ctrl+D open a compare window of their files; Ctrl+C puts
// the selected rows on the clipboard with a header line, in both formats;
// the lists' context menus (the list window's, a compare window's, the main
// window's record list), from the keyboard, run their commands.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

void ClearListSelection()
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(ListRowsControl(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

const wchar_t ListHeader[] = L"File\tNote\tTrack\tDriver\tCar\tDirection\tLaps\tBest time\tModified\tSame as\r\n";

class ListCompareTest : public ViewerTest {
protected:
    void TearDown() override
    {
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    // a.rpl and b.rpl (its brake balance and fourth gear moved) in a
    // folder, listed.
    void ListPair()
    {
        std::string folder = dir.File("pair");
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        }
        ReplayFixture moved = BelievableFixture();
        moved.brakeBalance = 62;
        moved.gears[3] = 9830;
        ASSERT_TRUE(WriteReplayFile(folder + "\\a.rpl", BelievableFixture()));
        ASSERT_TRUE(WriteReplayFile(folder + "\\b.rpl", moved));
        ASSERT_TRUE(WriteReplayFile(folder + "\\c.rpl", BelievableFixture()));
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
        ASSERT_TRUE(WaitForListScan());
        ASSERT_EQ(ListRowCount(), 3);
    }

    // The row's cells as Copy writes them.
    std::wstring RowLine(int row)
    {
        std::wstring line;
        for (int column = 0; column < ListColumnCount; column++)
            line += ListCell(row, column) + (column + 1 < ListColumnCount ? L"\t" : L"\r\n");
        return line;
    }
};

TEST_F(ListCompareTest, TwoSelectedRowsAndControlDOpenACompareWindow)
{
    ListPair();
    SelectListRow(0);
    SelectListRow(1);
    PressKey(ListRowsControl(), 'D', {VK_CONTROL});
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(WideWindowText(windows[0]), L"a.rpl \x2194 b.rpl \x2014 Tarvik");
    wchar_t status[64] = L"";
    GetDlgItemTextW(windows[0], IDC_COMPARE_STATUS, status, 64);
    EXPECT_EQ(std::wstring(status).substr(0, 14), L"2 of 48 fields");
    DestroyWindow(windows[0]);

    // None or one row: nothing opens, and the status line says why.
    const struct {
        int rows;
        const wchar_t* status;
    } others[] = {
        {0, L"To compare, select two rows (none selected)"},
        {1, L"To compare, select two rows (1 selected)"},
    };
    for (const auto& c : others) {
        ClearListSelection();
        for (int row = 0; row < c.rows; row++)
            SelectListRow(row);
        PressKey(ListRowsControl(), 'D', {VK_CONTROL});
        EXPECT_TRUE(CompareWindows().empty()) << c.rows << " rows selected";
        EXPECT_EQ(ListStatus(), c.status);
    }
}

TEST_F(ListCompareTest, ControlCCopiesTheSelectedRowsWithAHeaderLine)
{
    ListPair();
    ClearListSelection();
    SelectListRow(0);
    SelectListRow(2);
    EmptyTheClipboard();
    PressKey(ListRowsControl(), 'C', {VK_CONTROL});
    std::wstring expected = std::wstring(ListHeader) + RowLine(0) + RowLine(2);
    EXPECT_EQ(ClipboardUnicode(), expected);
    std::string ansi(expected.begin(), expected.end());  // the texts are ASCII
    EXPECT_EQ(ClipboardAnsi(), ansi);
    EXPECT_NE(expected.find(L"a.rpl\t\tSchwarzwald\tM.Keller\t"), std::wstring::npos);

    // Nothing selected: the clipboard is left alone.
    ClearListSelection();
    EmptyTheClipboard();
    PressKey(ListRowsControl(), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardUnicode(), L"");
}

// Copy's rows go to spreadsheets: a text cell that one would run as a
// formula (a file's name, a driver or car starting with =, +, -, @, after
// spaces too) gets a "'" before it on the clipboard, in both formats, while
// the list shows the texts as they are; laps and times are copied as shown.
TEST_F(ListCompareTest, ControlCGuardsTextsThatASpreadsheetWouldRunAsFormulas)
{
    std::string folder = dir.File("formulas");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const struct {
        const char* file;
        const char* driver;
        const char* car;
        const wchar_t* copied;  // the row's line on the clipboard (an empty Note), up to Modified
    } table[] = {
        {"=a.rpl", "-", "@x", L"'=a.rpl\t\tSchwarzwald\t'-\t'@x\tForward\t-1\t01:35:62\t"},
        {" @b.rpl", "-=Ace=-", " =car", L"' @b.rpl\t\tSchwarzwald\t'-=Ace=-\t' =car\tForward\t-1\t01:35:62\t"},
        {"+c.rpl", "+1", "   -", L"'+c.rpl\t\tSchwarzwald\t'+1\t'   -\tForward\t-1\t01:35:62\t"},
        {"plain.rpl", "a=b", "'=x", L"plain.rpl\t\tSchwarzwald\ta=b\t'=x\tForward\t-1\t01:35:62\t"},
    };
    const int count = sizeof table / sizeof table[0];
    for (const auto& t : table) {
        ReplayFixture f = BelievableFixture();
        f.driver = t.driver;
        f.car = t.car;
        f.laps = -1;
        ASSERT_TRUE(WriteReplayFile(folder + "\\" + t.file, f)) << t.file;
    }
    StartViewer();
    ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
    ASSERT_TRUE(WaitForListScan());
    ASSERT_EQ(ListRowCount(), count);
    for (int row = 0; row < count; row++)
        SelectListRow(row);
    EmptyTheClipboard();
    PressKey(ListRowsControl(), 'C', {VK_CONTROL});
    std::wstring copied = ClipboardUnicode();
    EXPECT_EQ(copied.rfind(ListHeader, 0), 0u);
    int found = 0;
    for (int row = 0; row < count; row++) {
        for (const auto& t : table) {
            if (ListCell(row, FileColumn) != Wide(t.file))
                continue;
            found++;
            EXPECT_EQ(ListCell(row, DriverColumn), Wide(t.driver)) << t.file;
            EXPECT_EQ(ListCell(row, CarColumn), Wide(t.car)) << t.file;
            // Modified and Same as (none of them is a copy) end the line.
            std::wstring line = std::wstring(t.copied) + ListCell(row, ModifiedColumn) + L"\t" +
                                ListCell(row, SameAsColumn) + L"\r\n";
            EXPECT_NE(copied.find(line), std::wstring::npos) << t.file;
        }
    }
    EXPECT_EQ(found, count);
    std::string ansi(copied.begin(), copied.end());  // the texts are ASCII
    EXPECT_EQ(ClipboardAnsi(), ansi);
}

// Waits for the context menu on a second thread, then types key to it.
struct MenuDriver {
    DWORD thread;
    WPARAM key;
    bool found = false;
};

DWORD WINAPI DriveMenu(void* param)
{
    MenuDriver* driver = static_cast<MenuDriver*>(param);
    DWORD start = GetTickCount();
    HWND menu = nullptr;
    while (!menu && GetTickCount() - start < WaitLimitMs) {
        menu = FindWindowA("#32768", nullptr);
        if (menu && !IsWindowVisible(menu))
            menu = nullptr;
        if (!menu)
            Sleep(20);
    }
    if (!menu) {
        PostThreadMessageA(driver->thread, WM_CANCELMODE, 0, 0);
        return 0;
    }
    driver->found = true;
    PostMessageA(menu, WM_CHAR, driver->key, 0);
    return 0;
}

// Shift+F10 on the list (as WM_CONTEXTMENU from the keyboard) and key typed
// to the menu; whether the menu showed.
bool ChooseFromContextMenu(HWND window, HWND list, char key)
{
    MenuDriver driver = {GetCurrentThreadId(), static_cast<WPARAM>(key)};
    HANDLE thread = CreateThread(nullptr, 0, DriveMenu, &driver, 0, nullptr);
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), static_cast<LPARAM>(-1));
    WaitForSingleObject(thread, 2 * WaitLimitMs);
    CloseHandle(thread);
    PumpMessages();
    return driver.found;
}

TEST_F(ListCompareTest, TheContextMenuHoldsOpenCompareAndCopy)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ROWPOPUP));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    const UINT commands[] = {IDM_OPENROW, IDM_COMPARE, IDM_COPY, IDM_FIELDS};
    const char* texts[] = {"&Open\tEnter", "&Compare\tCtrl+D", "Co&py\tCtrl+C", "&Fields\x85\tCtrl+I"};
    for (int k = 0; k < 4; k++) {
        char text[64] = "";
        GetMenuStringA(popup, k, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, texts[k]);
        EXPECT_EQ(GetMenuItemID(popup, k), commands[k]);
    }
    DestroyMenu(menu);

    ListPair();
    SelectListRow(0);
    SelectListRow(1);
    ASSERT_TRUE(ChooseFromContextMenu(ListWindow, ListRowsControl(), 'c')) << "no context menu";
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u) << "Compare from the menu";
    EXPECT_EQ(WideWindowText(windows[0]), L"a.rpl \x2194 b.rpl \x2014 Tarvik");

    // In the compare window: Copy from its menu.
    EmptyTheClipboard();
    ASSERT_TRUE(ChooseFromContextMenu(windows[0], GetDlgItem(windows[0], IDC_COMPARE_LIST), 'p'));
    // Its two files above the rows.
    std::wstring copied = ClipboardUnicode();
    EXPECT_EQ(copied.substr(0, 2), L"A\t");
    EXPECT_NE(copied.find(L"a.rpl\r\nB\t"), std::wstring::npos) << copied.c_str();
    EXPECT_NE(copied.find(L"b.rpl\r\nField\tA\tB\tChange\r\n"), std::wstring::npos) << copied.c_str();

    // And Open in the list: the focused row in the main window.
    ClearListSelection();
    SelectListRow(1);
    ASSERT_TRUE(ChooseFromContextMenu(ListWindow, ListRowsControl(), 'o'));
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [b.rpl]");
}

TEST_F(ListCompareTest, EscWithNothingToEmptyOrStopAndControlWCloseTheList)
{
    const struct {
        const char* what;
        UINT key;
        std::vector<UINT> held;
    } cases[] = {{"Esc", VK_ESCAPE, {}}, {"Ctrl+W", 'W', {VK_CONTROL}}};
    for (const auto& c : cases) {
        ListPair();
        PressKey(ListRowsControl(), c.key, c.held);
        EXPECT_FALSE(ListWindow) << c.what;
        EXPECT_TRUE(IsWindow(MainDialog)) << c.what << ": the main window closed";
        CloseViewer();
    }
}

TEST_F(ListCompareTest, TheRecordListsContextMenuCopiesAsEditCopyDoes)
{
    StartViewer(dir.File("").c_str());
    std::string path = dir.File("a.rpl");
    ASSERT_TRUE(WriteReplayFile(path, BelievableFixture()));
    ASSERT_EQ(LoadReplay(path.c_str()), 0);
    EmptyTheClipboard();
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COPY, 0), 0);
    std::wstring copied = ClipboardUnicode();
    ASSERT_NE(copied.find(L"M.Keller"), std::wstring::npos);
    EmptyTheClipboard();
    ASSERT_TRUE(ChooseFromContextMenu(MainDialog, RecordList, 'p')) << "no context menu";
    EXPECT_EQ(ClipboardUnicode(), copied);
}

// The captions of the field inspectors open, sorted.
BOOL CALLBACK CollectInspector(HWND window, LPARAM param)
{
    if (IsFieldWindow(window))
        reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(WideWindowText(window));
    return TRUE;
}

std::vector<std::wstring> InspectorCaptions()
{
    std::vector<std::wstring> captions;
    EnumThreadWindows(GetCurrentThreadId(), CollectInspector, reinterpret_cast<LPARAM>(&captions));
    std::sort(captions.begin(), captions.end());
    return captions;
}

TEST_F(ListCompareTest, FieldsInEachContextMenuOpensTheInspectorOnItsFile)
{
    // The list window: an inspector for each selected row.
    ListPair();
    ClearListSelection();
    SelectListRow(0);
    SelectListRow(2);
    ASSERT_TRUE(ChooseFromContextMenu(ListWindow, ListRowsControl(), 'f')) << "no context menu";
    EXPECT_EQ(InspectorCaptions(),
              (std::vector<std::wstring>{L"a.rpl \x2014 Fields \x2014 Tarvik", L"c.rpl \x2014 Fields \x2014 Tarvik"}));
    CloseFieldWindows();

    // A compare window: Fields of A, Fields of B.
    ClearListSelection();
    SelectListRow(0);
    SelectListRow(1);
    PressKey(ListRowsControl(), 'D', {VK_CONTROL});
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u);
    HWND list = GetDlgItem(windows[0], IDC_COMPARE_LIST);
    ASSERT_TRUE(ChooseFromContextMenu(windows[0], list, 'b'));
    EXPECT_EQ(InspectorCaptions(), std::vector<std::wstring>{L"b.rpl \x2014 Fields \x2014 Tarvik"});
    ASSERT_TRUE(ChooseFromContextMenu(windows[0], list, 'a'));
    EXPECT_EQ(InspectorCaptions(),
              (std::vector<std::wstring>{L"a.rpl \x2014 Fields \x2014 Tarvik", L"b.rpl \x2014 Fields \x2014 Tarvik"}));
    CloseFieldWindows();

    // The main window's record list: the replay shown.
    ASSERT_EQ(LoadReplay(dir.File("pair\\c.rpl").c_str()), 0);
    ASSERT_TRUE(ChooseFromContextMenu(MainDialog, RecordList, 'f'));
    EXPECT_EQ(InspectorCaptions(), std::vector<std::wstring>{L"c.rpl \x2014 Fields \x2014 Tarvik"});
    CloseFieldWindows();
}

}  // namespace
