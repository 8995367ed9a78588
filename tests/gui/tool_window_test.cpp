// What the list, compare, inspector and board windows have in common, in
// the test process: every cell and title whole (each column against the
// width the list view itself gives its text), where new windows open, one
// window per file brought back when opened again, Esc in a filter box, the
// context menu from the mouse and the keyboard, and the list's columns in
// view at the window's first size.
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
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// The width the list view itself gives a column of text (LVSCW_AUTOSIZE)
// in like's font: a column of a scratch list beside it.
int OwnWidthOf(HWND like, const std::wstring& text, bool right)
{
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 400, 200, GetParent(like),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list, WM_SETFONT, SendMessageW(like, WM_GETFONT, 0, 0), FALSE);
    for (int column = 0; column < 2; column++) {
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.fmt = right && column == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        lvc.cx = 50;
        lvc.pszText = const_cast<wchar_t*>(L"");
        lvc.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
    }
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"x");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    DestroyWindow(list);
    return width;
}

int ColumnCount(HWND list)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

bool RightAligned(HWND list, int column)
{
    LVCOLUMNW lvc = {};
    lvc.mask = LVCF_FMT;
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
    return (lvc.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT;
}

std::wstring TitleOf(HWND list, int column)
{
    wchar_t text[128] = L"";
    LVCOLUMNW lvc = {};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text;
    lvc.cchTextMax = 128;
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
    return text;
}

// Every cell of list (but those of skip) and every title fits its column
// as the list view measures them; what is cut, named.
std::vector<std::string> CutCells(HWND list, const std::vector<int>& skip = {})
{
    std::vector<std::string> cut;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < ColumnCount(list); column++) {
        bool skipped = false;
        for (int s : skip)
            skipped = skipped || s == column;
        if (skipped)
            continue;
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
        std::wstring title = TitleOf(list, column);
        if (OwnWidthOf(header, title, false) > width)
            cut.push_back("title " + WideToUtf8(title));
        for (int row = 0; row < rows; row++) {
            std::wstring text = ListViewCell(list, row, column);
            if (!text.empty() && OwnWidthOf(list, text, RightAligned(list, column)) > width)
                cut.push_back(WideToUtf8(title) + ": " + WideToUtf8(text) + " in " + std::to_string(width));
        }
    }
    return cut;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + "\n";
    return joined;
}

// A fixture whose best time (in both tables) is ticks, by driver.
ReplayFixture Timed(int32_t ticks, const char* driver)
{
    ReplayFixture f = BelievableFixture();
    f.driver = driver;
    f.timeTableSelector = 0;
    f.records[0] = FixtureRecord{driver, "Coupe", ticks, ticks};
    return f;
}

// The times of the rows: every digit in turn, for a font whose digits
// differ in width.
int32_t TicksOf(int k)
{
    const int digit = k % 10;
    // digit minutes, digit*11 seconds and digit*11 hundredths.
    return (digit * 60 + digit * 11) * 64 + digit * 11 * 64 / 100;
}

class ToolWindowTest : public ViewerTest {
protected:
    void TearDown() override
    {
        CloseFieldWindows();
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    std::string Folder() { return dir.File("tools"); }

    // A folder of count replays with times of every digit, a short file
    // and one that is no replay.
    void WriteFolder(int count)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        for (int k = 0; k < count; k++) {
            std::string name = Folder() + "\\r" + std::to_string(100 + k) + ".rpl";
            ASSERT_TRUE(WriteReplayFile(name, Timed(TicksOf(k), k % 2 ? "Ann" : "Bob")));
        }
        ASSERT_TRUE(WriteReplayFile(Folder() + "\\cut.rpl", BelievableFixture(), 1204));
    }

    void OpenList()
    {
        if (!MainDialog)
            StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
    }
};

BOOL CALLBACK CollectFieldWindow(HWND window, LPARAM param)
{
    if (IsFieldWindow(window))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

std::vector<HWND> FieldWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectFieldWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT WorkArea()
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

bool Inside(const RECT& rect, const RECT& area)
{
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom;
}

int Step()
{
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
}

TEST_F(ToolWindowTest, EveryCellAndTitleOfTheListsIsWhole)
{
    WriteFolder(60);
    OpenList();
    // The list: every column but the Note, which its share may cut (the
    // tooltip shows it whole).
    EXPECT_EQ(Joined(CutCells(ListRowsControl(), {NoteColumn})), "") << "the list";
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    HWND board = GetDlgItem(BoardWindow, IDC_BOARD_ROWS);
    ASSERT_TRUE(RunUntil([board] { return SendMessageW(board, LVM_GETITEMCOUNT, 0, 0) > 0; }));
    EXPECT_EQ(Joined(CutCells(board)), "") << "the board";
    // The inspector of a short file, whose values say they are past its end.
    HWND fields = OpenFieldWindow(Wide(Folder() + "\\cut.rpl").c_str());
    ASSERT_TRUE(fields);
    PumpMessages();
    EXPECT_EQ(Joined(CutCells(GetDlgItem(fields, IDC_FIELDS_LIST))), "") << "the inspector";
}

TEST_F(ToolWindowTest, NewWindowsStepDownAndRightFromTheirOpenerInsideTheWorkArea)
{
    WriteFolder(3);
    StartViewer();
    // Three inspectors from the main window, each a step further.
    const RECT main = WindowRect(MainDialog);
    for (int k = 1; k <= 3; k++) {
        HWND fields = OpenFieldWindow(Wide(Folder() + "\\r10" + std::to_string(k - 1) + ".rpl").c_str());
        ASSERT_TRUE(fields);
        RECT rect = WindowRect(fields);
        EXPECT_EQ(rect.left, main.left + k * Step()) << "inspector " << k;
        EXPECT_EQ(rect.top, main.top + k * Step()) << "inspector " << k;
        EXPECT_TRUE(Inside(rect, WorkArea())) << "inspector " << k;
    }
    CloseFieldWindows();

    // The board a step from the list, a compare window a step from the list.
    OpenList();
    const RECT list = WindowRect(ListWindow);
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    EXPECT_EQ(WindowRect(BoardWindow).left, list.left + Step());
    EXPECT_EQ(WindowRect(BoardWindow).top, list.top + Step());
    DestroyWindow(BoardWindow);
    HWND compare = OpenCompareWindow(Wide(Folder() + "\\r100.rpl").c_str(), Wide(Folder() + "\\r101.rpl").c_str(),
                                     ListWindow);
    ASSERT_TRUE(compare);
    EXPECT_EQ(WindowRect(compare).left, list.left + Step());
    EXPECT_EQ(WindowRect(compare).top, list.top + Step());

    // An opener at the work area's bottom right: the new window stays in it.
    const RECT work = WorkArea();
    const RECT size = WindowRect(MainDialog);
    SetWindowPos(MainDialog, nullptr, work.right - (size.right - size.left), work.bottom - (size.bottom - size.top),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    std::vector<RECT> placed;
    for (int k = 0; k < 3; k++) {
        HWND fields = OpenFieldWindow(Wide(Folder() + "\\r10" + std::to_string(k) + ".rpl").c_str());
        ASSERT_TRUE(fields);
        placed.push_back(WindowRect(fields));
        EXPECT_TRUE(Inside(placed.back(), work)) << "inspector " << k << " at " << placed.back().left << ","
                                                 << placed.back().top;
    }
    // None on top of another.
    EXPECT_FALSE(placed[0].left == placed[1].left && placed[0].top == placed[1].top);
    EXPECT_FALSE(placed[1].left == placed[2].left && placed[1].top == placed[2].top);
}

TEST_F(ToolWindowTest, OpeningAgainBringsTheSameWindowBackRestored)
{
    WriteFolder(2);
    StartViewer();
    const std::wstring a = Wide(Folder() + "\\r100.rpl");
    const std::wstring b = Wide(Folder() + "\\r101.rpl");
    struct Case {
        const char* name;
        std::function<HWND()> open;
    } cases[] = {
        {"inspector", [&] { return OpenFieldWindow(a.c_str()); }},
        {"compare", [&] { return OpenCompareWindow(a.c_str(), b.c_str()); }},
        {"compare the other way", [&] { return OpenCompareWindow(b.c_str(), a.c_str()); }},
    };
    for (const Case& c : cases) {
        HWND first = c.open();
        ASSERT_TRUE(first) << c.name;
        ShowWindow(first, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(first)) << c.name;
        EXPECT_EQ(c.open(), first) << c.name;
        EXPECT_FALSE(IsIconic(first)) << c.name;
        EXPECT_TRUE(IsWindowVisible(first)) << c.name;
    }
    EXPECT_EQ(FieldWindows().size(), 1u);
    EXPECT_EQ(CompareWindows().size(), 1u);
}

TEST_F(ToolWindowTest, EscInAFilterBoxWithTextEmptiesItAndASecondEscCloses)
{
    WriteFolder(2);
    OpenList();
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    HWND fields = OpenFieldWindow(Wide(Folder() + "\\r100.rpl").c_str());
    ASSERT_TRUE(fields);
    struct Case {
        const char* name;
        HWND window;
        int filter;
    } cases[] = {
        {"inspector", fields, IDC_FIELDS_FILTER},
        {"board", BoardWindow, IDC_BOARD_FILTER},
        {"list", ListWindow, IDC_LIST_FILTER},
    };
    for (const Case& c : cases) {
        HWND filter = GetDlgItem(c.window, c.filter);
        SetForegroundWindow(c.window);
        SetFocus(filter);
        SetWindowTextW(filter, L"gear");
        PumpMessages();
        PressKey(filter, VK_ESCAPE);
        ASSERT_TRUE(IsWindow(c.window)) << c.name << ": the first Esc closed the window";
        EXPECT_EQ(WideWindowText(filter), L"") << c.name;
        PressKey(filter, VK_ESCAPE);
        EXPECT_FALSE(IsWindow(c.window)) << c.name << ": the second Esc left the window open";
    }
}

// The context menu that shows while gesture runs: its item count (-1 when
// none showed); it is closed again at once.
struct MenuWatch {
    DWORD thread;
    int items = -1;
};

DWORD WINAPI WatchForMenu(void* param)
{
    MenuWatch* watch = static_cast<MenuWatch*>(param);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < WaitLimitMs) {
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) {
            HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            watch->items = handle ? GetMenuItemCount(handle) : 0;
            PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        Sleep(20);
    }
    PostThreadMessageW(watch->thread, WM_CANCELMODE, 0, 0);
    return 0;
}

int MenuItemsShownBy(const std::function<void()>& gesture)
{
    MenuWatch watch = {GetCurrentThreadId()};
    HANDLE thread = CreateThread(nullptr, 0, WatchForMenu, &watch, 0, nullptr);
    gesture();
    WaitForSingleObject(thread, 2 * WaitLimitMs);
    CloseHandle(thread);
    PumpMessages();
    return watch.items;
}

TEST_F(ToolWindowTest, EveryListHasItsContextMenuOnRightClickShiftF10AndTheMenuKey)
{
    WriteFolder(2);
    OpenList();
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    HWND fields = OpenFieldWindow(Wide(Folder() + "\\r100.rpl").c_str());
    HWND compare = OpenCompareWindow(Wide(Folder() + "\\r100.rpl").c_str(), Wide(Folder() + "\\r101.rpl").c_str());
    ASSERT_TRUE(fields);
    ASSERT_TRUE(compare);
    struct Case {
        const char* name;
        HWND list;
        int items;
    } cases[] = {
        {"list", ListRowsControl(), 4},
        {"board", GetDlgItem(BoardWindow, IDC_BOARD_ROWS), 2},
        {"compare", GetDlgItem(compare, IDC_COMPARE_LIST), 5},
        {"inspector", GetDlgItem(fields, IDC_FIELDS_LIST), 1},
    };
    for (const Case& c : cases) {
        HWND list = c.list;
        SetForegroundWindow(GetAncestor(list, GA_ROOT));
        SetFocus(list);
        EXPECT_EQ(MenuItemsShownBy([list] {
                      SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
                      SendMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
                  }),
                  c.items)
            << c.name << ": right click";
        EXPECT_EQ(MenuItemsShownBy([list] { PressKey(list, VK_APPS); }), c.items) << c.name << ": the menu key";
        EXPECT_EQ(MenuItemsShownBy([list] { PressKey(list, VK_F10, {VK_SHIFT}); }), c.items)
            << c.name << ": Shift+F10";
    }
}

TEST_F(ToolWindowTest, TheListShowsItsValuesFirstAndTheNoteAfterThem)
{
    WriteFolder(3);
    OpenList();
    HWND list = ListRowsControl();
    RECT client = {};
    GetClientRect(list, &client);
    // At the window's first size, each of these columns lies wholly in view.
    for (int column : {FileColumn, TrackColumn, DriverColumn, CarColumn, DirectionColumn, LapsColumn,
                       BestTimeColumn, SameAsColumn}) {
        RECT cell = {};
        cell.top = column;
        cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;  // the first's bounds are the row's
        ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell)));
        EXPECT_LE(cell.right, client.right) << WideToUtf8(ListColumnTitle(column)) << " is out of view";
    }
    // The Note is the last column, after every value.
    int order[ListColumnCount] = {};
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNORDERARRAY, ListColumnCount, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(order[ListColumnCount - 1], NoteColumn);
}

}  // namespace
