// The list window's part in comparing and copying, in the test process: two
// selected rows and Ctrl+D open a compare window of their files; Ctrl+C puts
// the selected rows on the clipboard with a header line, in both formats;
// the lists' context menus (the list window's, a compare window's, the main
// window's record list), from the keyboard, run their commands.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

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

const wchar_t ListHeader[] = L"File\tNote\tTrack\tDriver\tCar\tDirection\tLaps\tBest time\tModified\r\n";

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

    // None, one row, or three: nothing opens, and the status line says why.
    const struct {
        int rows;
        const wchar_t* status;
    } others[] = {
        {0, L"To compare, select two rows (none selected)"},
        {1, L"To compare, select two rows (1 selected)"},
        {3, L"To compare, select two rows (3 selected)"},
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
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    const UINT commands[] = {IDM_OPENROW, IDM_COMPARE, IDM_COPY};
    const char* texts[] = {"&Open\tEnter", "&Compare\tCtrl+D", "Co&py\tCtrl+C"};
    for (int k = 0; k < 3; k++) {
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

}  // namespace
