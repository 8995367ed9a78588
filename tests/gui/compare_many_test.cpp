// The compare window of three replays or more, in the test process: opened
// from the list's selection and from a drop, its columns and rows, the
// marks of each mode read back through the window's mark message and its
// custom draw, Only differences and the status line, the titles' tips,
// Copy in both formats, and files that cannot be read in a column.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "hostile_files.h"
#include "gui_support.h"
#include "list_support.h"
#include "replay_layout.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"
#include "wide_text.h"

namespace {

// The fields of a compare window: 5 race texts, 8 gears, 4 numbers, 5
// sliders, 2 flags, 3 for each of the 8 records.
const int FieldCount = 5 + 8 + 4 + 5 + 2 + 3 * 8;
const int FirstValueColumn = 2;  // after the mark and the field's name
const wchar_t Mark[] = L"\x2260";

BOOL CALLBACK AddManyWindow(HWND window, LPARAM list)
{
    if (IsManyCompareWindow(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The compare windows of three replays or more of this thread.
std::vector<HWND> ManyWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), AddManyWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND List(HWND window)
{
    return GetDlgItem(window, IDC_COMPARE_LIST);
}

int Rows(HWND window)
{
    return static_cast<int>(SendMessageW(List(window), LVM_GETITEMCOUNT, 0, 0));
}

HWND Header(HWND window)
{
    return reinterpret_cast<HWND>(SendMessageW(List(window), LVM_GETHEADER, 0, 0));
}

std::vector<std::wstring> Titles(HWND window)
{
    std::vector<std::wstring> titles;
    const int count = static_cast<int>(SendMessageW(Header(window), HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < count; column++) {
        wchar_t text[512] = L"";
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_TEXT;
        lvc.pszText = text;
        lvc.cchTextMax = 512;
        SendMessageW(List(window), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
        titles.push_back(text);
    }
    return titles;
}

std::wstring Status(HWND window)
{
    wchar_t text[256] = L"";
    GetDlgItemTextW(window, IDC_COMPARE_STATUS, text, 256);
    return text;
}

int RowOfField(HWND window, const wchar_t* name)
{
    for (int row = 0; row < Rows(window); row++) {
        if (ListViewCell(List(window), row, 1) == name)
            return row;
    }
    return -1;
}

// The replays whose cells of row are marked, as the window answers.
std::vector<int> MarkedColumns(HWND window, int row, int columns)
{
    std::vector<int> marked;
    for (int column = 0; column < columns; column++) {
        if (SendMessageW(window, CompareGetMark, row, column))
            marked.push_back(column);
    }
    return marked;
}

// The font and colour the window gives cell (row, list column) in custom
// draw: true when it is drawn bold.
bool DrawnBold(HWND window, int row, int column, COLORREF& color, COLORREF* back = nullptr)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(List(window), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = List(window);
    draw.nmcd.hdr.idFrom = IDC_COMPARE_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    draw.nmcd.hdc = dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.nmcd.lItemlParam = item.lParam;
    draw.iSubItem = column;
    draw.clrText = CLR_DEFAULT;
    SendMessageW(window, WM_NOTIFY, IDC_COMPARE_LIST, reinterpret_cast<LPARAM>(&draw));
    LOGFONTW font = {};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    DeleteDC(dc);
    color = draw.clrText;
    if (back)
        *back = draw.clrTextBk;
    return font.lfWeight >= FW_BOLD;
}

// Alt+digit through the program's loop step, as the keyboard sends it.
void PressAlt(HWND target, UINT key)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof keys);
    keys[VK_MENU] |= 0x80;
    keys[VK_LMENU] |= 0x80;
    SetKeyboardState(keys);
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    MSG msg = {};
    msg.hwnd = target;
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = key;
    msg.lParam = 1 | (MapVirtualKeyA(key, 0) << 16) | (1 << 29);
    ProcessLoopMessage(accel, &msg);
    SetKeyboardState(saved);
}

// The titles' tooltip of window: the text of the tool over each replay's
// title, in order.
struct TipSearch {
    HWND header;
    std::vector<std::wstring> tips;
};

BOOL CALLBACK ReadTitleTips(HWND tip, LPARAM data)
{
    TipSearch& search = *reinterpret_cast<TipSearch*>(data);
    wchar_t name[64] = L"";
    GetClassNameW(tip, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0)
        return TRUE;
    const int count = static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int k = 0; k < count; k++) {
        wchar_t text[1024] = L"";
        TOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (SendMessageW(tip, TTM_ENUMTOOLSW, k, reinterpret_cast<LPARAM>(&tool)) && tool.hwnd == search.header) {
            if (search.tips.size() <= tool.uId)
                search.tips.resize(tool.uId + 1);
            search.tips[tool.uId] = text;
        }
    }
    return TRUE;
}

std::vector<std::wstring> TitleTips(HWND window)
{
    TipSearch search = {Header(window), {}};
    EnumThreadWindows(GetCurrentThreadId(), ReadTitleTips, reinterpret_cast<LPARAM>(&search));
    return search.tips;
}

void ClearListSelection()
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED;
    SendMessageW(ListRowsControl(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

class CompareManyTest : public ViewerTest {
protected:
    void TearDown() override
    {
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    // Four replays of an evening in a folder, listed: a; b with the brake
    // balance moved; c with it back and the fourth gear moved; d with both
    // moved (its driver a text a spreadsheet would run).
    void ListEvening()
    {
        folder = dir.File("evening");
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ReplayFixture f[4] = {BelievableFixture(), BelievableFixture(), BelievableFixture(), BelievableFixture()};
        f[1].brakeBalance = 62;
        f[2].gears[3] = 9830;
        f[3].brakeBalance = 62;
        f[3].gears[3] = 9830;
        f[3].driver = "=1+2";
        const char* names[4] = {"a.rpl", "b.rpl", "c.rpl", "d.rpl"};
        for (int k = 0; k < 4; k++) {
            paths.push_back(folder + "\\" + names[k]);
            ASSERT_TRUE(WriteReplayFile(paths.back(), f[k]));
        }
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
        ASSERT_TRUE(WaitForListScan());
        ASSERT_EQ(ListRowCount(), 4);
    }

    HWND OpenAllFromList()
    {
        ClearListSelection();
        for (int row = 0; row < 4; row++)
            SelectListRow(row);
        PressKey(ListRowsControl(), 'D', {VK_CONTROL});
        std::vector<HWND> windows = ManyWindows();
        EXPECT_EQ(windows.size(), 1u);
        return windows.empty() ? nullptr : windows[0];
    }

    std::string folder;
    std::vector<std::string> paths;
};

TEST_F(CompareManyTest, FourRowsAndControlDOpenAColumnPerReplayInTheListsOrder)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    EXPECT_TRUE(CompareWindows().empty()) << "a compare window of two opened as well";
    EXPECT_EQ(Titles(window), (std::vector<std::wstring>{L"", L"Field", L"a.rpl", L"b.rpl", L"c.rpl", L"d.rpl"}));
    ASSERT_EQ(Rows(window), FieldCount);

    // The rows are the fields of a compare window of two, named and
    // ordered alike, and show each replay's value.
    HWND pair = OpenCompareWindow(Wide(paths[0]).c_str(), Wide(paths[1]).c_str());
    ASSERT_TRUE(pair);
    ASSERT_EQ(static_cast<int>(SendMessageW(List(pair), LVM_GETITEMCOUNT, 0, 0)), FieldCount);
    for (int row = 0; row < FieldCount; row++) {
        EXPECT_EQ(ListViewCell(List(window), row, 1), ListViewCell(List(pair), row, 1)) << "row " << row;
        EXPECT_EQ(ListViewCell(List(window), row, FirstValueColumn), ListViewCell(List(pair), row, 2)) << "row " << row;
        EXPECT_EQ(ListViewCell(List(window), row, FirstValueColumn + 1), ListViewCell(List(pair), row, 3))
            << "row " << row;
    }
    const int brake = RowOfField(window, L"Brake Balance");
    ASSERT_GE(brake, 0);
    EXPECT_EQ(ListViewCell(List(window), brake, FirstValueColumn + 2), L"25");
    EXPECT_EQ(ListViewCell(List(window), brake, FirstValueColumn + 3), L"32");
}

TEST_F(CompareManyTest, EachModeMarksItsCellsBoldInTheHighlightColour)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    const int brake = RowOfField(window, L"Brake Balance");
    const int gear = RowOfField(window, L"Gear 4");
    const int driver = RowOfField(window, L"Driver");
    ASSERT_GE(brake, 0);
    ASSERT_GE(gear, 0);
    ASSERT_GE(driver, 0);
    HWND modes = GetDlgItem(window, IDC_COMPARE_MARKS);
    // Brake balance 25 32 25 32 (a tie: the first column's value is the
    // majority's), gear 4 0.00 0.00 0.15 0.15 (a tie too), driver the same
    // but in d.
    const struct {
        const char* mode;
        UINT key;
        int choice;
        std::vector<int> brake, gear, driver;
        const wchar_t* status;
    } cases[] = {
        {"against the first", '1', 0, {1, 3}, {2, 3}, {3}, L"3 of 48 fields differ"},
        {"against the left", '2', 1, {1, 2, 3}, {2}, {3}, L"3 of 48 fields differ"},
        {"against the majority", '3', 2, {1, 3}, {2, 3}, {3}, L"3 of 48 fields differ"},
    };
    for (const auto& c : cases) {
        PressAlt(List(window), c.key);
        EXPECT_EQ(SendMessageW(modes, CB_GETCURSEL, 0, 0), c.choice) << c.mode;
        EXPECT_EQ(MarkedColumns(window, brake, 4), c.brake) << c.mode;
        EXPECT_EQ(MarkedColumns(window, gear, 4), c.gear) << c.mode;
        EXPECT_EQ(MarkedColumns(window, driver, 4), c.driver) << c.mode;
        EXPECT_EQ(Status(window), c.status) << c.mode;
        // Each cell as custom draw draws it; "≠" where a row has a mark.
        for (int row = 0; row < Rows(window); row++) {
            const std::vector<int> marked = MarkedColumns(window, row, 4);
            EXPECT_EQ(ListViewCell(List(window), row, 0), marked.empty() ? L"" : Mark) << c.mode << " row " << row;
            for (int column = 0; column < 4; column++) {
                COLORREF color = 0;
                const bool bold = DrawnBold(window, row, FirstValueColumn + column, color);
                bool isMarked = false;
                for (int m : marked)
                    isMarked = isMarked || m == column;
                EXPECT_EQ(bold, isMarked) << c.mode << " row " << row << " column " << column;
                if (isMarked) {
                    EXPECT_TRUE(color == GetSysColor(COLOR_HIGHLIGHT) || color == GetSysColor(COLOR_HIGHLIGHTTEXT))
                        << c.mode << " row " << row;
                } else {
                    EXPECT_EQ(color, static_cast<COLORREF>(CLR_DEFAULT)) << c.mode << " row " << row;
                }
            }
        }
    }

    // The combo box chooses as the keys do.
    SendMessageW(modes, CB_SETCURSEL, 1, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_MARKS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(modes));
    EXPECT_EQ(MarkedColumns(window, brake, 4), (std::vector<int>{1, 2, 3}));
}

TEST_F(CompareManyTest, TheMajorityOfThreeMarksTheOddOneOut)
{
    std::string a = Write("a.rpl", BelievableFixture());
    ReplayFixture moved = BelievableFixture();
    moved.brakeBalance = 62;
    std::string b = Write("b.rpl", moved);
    std::string c = Write("c.rpl", moved);
    StartViewer();
    PostMessageA(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b, c})), 0);
    PumpMessages();
    std::vector<HWND> windows = ManyWindows();
    ASSERT_EQ(windows.size(), 1u);
    HWND window = windows[0];
    EXPECT_EQ(WideWindowText(window), L"a.rpl, b.rpl, c.rpl \x2014 Tarvik");
    const int brake = RowOfField(window, L"Brake Balance");
    ASSERT_GE(brake, 0);
    EXPECT_EQ(MarkedColumns(window, brake, 3), (std::vector<int>{1, 2}));
    PressAlt(List(window), '3');
    EXPECT_EQ(MarkedColumns(window, brake, 3), (std::vector<int>{0}));
    PressAlt(List(window), '2');
    EXPECT_EQ(MarkedColumns(window, brake, 3), (std::vector<int>{1}));
}

// Numbers stand on the right of their cells, as in the window of two, and
// texts on the left: read back from the list's own drawing, in every
// replay's column, in a row that is marked (bold) and one selected.
TEST_F(CompareManyTest, NumbersStandOnTheRightOfTheirCellsAndTextsOnTheLeft)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    HWND list = List(window);
    const struct {
        const wchar_t* field;
        bool number;
    } cases[] = {
        {L"Track", false}, {L"Driver", false}, {L"Laps", true}, {L"Gear 4", true}, {L"Brake Balance", true},
        {L"Record 1 Time", true},
    };
    LVITEMW select = {};
    select.state = select.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, RowOfField(window, L"Laps"), reinterpret_cast<LPARAM>(&select));
    Picture picture = DrawnList(list);
    for (const auto& c : cases) {
        const int row = RowOfField(window, c.field);
        ASSERT_GE(row, 0) << WideToUtf8(c.field);
        for (int column = FirstValueColumn; column < FirstValueColumn + 4; column++) {
            RECT cell = {};
            cell.top = column;
            cell.left = LVIR_BOUNDS;
            ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)));
            int left = 0, right = 0;
            ASSERT_TRUE(InkBounds(picture, cell, left, right)) << WideToUtf8(c.field) << " column " << column << ": blank";
            const int width = cell.right - cell.left;
            if (c.number) {
                EXPECT_GT(right, cell.right - width / 4) << WideToUtf8(c.field) << " column " << column << ": not on the right";
                EXPECT_GT(left, cell.left + width / 3) << WideToUtf8(c.field) << " column " << column;
            } else {
                EXPECT_LT(left, cell.left + width / 4) << WideToUtf8(c.field) << " column " << column << ": not on the left";
            }
        }
    }
}

TEST_F(CompareManyTest, OnlyDifferencesLeavesTheMarkedRowsAndTheTipsSayHowAlike)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    CheckDlgButton(window, IDC_COMPARE_ONLYDIFF, BST_CHECKED);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_ONLYDIFF, BN_CLICKED), 0);
    ASSERT_EQ(Rows(window), 3);
    std::vector<std::wstring> fields;
    for (int row = 0; row < Rows(window); row++) {
        fields.push_back(ListViewCell(List(window), row, 1));
        EXPECT_EQ(ListViewCell(List(window), row, 0), Mark);
    }
    EXPECT_EQ(fields, (std::vector<std::wstring>{L"Driver", L"Gear 4", L"Brake Balance"}));
    EXPECT_EQ(Status(window), L"3 of 48 fields differ");

    // Against the first: b differs in 1 field of 48, c in 1, d in 3.
    std::vector<std::wstring> tips = TitleTips(window);
    ASSERT_EQ(tips.size(), 4u);
    const wchar_t* alike[4] = {L"100 % the same", L"97 % the same", L"97 % the same", L"93 % the same"};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(tips[k], Wide(paths[k]) + L"\r\n" + alike[k]) << k;
}

TEST_F(CompareManyTest, CopyPutsTheRowsShownInBothFormsWithTextsGuarded)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    CheckDlgButton(window, IDC_COMPARE_ONLYDIFF, BST_CHECKED);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_COMPARE_ONLYDIFF, BN_CLICKED), 0);
    EmptyTheClipboard();
    PressKey(List(window), 'C', {VK_CONTROL});
    std::wstring want;
    const wchar_t* letters[4] = {L"A", L"B", L"C", L"D"};
    for (int k = 0; k < 4; k++)
        want += std::wstring(letters[k]) + L"\t" + Wide(paths[k]) + L"\r\n";
    want += L"Field\ta.rpl\tb.rpl\tc.rpl\td.rpl\r\n";
    want += L"Driver\tM.Keller\tM.Keller\tM.Keller\t'=1+2\r\n";
    want += L"Gear 4\t0.00\t0.00\t0.15\t0.15\r\n";
    want += L"Brake Balance\t25\t32\t25\t32\r\n";
    EXPECT_EQ(ClipboardUnicode(), want);
    PressKey(List(window), 'C', {VK_CONTROL});
    std::string ansi;
    for (wchar_t c : want)
        ansi += static_cast<char>(c);
    EXPECT_EQ(ClipboardAnsi(), ansi);
}

TEST_F(CompareManyTest, FilesThatCannotBeReadKeepAnEmptyColumnThatSaysWhy)
{
    std::string a = Write("a.rpl", BelievableFixture());
    std::string b = Write("b.rpl", BelievableFixture());
    std::string small = dir.File("short.rpl");
    HANDLE file = CreateFileA(small.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "RPL\x01\x02\x03\x04\x05\x06\x07", 10, &written, nullptr);
    CloseHandle(file);
    std::string missing = dir.File("missing.rpl");
    StartViewer();
    PostMessageA(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, small, missing, b})), 0);
    PumpMessages();
    std::vector<HWND> windows = ManyWindows();
    ASSERT_EQ(windows.size(), 1u);
    HWND window = windows[0];
    std::vector<std::wstring> titles = Titles(window);
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[2], L"a.rpl");
    EXPECT_EQ(titles[3], L"short.rpl (too short: 10 bytes)");
    EXPECT_EQ(titles[4].substr(0, 13), L"missing.rpl (");
    EXPECT_GT(titles[4].size(), 14u);
    EXPECT_EQ(titles[5], L"b.rpl");
    ASSERT_EQ(Rows(window), FieldCount);
    for (int row = 0; row < FieldCount; row++) {
        EXPECT_EQ(ListViewCell(List(window), row, 3), L"") << row;
        EXPECT_EQ(ListViewCell(List(window), row, 4), L"") << row;
        EXPECT_EQ(ListViewCell(List(window), row, 0), L"") << row;
    }
    EXPECT_EQ(Status(window), L"No differences");
}

TEST_F(CompareManyTest, MoreRowsThanColumnsSaySoAndOpenNone)
{
    folder = dir.File("many");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (int k = 0; k < 65; k++) {
        char name[32];
        snprintf(name, sizeof name, "\\r%02d.rpl", k);
        ASSERT_TRUE(WriteReplayFile(folder + name, BelievableFixture()));
    }
    StartViewer();
    ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
    ASSERT_TRUE(WaitForListScan());
    ASSERT_EQ(ListRowCount(), 65);
    for (int row = 0; row < 65; row++)
        SelectListRow(row);
    PressKey(ListRowsControl(), 'D', {VK_CONTROL});
    EXPECT_TRUE(ManyWindows().empty());
    EXPECT_EQ(ListStatus(), L"To compare, select at most 64 rows (65 selected)");

    // 64 open, a column each.
    ClearListSelection();
    for (int row = 0; row < 64; row++)
        SelectListRow(row);
    PressKey(ListRowsControl(), 'D', {VK_CONTROL});
    std::vector<HWND> windows = ManyWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(Titles(windows[0]).size(), 66u);
    EXPECT_EQ(Status(windows[0]), L"No differences");
}

// More files dropped than a compare window holds open none, on any
// window: a message box owned by the window says so.
TEST_F(CompareManyTest, MoreFilesDroppedThanAWindowHoldsSaySoAndOpenNone)
{
    std::vector<std::string> files;
    for (int k = 0; k < 65; k++) {
        char name[32];
        snprintf(name, sizeof name, "r%02d.rpl", k);
        files.push_back(Write(name, BelievableFixture()));
    }
    StartViewer();
    ASSERT_TRUE(OpenListWindow(Wide(dir.File("")).c_str()));
    ASSERT_TRUE(WaitForListScan());
    HWND pair = OpenCompareWindow(Wide(files[0]).c_str(), Wide(files[1]).c_str());
    ASSERT_TRUE(pair);
    const struct {
        const char* what;
        HWND window;
    } cases[] = {{"the main window", MainDialog}, {"the list window", ListWindow}, {"a compare window", pair}};
    for (const auto& c : cases) {
        std::wstring text;
        DialogDriver driver(
            [&text](HWND box) {
                wchar_t buffer[512] = L"";
                GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the box's static text
                text = buffer;
                PressButton(box, IDOK);
            },
            c.window);
        PostMessageA(c.window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
        PumpMessages();
        driver.Finish();
        ASSERT_TRUE(driver.found) << c.what << ": no message box";
        EXPECT_TRUE(driver.closedByAct) << c.what;
        EXPECT_EQ(text, L"A compare window holds at most 64 replays (65 dropped)") << c.what;
        EXPECT_TRUE(ManyWindows().empty()) << c.what;
        EXPECT_EQ(CompareWindows().size(), 1u) << c.what;
    }
}

}  // namespace

namespace {

// A click on the cell (row, list column), as the list tells its window.
void ClickCell(HWND window, int row, int column)
{
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = List(window);
    click.hdr.idFrom = IDC_COMPARE_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    click.iSubItem = column;
    SendMessageW(window, WM_NOTIFY, IDC_COMPARE_LIST, reinterpret_cast<LPARAM>(&click));
}

std::vector<std::wstring> ReplayTitles(HWND window)
{
    std::vector<std::wstring> titles = Titles(window);
    return std::vector<std::wstring>(titles.begin() + FirstValueColumn, titles.end());
}

TEST_F(CompareManyTest, AColumnMovesBecomesTheBaselineGoesAndComesByADrop)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    const int brake = RowOfField(window, L"Brake Balance");
    ASSERT_GE(brake, 0);
    using Titles4 = std::vector<std::wstring>;

    // Alt+Left and Alt+Right move the column clicked; the cells go with it.
    ClickCell(window, brake, FirstValueColumn + 2);
    // The column clicked has a shade of its own.
    for (int column = 0; column < 4; column++) {
        COLORREF color = 0;
        COLORREF back = 0;
        DrawnBold(window, 0, FirstValueColumn + column, color, &back);
        EXPECT_EQ(back == GetSysColor(COLOR_BTNFACE), column == 2) << column;
    }
    PressAlt(List(window), VK_LEFT);
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"a.rpl", L"c.rpl", L"b.rpl", L"d.rpl"}));
    EXPECT_EQ(ListViewCell(List(window), brake, FirstValueColumn + 2), L"32");
    EXPECT_EQ(WideWindowText(window), L"a.rpl, c.rpl, b.rpl, d.rpl \x2014 Tarvik");
    PressAlt(List(window), VK_LEFT);
    PressAlt(List(window), VK_LEFT);  // at the left end: stays
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"c.rpl", L"a.rpl", L"b.rpl", L"d.rpl"}));
    PressAlt(List(window), VK_RIGHT);
    PressAlt(List(window), VK_RIGHT);
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"a.rpl", L"b.rpl", L"c.rpl", L"d.rpl"}));

    // d against itself: the cells are marked against it, the tips say how
    // alike each is to it.
    ClickCell(window, 0, FirstValueColumn + 3);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_COLUMN_BASELINE, 0), 0);
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"d.rpl", L"a.rpl", L"b.rpl", L"c.rpl"}));
    EXPECT_EQ(MarkedColumns(window, brake, 4), (std::vector<int>{1, 3}));
    std::vector<std::wstring> tips = TitleTips(window);
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[0], Wide(paths[3]) + L"\r\n100 % the same");
    EXPECT_EQ(tips[1], Wide(paths[0]) + L"\r\n93 % the same");
    EXPECT_EQ(tips[2], Wide(paths[1]) + L"\r\n95 % the same");

    // Ctrl+I opens the inspector on the column clicked.
    ClickCell(window, 0, FirstValueColumn + 3);
    PressKey(List(window), 'I', {VK_CONTROL});
    std::vector<HWND> inspectors = FieldWindows();
    ASSERT_EQ(inspectors.size(), 1u);
    EXPECT_NE(WideWindowText(inspectors[0]).find(L"c.rpl"), std::wstring::npos);
    DestroyWindow(inspectors[0]);

    // Delete removes the column clicked; a dropped replay comes last.
    ClickCell(window, 0, FirstValueColumn + 2);
    PressKey(List(window), VK_DELETE);
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"d.rpl", L"a.rpl", L"c.rpl"}));
    ASSERT_EQ(Rows(window), FieldCount);
    HGLOBAL drop = MakeDrop({paths[1]});
    PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    EXPECT_EQ(GlobalSize(drop), 0u) << "the drop was not finished";
    EXPECT_EQ(ReplayTitles(window), (Titles4{L"d.rpl", L"a.rpl", L"c.rpl", L"b.rpl"}));
    EXPECT_EQ(ListViewCell(List(window), brake, FirstValueColumn + 3), L"32");
    EXPECT_EQ(ManyWindows().size(), 1u);
    EXPECT_TRUE(CompareWindows().empty());
}

}  // namespace

namespace {

// Every hostile file, a 10 MB one, a file held open without sharing and a
// folder, 64 at a time in a window: a column each, whose cells are the
// file's own (those a window of two shows for it) or, when it has none,
// empty under a title that says why.
TEST_F(CompareManyTest, HostileFilesEachKeepAColumnOfTheirOwnValuesOrOneThatSaysWhy)
{
    std::vector<std::string> files;
    std::vector<bool> hasValues;  // the whole layout can be read
    for (const HostileFile& file : SeedFiles()) {
        files.push_back(dir.File(file.name));
        hasValues.push_back(static_cast<long>(file.bytes.size()) >= Layout::FullSize);
        ASSERT_TRUE(WriteBytes(files.back(), file.bytes)) << file.name;
    }
    hasValues.insert(hasValues.end(), {true, false, false});
    files.push_back(dir.File("ten-megabytes.rpl"));
    ASSERT_TRUE(WriteBytes(files.back(), RandomBytes(7, 10 * 1024 * 1024)));
    files.push_back(dir.File("locked.rpl"));
    ASSERT_TRUE(WriteReplayFile(files.back(), BelievableFixture()));
    HANDLE locked = CreateFileA(files.back().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    files.push_back(dir.File("folder.rpl"));
    ASSERT_TRUE(CreateDirectoryA(files.back().c_str(), nullptr));
    std::string believable = Write("believable.rpl", BelievableFixture());
    StartViewer();

    for (size_t first = 0; first < files.size(); first += 64) {
        std::vector<PathString> group;
        std::vector<bool> values;
        for (size_t k = first; k < files.size() && group.size() < 64; k++) {
            group.push_back(Wide(files[k]));
            values.push_back(hasValues[k]);
        }
        while (group.size() < 3) {
            group.push_back(Wide(believable));
            values.push_back(true);
        }
        HWND window = OpenManyCompareWindow(group);
        ASSERT_TRUE(window);
        ASSERT_EQ(Rows(window), FieldCount);
        std::vector<std::wstring> titles = ReplayTitles(window);
        ASSERT_EQ(titles.size(), group.size());
        for (size_t column = 0; column < group.size(); column++) {
            const std::wstring name = group[column].substr(group[column].rfind(L'\\') + 1);
            const int listColumn = FirstValueColumn + static_cast<int>(column);
            EXPECT_EQ(titles[column] == name, values[column]) << WideToUtf8(titles[column]);
            if (titles[column] != name) {
                // Why, in brackets after the name, and no value.
                EXPECT_EQ(titles[column].substr(0, name.size() + 2), name + L" (") << WideToUtf8(name);
                EXPECT_EQ(titles[column].back(), L')') << WideToUtf8(titles[column]);
                for (int row = 0; row < FieldCount; row++)
                    EXPECT_EQ(ListViewCell(List(window), row, listColumn), L"") << WideToUtf8(name) << " row " << row;
                continue;
            }
            HWND pair = OpenCompareWindow(group[column].c_str(), Wide(believable).c_str(), window);
            ASSERT_TRUE(pair) << WideToUtf8(name);
            for (int row = 0; row < FieldCount; row++) {
                EXPECT_EQ(ListViewCell(List(window), row, listColumn), ListViewCell(List(pair), row, 2))
                    << WideToUtf8(name) << " row " << row;
            }
            DestroyWindow(pair);
        }
        DestroyWindow(window);
    }
    CloseHandle(locked);
}

}  // namespace

namespace {

// The window follows the list's folder: a replay written again shows its
// new values, one deleted keeps its last ones, greyed, under "(gone)".
TEST_F(CompareManyTest, AColumnFollowsItsFileOnDisk)
{
    ListEvening();
    HWND window = OpenAllFromList();
    ASSERT_TRUE(window);
    const int brake = RowOfField(window, L"Brake Balance");
    ASSERT_GE(brake, 0);
    ReplayFixture changed = BelievableFixture();
    changed.brakeBalance = 62;  // shown as 32
    ASSERT_TRUE(WriteReplayFile(paths[2], changed));
    EXPECT_TRUE(RunUntil([&] { return ListViewCell(List(window), brake, FirstValueColumn + 2) == L"32"; }))
        << WideToUtf8(ListViewCell(List(window), brake, FirstValueColumn + 2));
    EXPECT_EQ(MarkedColumns(window, brake, 4), (std::vector<int>{1, 2, 3}));

    ASSERT_TRUE(DeleteFileA(paths[1].c_str()));
    EXPECT_TRUE(RunUntil([&] { return ReplayTitles(window)[1] == L"b.rpl (gone)"; }))
        << WideToUtf8(ReplayTitles(window)[1]);
    EXPECT_EQ(ListViewCell(List(window), brake, FirstValueColumn + 1), L"32");
    COLORREF color = 0;
    const int track = RowOfField(window, L"Track");
    EXPECT_FALSE(DrawnBold(window, track, FirstValueColumn + 1, color));
    EXPECT_EQ(color, GetSysColor(COLOR_GRAYTEXT));
    DrawnBold(window, track, FirstValueColumn, color);
    EXPECT_EQ(color, static_cast<COLORREF>(CLR_DEFAULT));
}

}  // namespace
