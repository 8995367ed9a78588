// What the list, compare, inspector and board windows have in common, in
// the test process: every cell and title whole (each column against the
// width the list view itself gives its text), where new windows open, one
// window per file brought back when opened again, Esc in a filter box, the
// context menu from the mouse and the keyboard, and the list's columns in
// view at the window's first size.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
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
// in like's font (or in font): a column of a scratch list beside it.
int OwnWidthOf(HWND like, const std::wstring& text, bool right, HFONT font = nullptr)
{
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 400, 200, GetParent(like),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list, WM_SETFONT, font ? reinterpret_cast<WPARAM>(font) : SendMessageW(like, WM_GETFONT, 0, 0),
                 FALSE);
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

// The list's font in bold, as the compare windows draw what differs.
HFONT BoldFontOf(HWND list)
{
    LOGFONTW logFont = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)), sizeof logFont, &logFont);
    logFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&logFont);
}

// Every cell of list (but those of skip) and every title fits its column
// as the list view measures them, the cells for which bold says so in the
// list's font in bold; what is cut, named.
std::vector<std::string> CutCells(HWND list, const std::vector<int>& skip = {},
                                  const std::function<bool(int, int)>& bold = nullptr)
{
    std::vector<std::string> cut;
    HFONT boldFont = bold ? BoldFontOf(list) : nullptr;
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
            const bool inBold = bold && bold(row, column);
            HFONT font = inBold ? boldFont : nullptr;
            if (!text.empty() && OwnWidthOf(list, text, RightAligned(list, column), font) > width)
                cut.push_back(WideToUtf8(title) + ": " + WideToUtf8(text) + (inBold ? " (bold)" : "") + " in " +
                              std::to_string(width));
        }
    }
    if (boldFont)
        DeleteObject(boldFont);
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

    // A folder of two replays in the list, its board, an inspector of the
    // first and a compare window of both.
    void OpenEveryKind()
    {
        WriteFolder(2);
        OpenList();
        PressKey(ListRowsControl(), 'B', {VK_CONTROL});
        ASSERT_TRUE(BoardWindow);
        openInspector = OpenFieldWindow(Wide(Folder() + "\\r100.rpl").c_str());
        openCompare = OpenCompareWindow(Wide(Folder() + "\\r100.rpl").c_str(), Wide(Folder() + "\\r101.rpl").c_str());
        ASSERT_TRUE(openInspector);
        ASSERT_TRUE(openCompare);
    }

    HWND openInspector = nullptr;
    HWND openCompare = nullptr;
};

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

BOOL CALLBACK FindHistoryWindow(HWND window, LPARAM found)
{
    if (IsHistoryWindow(window))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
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
    // Its History: the steps of the record.
    PressKey(board, 'H', {VK_CONTROL});
    HWND steps = GetDlgItem(BoardWindow, IDC_BOARD_STEPS);
    ASSERT_TRUE(RunUntil([steps] { return SendMessageW(steps, LVM_GETITEMCOUNT, 0, 0) > 0; }));
    EXPECT_EQ(Joined(CutCells(steps)), "") << "the board's History";
    // The setup history of a replay, widened to every driver (Driver and
    // Car columns too); its Changes, which its share may cut (the tooltip
    // shows them whole), aside.
    for (int row = 0; row < ListRowCount(); row++)
        if (ListCell(row, FileColumn) == L"r100.rpl")
            SelectListRow(row);
    PressKey(ListRowsControl(), 'H', {VK_CONTROL});
    HWND history = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindHistoryWindow, reinterpret_cast<LPARAM>(&history));
    ASSERT_TRUE(history) << "Ctrl+H opened no setup history";
    CheckDlgButton(history, IDC_HISTORY_ANYDRIVER, BST_CHECKED);
    SendMessageW(history, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_ANYDRIVER, BN_CLICKED), 0);
    PumpMessages();
    HWND rows = GetDlgItem(history, IDC_HISTORY_ROWS);
    // The 60 replays are ten different ones and their copies.
    EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 10);
    EXPECT_EQ(Joined(CutCells(rows, {7})), "") << "the setup history";
    CloseHistoryWindows();
    // The inspector of a short file, whose values say they are past its end.
    HWND inspector = OpenFieldWindow(Wide(Folder() + "\\cut.rpl").c_str());
    ASSERT_TRUE(inspector);
    PumpMessages();
    EXPECT_EQ(Joined(CutCells(GetDlgItem(inspector, IDC_FIELDS_LIST))), "") << "the inspector";
}

// A replay whose texts are as wide as their fields let them be, its times
// of every digit.
ReplayFixture WidestTexts()
{
    ReplayFixture f = BelievableFixture();
    f.driver = std::string(8, 'W');
    f.car = std::string(15, 'W');
    for (int k = 0; k < 8; k++)
        f.records[k] = FixtureRecord{std::string(32, 'W'), std::string(32, 'M'), TicksOf(k + 1), TicksOf(k + 2)};
    return f;
}

TEST_F(ToolWindowTest, EveryCellAndTitleOfTheCompareWindowsIsWholeWhatDiffersInBold)
{
    CreateDirectoryA(Folder().c_str(), nullptr);
    const std::string wide = Folder() + "\\widest texts.rpl";
    const std::string other = Folder() + "\\earlier.rpl";
    const std::string plain = Folder() + "\\believable.rpl";
    const std::string cut = Folder() + "\\cut.rpl";
    ASSERT_TRUE(WriteReplayFile(wide, WidestTexts()));
    ASSERT_TRUE(WriteReplayFile(other, EarlierFixture()));
    ASSERT_TRUE(WriteReplayFile(plain, BelievableFixture()));
    ASSERT_TRUE(WriteReplayFile(cut, BelievableFixture(), 1204));
    StartViewer();
    // Two replays: a row that differs is bold throughout (its mark shown).
    HWND two = OpenCompareWindow(Wide(wide).c_str(), Wide(other).c_str());
    ASSERT_TRUE(two);
    PumpMessages();
    HWND twoList = GetDlgItem(two, IDC_COMPARE_LIST);
    ASSERT_GT(SendMessageW(twoList, LVM_GETITEMCOUNT, 0, 0), 0);
    auto rowDiffers = [twoList](int row, int) { return !ListViewCell(twoList, row, 0).empty(); };
    EXPECT_EQ(Joined(CutCells(twoList, {}, rowDiffers)), "") << "the compare window of two";
    // B and A swapped: the same texts in other columns.
    SendMessageW(two, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_SWAP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(two, IDC_COMPARE_SWAP)));
    PumpMessages();
    EXPECT_EQ(Joined(CutCells(twoList, {}, rowDiffers)), "") << "the compare window of two, swapped";
    // Four, one of them too short: a marked cell is bold, the titles name
    // the files (and why one has no values).
    HWND many = OpenManyCompareWindow({Wide(wide), Wide(other), Wide(plain), Wide(cut)});
    ASSERT_TRUE(many);
    PumpMessages();
    HWND manyList = GetDlgItem(many, IDC_COMPARE_LIST);
    ASSERT_GT(SendMessageW(manyList, LVM_GETITEMCOUNT, 0, 0), 0);
    // The first two columns are the mark's and the field's.
    auto cellMarked = [many](int row, int column) {
        return column >= 2 && SendMessageW(many, CompareGetMark, row, column - 2) != 0;
    };
    EXPECT_EQ(Joined(CutCells(manyList, {}, cellMarked)), "") << "the compare window of four";
    // Marked against the majority: other cells bold.
    SendMessageW(many, WM_COMMAND, IDM_MARK_MAJORITY, 0);
    PumpMessages();
    EXPECT_EQ(Joined(CutCells(manyList, {}, cellMarked)), "") << "the compare window of four, against the majority";
    DestroyWindow(many);
}

TEST_F(ToolWindowTest, ABoardColumnTheUserSizedKeepsItsWidthWhenTheBoardIsMergedAgain)
{
    WriteFolder(12);
    OpenList();
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    HWND board = GetDlgItem(BoardWindow, IDC_BOARD_ROWS);
    ASSERT_TRUE(RunUntil([board] { return SendMessageW(board, LVM_GETITEMCOUNT, 0, 0) > 0; }));
    // As a drag of the Car column's divider leaves it.
    const int car = 2;
    HDITEMW item = {};
    item.mask = HDI_WIDTH;
    item.cxy = 33;
    SendMessageW(reinterpret_cast<HWND>(SendMessageW(board, LVM_GETHEADER, 0, 0)), HDM_SETITEMW, car,
                 reinterpret_cast<LPARAM>(&item));
    PumpMessages();
    ASSERT_EQ(SendMessageW(board, LVM_GETCOLUMNWIDTH, car, 0), 33);
    // F5 in the list: the board lets go of its entries and merges them again.
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());
    RunUntil([] { return false; }, 600);  // the merge's delay
    ASSERT_GT(SendMessageW(board, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(board, LVM_GETCOLUMNWIDTH, car, 0), 33);
    EXPECT_EQ(Joined(CutCells(board, {car})), "") << "the other columns still fit";
}

TEST_F(ToolWindowTest, NewWindowsStepDownAndRightFromTheirOpenerInsideTheWorkArea)
{
    WriteFolder(3);
    StartViewer();
    // Three inspectors from the main window, each a step further.
    const RECT main = WindowRect(MainDialog);
    for (int k = 1; k <= 3; k++) {
        HWND inspector = OpenFieldWindow(Wide(Folder() + "\\r10" + std::to_string(k - 1) + ".rpl").c_str());
        ASSERT_TRUE(inspector);
        // k steps from the main window, held inside the work area.
        RECT rect = WindowRect(inspector);
        const RECT work = WorkArea();
        EXPECT_EQ(rect.left, std::min(main.left + k * Step(), work.right - (rect.right - rect.left)))
            << "inspector " << k;
        EXPECT_EQ(rect.top, std::min(main.top + k * Step(), work.bottom - (rect.bottom - rect.top)))
            << "inspector " << k;
        EXPECT_TRUE(Inside(rect, WorkArea())) << "inspector " << k;
    }
    CloseFieldWindows();

    // The board a step from the list, a compare window a step from the list.
    OpenList();
    const RECT list = WindowRect(ListWindow);
    PressKey(ListRowsControl(), 'B', {VK_CONTROL});
    ASSERT_TRUE(BoardWindow);
    const RECT board = WindowRect(BoardWindow);
    EXPECT_EQ(board.left, std::min(list.left + Step(), WorkArea().right - (board.right - board.left)));
    EXPECT_EQ(board.top, std::min(list.top + Step(), WorkArea().bottom - (board.bottom - board.top)));
    DestroyWindow(BoardWindow);
    HWND compare = OpenCompareWindow(Wide(Folder() + "\\r100.rpl").c_str(), Wide(Folder() + "\\r101.rpl").c_str(),
                                     ListWindow);
    ASSERT_TRUE(compare);
    const RECT pair = WindowRect(compare);
    EXPECT_EQ(pair.left, std::min(list.left + Step(), WorkArea().right - (pair.right - pair.left)));
    EXPECT_EQ(pair.top, std::min(list.top + Step(), WorkArea().bottom - (pair.bottom - pair.top)));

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
    OpenEveryKind();
    struct Case {
        const char* name;
        HWND window;
        int filter;
    } cases[] = {
        {"inspector", openInspector, IDC_FIELDS_FILTER},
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
    OpenEveryKind();
    struct Case {
        const char* name;
        HWND list;
        int items;
    } cases[] = {
        {"list", ListRowsControl(), 4},
        {"board", GetDlgItem(BoardWindow, IDC_BOARD_ROWS), 2},
        {"compare", GetDlgItem(openCompare, IDC_COMPARE_LIST), 5},
        {"inspector", GetDlgItem(openInspector, IDC_FIELDS_LIST), 1},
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
    // Replays with the game's longer texts: the track, both directions, a
    // car and a driver of the longer kind.
    CreateDirectoryA(Folder().c_str(), nullptr);
    for (int k = 0; k < 3; k++) {
        ReplayFixture f = Timed(TicksOf(k + 7), "J.Dupont");
        f.trackId = "monaco5";
        f.mirrored = 1;
        f.backward = 1;
        f.car = "Peugeot 205 T16";
        f.laps = 12;
        ASSERT_TRUE(WriteReplayFile(Folder() + "\\r" + std::to_string(100 + k) + ".rpl", f));
    }
    ASSERT_TRUE(WriteReplayFile(Folder() + "\\cut.rpl", BelievableFixture(), 1204));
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

namespace {

// The README's Keys table: each row's keys (split at ", " and " or ") and
// where they work.
struct KeyRow {
    std::vector<std::string> keys;
    std::string where;
};

std::vector<KeyRow> ReadmeKeys()
{
    std::vector<KeyRow> rows;
    FILE* file = fopen(TARVIK_SOURCE_DIR "/README.md", "rb");
    if (!file)
        return rows;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    fclose(file);
    size_t at = text.find("| Key | Where | Does |");
    if (at == std::string::npos)
        return rows;
    at = text.find('\n', text.find('\n', at) + 1) + 1;  // after the rule line
    while (at < text.size() && text[at] == '|') {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t second = line.find('|', 1), third = line.find('|', second + 1);
        std::string keys = line.substr(2, second - 3);
        KeyRow row;
        row.where = line.substr(second + 2, third - second - 3);
        std::string rest = keys;
        for (;;) {
            size_t comma = rest.find(", "), orAt = rest.find(" or ");
            size_t cut = std::min(comma, orAt);
            row.keys.push_back(rest.substr(0, cut));
            if (cut == std::string::npos)
                break;
            rest = rest.substr(cut + (cut == comma ? 2 : 4));
        }
        rows.push_back(row);
    }
    return rows;
}

// An accelerator as the README writes it: "Ctrl+Shift+O", "F5", "Esc",
// "Alt+?".
std::string KeyName(const ACCEL& accel)
{
    std::string name;
    if (accel.fVirt & FCONTROL)
        name += "Ctrl+";
    if (accel.fVirt & FSHIFT)
        name += "Shift+";
    if (accel.fVirt & FALT)
        name += "Alt+";
    if (!(accel.fVirt & FVIRTKEY))
        return name + static_cast<char>(accel.key);
    struct {
        WORD key;
        const char* name;
    } const named[] = {{VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_NEXT, "Page Down"}, {VK_PRIOR, "Page Up"},
                       {VK_DELETE, "Del"}, {VK_TAB, "Tab"}};
    for (const auto& n : named)
        if (accel.key == n.key)
            return name + n.name;
    if (accel.key >= VK_F1 && accel.key <= VK_F12)
        return name + "F" + std::to_string(accel.key - VK_F1 + 1);
    return name + static_cast<char>(accel.key);
}

std::vector<ACCEL> Entries(int id)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
    if (!entries.empty())
        CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

// Each window: what the README's "Where" calls it, its key tables, its
// menu bar.
struct WindowKeys {
    const char* name;
    const char* where;  // a word of the Where column that names it
    std::vector<int> tables;
    int menu;
};

bool NamesWindow(const std::string& where, const WindowKeys& window)
{
    return where.find("every window") != std::string::npos || where.find(window.where) != std::string::npos;
}

const WindowKeys WindowKeysTable[] = {
    {"main window", "main", {IDR_ACCEL, IDR_MAINKEYS}, IDR_MAINMENU},
    {"list window", "list", {IDR_LISTACCEL}, IDR_LISTMENU},
    {"compare window", "compare", {IDR_COMPAREKEYS}, IDR_COMPAREMENU},
    {"field inspector", "inspector", {IDR_FIELDSKEYS}, IDR_FIELDSMENU},
    {"board", "board", {IDR_BOARDKEYS}, IDR_BOARDMENU},
    {"setup history", "setup history", {IDR_HISTORYKEYS}, IDR_HISTORYMENU},
};

// The key after the tab of every item of menu and its submenus, with its
// command.
void MenuKeys(HMENU menu, std::vector<std::pair<std::string, UINT>>& keys, bool& copy, bool& texts)
{
    for (int k = 0; k < GetMenuItemCount(menu); k++) {
        if (HMENU sub = GetSubMenu(menu, k)) {
            MenuKeys(sub, keys, copy, texts);
            continue;
        }
        UINT id = GetMenuItemID(menu, k);
        copy = copy || id == IDM_COPY;
        texts = texts || id == IDM_REPLAYTEXTS_FIRST;
        char text[128] = "";
        GetMenuStringA(menu, k, text, sizeof text, MF_BYPOSITION);
        const char* tab = strchr(text, '\t');
        if (tab)
            keys.push_back(std::make_pair(std::string(tab + 1), id));
    }
}

TEST(ToolWindowKeys, TheReadmeNamesEveryKeyOfEveryWindowAndTheMenusShowThem)
{
    std::vector<KeyRow> rows = ReadmeKeys();
    ASSERT_FALSE(rows.empty()) << "README.md has no Keys table";
    for (const WindowKeys& window : WindowKeysTable) {
        std::vector<ACCEL> accels;
        for (int table : window.tables)
            for (const ACCEL& accel : Entries(table))
                accels.push_back(accel);
        ASSERT_FALSE(accels.empty()) << window.name;
        for (const ACCEL& accel : accels) {
            bool named = false;
            for (const KeyRow& row : rows)
                for (const std::string& key : row.keys)
                    named = named || (key == KeyName(accel) && NamesWindow(row.where, window));
            EXPECT_TRUE(named) << "README's Keys table leaves out " << KeyName(accel) << " in the " << window.name;
        }
        // Every key a menu item shows is one of the window's, for that
        // command; each menu bar has Edit > Copy and View > Replay texts.
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(window.menu));
        ASSERT_TRUE(menu) << window.name;
        std::vector<std::pair<std::string, UINT>> keys;
        bool copy = false, texts = false;
        MenuKeys(menu, keys, copy, texts);
        DestroyMenu(menu);
        EXPECT_TRUE(copy) << window.name << " has no Copy in its menus";
        EXPECT_TRUE(texts) << window.name << " has no Replay texts in its menus";
        for (const auto& key : keys) {
            bool found = false;
            for (const ACCEL& accel : accels)
                found = found || (KeyName(accel) == key.first && accel.cmd == key.second);
            EXPECT_TRUE(found) << window.name << ": a menu item shows " << key.first << ", which is not its key";
        }
    }
}

}  // namespace

namespace {

// The item of menu or its submenus whose text starts with text: its
// command (0 when none), and the menu that holds it.
UINT FindMenuItem(HMENU menu, const wchar_t* text, HMENU* holder)
{
    for (int k = 0; k < GetMenuItemCount(menu); k++) {
        if (HMENU sub = GetSubMenu(menu, k)) {
            if (UINT found = FindMenuItem(sub, text, holder))
                return found;
            continue;
        }
        wchar_t item[128] = L"";
        GetMenuStringW(menu, k, item, 128, MF_BYPOSITION);
        if (wcsncmp(item, text, wcslen(text)) == 0) {
            *holder = menu;
            return GetMenuItemID(menu, k);
        }
    }
    return 0;
}

int RowWithValue(HWND list, int column, const std::wstring& value)
{
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; row++)
        if (ListViewCell(list, row, column) == value)
            return row;
    return -1;
}

TEST_F(ToolWindowTest, AnInspectorsReplayTextsMenuAndItsFilterFoldLikeTheList)
{
    // "οδος" (its last letter the final sigma) in windows-1253.
    ReplayFixture f = BelievableFixture();
    f.driver = "\xEF\xE4\xEF\xF2";
    StartViewer();
    HWND fields = OpenFieldWindow(Wide(Write("greek.rpl", f)).c_str());
    ASSERT_TRUE(fields);
    HWND list = GetDlgItem(fields, IDC_FIELDS_LIST);
    const int value = 5;  // the Value column
    HMENU texts = nullptr;
    const UINT greek = FindMenuItem(GetMenu(fields), L"Greek", &texts);
    ASSERT_NE(greek, 0u) << "no Greek in the inspector's View > Replay texts";
    SendMessageW(fields, WM_COMMAND, greek, 0);
    PumpMessages();
    const std::wstring driver = L"\x03BF\x03B4\x03BF\x03C2";
    EXPECT_GE(RowWithValue(list, value, driver), 0) << "the driver in Greek";
    SendMessageW(fields, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(texts), 0);
    EXPECT_TRUE(GetMenuState(texts, greek, MF_BYCOMMAND) & MF_CHECKED);
    // Typed in capitals: found as the list's filter finds it (the final
    // sigma folded as the other).
    SetDlgItemTextW(fields, IDC_FIELDS_FILTER, L"\x039F\x0394\x039F\x03A3");
    PumpMessages();
    EXPECT_GE(RowWithValue(list, value, driver), 0) << "the filter's fold";
    ChooseReplayTextPage(AnsiPage());
}

}  // namespace
