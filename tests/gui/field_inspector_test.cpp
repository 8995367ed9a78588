// The field inspector in the test process: its rows read back with
// list-view messages, the hex view's selection with its own message and
// its scroll bar, a click on a byte at the place a line's layout puts it,
// the arrow keys, the filter box, Copy of rows and of bytes from the
// clipboard, the status line, the keys through the program's loop step; a
// short file, a long one, a file that is not a replay, one that cannot be
// read, and how it is opened from the main window, a list and a compare
// window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field_table.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "list_support.h"
#include "replay_layout.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

enum { OffsetCol, SizeCol, FieldCol, TypeCol, RawCol, ValueCol, ShownCol, ColumnCount };

const wchar_t Header[] = L"Offset\tSize\tField\tType\tRaw\tValue\tShown as\r\n";

class FieldInspectorTest : public ViewerTest {
protected:
    void TearDown() override
    {
        CloseFieldWindows();
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    // The viewer started empty and an inspector on path.
    HWND Inspect(const std::string& path)
    {
        if (!MainDialog)
            StartViewer();
        HWND window = OpenFieldWindow(Wide(path).c_str());
        PumpMessages();
        return window;
    }
};

HWND FieldList(HWND window)
{
    return GetDlgItem(window, IDC_FIELDS_LIST);
}

HWND Hex(HWND window)
{
    return GetDlgItem(window, IDC_FIELDS_HEX);
}

int Rows(HWND window)
{
    return static_cast<int>(SendMessageW(FieldList(window), LVM_GETITEMCOUNT, 0, 0));
}

std::string Cell(HWND window, int row, int column)
{
    return WideToAnsi(ListViewCell(FieldList(window), row, column));
}

// The row of the range that starts at offset, or -1.
int RowAt(HWND window, long offset)
{
    char want[32];
    snprintf(want, sizeof want, "%ld (", offset);
    for (int row = 0; row < Rows(window); row++)
        if (Cell(window, row, OffsetCol).rfind(want, 0) == 0)
            return row;
    return -1;
}

int RowNamed(HWND window, const std::string& name)
{
    for (int row = 0; row < Rows(window); row++)
        if (Cell(window, row, FieldCol) == name)
            return row;
    return -1;
}

std::vector<int> SelectedRows(HWND window)
{
    std::vector<int> rows;
    int item = -1;
    while ((item = static_cast<int>(SendMessageW(FieldList(window), LVM_GETNEXTITEM, static_cast<WPARAM>(item),
                                                 LVNI_SELECTED))) >= 0)
        rows.push_back(item);
    return rows;
}

void SelectRow(HWND window, int row, bool alone = true)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (alone)
        SendMessageW(FieldList(window), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(FieldList(window), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    PumpMessages();
}

struct Span {
    long first;
    long count;
};

Span HexSelection(HWND window)
{
    LRESULT got = SendMessageW(Hex(window), HexGetSelection, 0, 0);
    return Span{LOWORD(got), HIWORD(got)};
}

std::string Status(HWND window)
{
    return WideToAnsi(WideWindowText(GetDlgItem(window, IDC_FIELDS_STATUS)));
}

// The hex view's first line shown, from its scroll bar.
int TopLine(HWND window)
{
    return GetScrollPos(Hex(window), SB_VERT);
}

int VisibleLines(HWND window, int* lineHeight = nullptr)
{
    HDC dc = GetDC(Hex(window));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Hex(window), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Hex(window), dc);
    RECT client;
    GetClientRect(Hex(window), &client);
    if (lineHeight)
        *lineHeight = metrics.tmHeight;
    return client.bottom / metrics.tmHeight;
}

// The middle of byte offset's two hex digits (text: its character in the
// text column), where the line's layout puts it: " oooo  " then byte k's
// digits at character 7 + 3k (one more from the ninth byte), byte k's text
// at character 57 + k.
POINT BytePoint(HWND window, long offset, bool text = false)
{
    HDC dc = GetDC(Hex(window));
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Hex(window), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Hex(window), dc);
    const int k = static_cast<int>(offset % 16);
    const int line = static_cast<int>(offset / 16) - TopLine(window);
    const int column = text ? 57 + k : 7 + 3 * k + (k >= 8 ? 1 : 0);
    POINT point;
    point.x = column * metrics.tmAveCharWidth + (text ? metrics.tmAveCharWidth / 2 : metrics.tmAveCharWidth);
    point.y = line * metrics.tmHeight + metrics.tmHeight / 2;
    return point;
}

void ClickByte(HWND window, long offset, bool text = false)
{
    POINT point = BytePoint(window, offset, text);
    SendMessageW(Hex(window), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(Hex(window), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    PumpMessages();
}

void TypeInto(HWND window, const wchar_t* text)
{
    SetDlgItemTextW(window, IDC_FIELDS_FILTER, text);
    PumpMessages();
}

long ParseLong(const std::string& text)
{
    return strtol(text.c_str(), nullptr, 10);
}

TEST_F(FieldInspectorTest, ItsRowsAreEveryFieldOfTheTableAndTheBytesBetweenInOffsetOrder)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    EXPECT_EQ(WideWindowText(window), L"race.rpl \x2014 Fields \x2014 Tarvik");
    // Every row follows the one before without a gap; together they are
    // the bytes read, 0 to 4583.
    long at = 0;
    int fields = 0;
    for (int row = 0; row < Rows(window); row++) {
        char offset[32];
        snprintf(offset, sizeof offset, "%ld (0x%lx)", at, at);
        ASSERT_EQ(Cell(window, row, OffsetCol), offset) << "row " << row;
        const long size = ParseLong(Cell(window, row, SizeCol));
        ASSERT_GT(size, 0) << "row " << row;
        if (Cell(window, row, FieldCol) == "unknown") {
            EXPECT_EQ(Cell(window, row, TypeCol), "bytes");
            EXPECT_EQ(Cell(window, row, ShownCol), "");
        } else {
            fields++;
        }
        at += size;
    }
    EXPECT_EQ(at, static_cast<long>(Layout::FullSize));
    EXPECT_EQ(fields, FieldRowCount());
    // Each field of the table, once, at its offset, its width and type.
    for (const FieldRow& field : FieldRows()) {
        int row = RowAt(window, field.offset);
        ASSERT_GE(row, 0) << field.name;
        EXPECT_EQ(Cell(window, row, FieldCol), field.rangeName);
        EXPECT_EQ(ParseLong(Cell(window, row, SizeCol)), field.width) << field.name;
        char type[32];
        FormatFieldType(field, type, sizeof type);
        EXPECT_EQ(Cell(window, row, TypeCol), type) << field.name;
    }
    // Nothing selected: the status says what was read.
    EXPECT_EQ(Status(window), "4583 bytes read, the whole file");
}

TEST_F(FieldInspectorTest, ValuesAndShownTextsAreTheFilesAndTheMainWindows)
{
    std::string path = Write("race.rpl", BelievableFixture());
    StartViewer(path.c_str());
    HWND window = Inspect(path);
    ASSERT_TRUE(window);
    struct {
        const char* field;
        const char* raw;
        const char* value;
        int control;  // the main window's control that shows it, or 0
    } cases[] = {
        {"Laps", "03 00 00 00", "3", IDC_LAPS},
        {"Driver", "4d 2e 4b 65 6c 6c 65 72", "M.Keller", IDC_DRIVER},
        {"Track", "46 6f 72 65 73 74 00 00 00 00 00 00", "Forest", IDC_TRACK},
        {"Gear 3", "66 26 00 00", "9830", IDC_GEAR3},
        {"Brake Balance", "37 00", "55", 0},
        {"Damage", "01", "1", 0},
        {"Shocks - Stiffness", "99 19 01 00", "72089", 0},
    };
    for (const auto& c : cases) {
        int row = RowNamed(window, c.field);
        ASSERT_GE(row, 0) << c.field;
        if (c.raw) {
            EXPECT_EQ(Cell(window, row, RawCol), c.raw) << c.field;
        }
        EXPECT_EQ(Cell(window, row, ValueCol), c.value) << c.field;
        if (c.control) {
            EXPECT_EQ(Cell(window, row, ShownCol), ControlText(c.control)) << c.field;
        }
    }
    EXPECT_EQ(Cell(window, RowNamed(window, "Damage"), ShownCol), "checked");
    // A record's time as the record list shows it: a selector of 0 picks
    // the second table; the first is not shown.
    int first = RowAt(window, 184);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Cell(window, first, FieldCol), "Record 3 Time (table 1)");
    EXPECT_EQ(Cell(window, first, ValueCol), "6044");
    EXPECT_EQ(Cell(window, first, ShownCol), "");
    int second = RowAt(window, 216);
    ASSERT_GE(second, 0);
    EXPECT_EQ(Cell(window, second, FieldCol), "Record 3 Time (table 2)");
    EXPECT_EQ(Cell(window, second, ValueCol), "6255");
    EXPECT_EQ(Cell(window, second, ShownCol), ::Cell(2, 3));
    // An unknown run of zeros says so.
    EXPECT_EQ(Cell(window, 0, FieldCol), "unknown");
}

TEST_F(FieldInspectorTest, SelectingARowFramesItsBytesScrollsToThemAndNamesThem)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    const int visible = VisibleLines(window);
    ASSERT_GT(visible, 0);
    // From the first field to one far down and back up.
    const long offsets[] = {184, Layout::FullSize - 1, 92, 184};
    for (long offset : offsets) {
        int row = RowAt(window, offset);
        if (row < 0)  // the last byte lies in a range that starts before it
            for (row = Rows(window) - 1; row >= 0 && ParseLong(Cell(window, row, OffsetCol)) > offset; row--) {
            }
        ASSERT_GE(row, 0) << offset;
        SelectRow(window, row);
        const long first = ParseLong(Cell(window, row, OffsetCol));
        const long size = ParseLong(Cell(window, row, SizeCol));
        Span got = HexSelection(window);
        EXPECT_EQ(got.first, first) << offset;
        EXPECT_EQ(got.count, size) << offset;
        const int line = static_cast<int>(first / 16);
        EXPECT_LE(TopLine(window), line) << offset;
        EXPECT_GT(TopLine(window) + visible, line) << offset;
        char status[96];
        snprintf(status, sizeof status, "%s: offset %ld, %ld bytes", Cell(window, row, FieldCol).c_str(), first,
                 size);
        EXPECT_EQ(Status(window), status);
    }
    SelectRow(window, RowAt(window, 184));
    EXPECT_EQ(Status(window), "Record 3 Time (table 1): offset 184, 4 bytes");
    SelectRow(window, RowNamed(window, "Damage"));
    EXPECT_EQ(Status(window), "Damage: offset 1604, 1 byte");
}

TEST_F(FieldInspectorTest, ClickingAByteOrMovingTheCaretSelectsTheRowThatHoldsIt)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    // A byte in the hex digits and one in the text column, on either half
    // of a line; the first and the last byte of a field.
    struct {
        long offset;
        bool text;
    } cases[] = {{185, false}, {92, false}, {103, true}, {0, false}, {8, true}, {187, false}, {9, false}};
    for (const auto& c : cases) {
        ClickByte(window, c.offset, c.text);
        std::vector<int> selected = SelectedRows(window);
        ASSERT_EQ(selected.size(), 1u) << c.offset;
        const long first = ParseLong(Cell(window, selected[0], OffsetCol));
        const long size = ParseLong(Cell(window, selected[0], SizeCol));
        EXPECT_LE(first, c.offset);
        EXPECT_GT(first + size, c.offset) << "byte " << c.offset << " row " << Cell(window, selected[0], FieldCol);
        EXPECT_EQ(SendMessageW(Hex(window), HexGetCaret, 0, 0), c.offset);
        Span got = HexSelection(window);
        EXPECT_EQ(got.first, first);
        EXPECT_EQ(got.count, size);
        EXPECT_EQ(GetFocus(), Hex(window));
    }
    // The arrow keys through the program's loop: from Record 3 Time's last
    // byte to Record 4 Time's first, and a line down into Record 7 Time.
    ClickByte(window, 187);
    PressKey(Hex(window), VK_RIGHT);
    ASSERT_EQ(SelectedRows(window).size(), 1u);
    EXPECT_EQ(Status(window), "Record 4 Time (table 1): offset 188, 4 bytes");
    PressKey(Hex(window), VK_DOWN);
    EXPECT_EQ(SendMessageW(Hex(window), HexGetCaret, 0, 0), 204);
    EXPECT_EQ(Status(window), "Record 8 Time (table 1): offset 204, 4 bytes");
    PressKey(Hex(window), VK_LEFT);
    EXPECT_EQ(Status(window), "Record 7 Time (table 1): offset 200, 4 bytes");
    // The caret goes down to the last line and scrolls it into view.
    PressKey(Hex(window), VK_END, {VK_CONTROL});
    EXPECT_EQ(SendMessageW(Hex(window), HexGetCaret, 0, 0), Layout::FullSize - 1);
    EXPECT_LE(TopLine(window), (Layout::FullSize - 1) / 16);
    EXPECT_GT(TopLine(window) + VisibleLines(window), (Layout::FullSize - 1) / 16);
    ClickByte(window, Layout::FullSize - 1);
    EXPECT_EQ(SendMessageW(Hex(window), HexGetCaret, 0, 0), Layout::FullSize - 1);
}

TEST_F(FieldInspectorTest, TheFilterKeepsRowsThatHoldEveryWordInNameValueOrShownText)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    const int all = Rows(window);
    struct {
        const wchar_t* filter;
        std::vector<std::string> fields;  // the Field cells kept, in order
    } cases[] = {
        {L"record 3 time 01:37", {"Record 3 Time (table 2)"}},  // the shown time
        {L"record 3 car", {"Record 3 Car", "Record 6 Car"}},  // "Lancia 037"
        {L"RECORD   3 name", {"Record 3 Name"}},
        {L"keller", {"Driver", "Record 2 Name"}},  // values
        {L"checked", {"Damage", "Transmission/autom."}},  // shown texts: "checked", "unchecked"
        {L"gear final", {"Gear Final"}},
        {L"no such thing", {}},
    };
    for (const auto& c : cases) {
        TypeInto(window, c.filter);
        std::vector<std::string> got;
        for (int row = 0; row < Rows(window); row++)
            got.push_back(Cell(window, row, FieldCol));
        std::sort(got.begin(), got.end());
        std::vector<std::string> want = c.fields;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << WideToAnsi(c.filter);
    }
    // The selection stays with its range through the filter.
    TypeInto(window, L"");
    EXPECT_EQ(Rows(window), all);
    SelectRow(window, RowAt(window, 184));
    TypeInto(window, L"time");
    ASSERT_EQ(SelectedRows(window).size(), 1u);
    EXPECT_EQ(Cell(window, SelectedRows(window)[0], OffsetCol), "184 (0xb8)");
    // Ctrl+F puts the focus in the filter box, its text selected.
    SetFocus(FieldList(window));
    PressKey(FieldList(window), 'F', {VK_CONTROL});
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_FIELDS_FILTER));
    DWORD first = 1, last = 0;
    SendDlgItemMessageW(window, IDC_FIELDS_FILTER, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                        reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 4u);
}

TEST_F(FieldInspectorTest, CopyPutsTheSelectedRowsOrTheFramedBytesOnTheClipboard)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    EmptyTheClipboard();
    // Two rows in the list: a header line, a line each.
    SelectRow(window, RowNamed(window, "Laps"));
    SelectRow(window, RowNamed(window, "Brake Balance"), false);
    SetFocus(FieldList(window));
    PressKey(FieldList(window), 'C', {VK_CONTROL});
    std::wstring want = Header;
    for (const char* name : {"Laps", "Brake Balance"}) {
        int row = RowNamed(window, name);
        for (int column = 0; column < ColumnCount; column++)
            want += Wide(Cell(window, row, column)) + (column + 1 < ColumnCount ? L"\t" : L"\r\n");
    }
    EXPECT_EQ(ClipboardUnicode(), want);
    // In the hex view: the bytes it frames, in hex.
    SendMessageW(Hex(window), WM_VSCROLL, SB_TOP, 0);
    ClickByte(window, 95);  // in the track's 12 bytes from 92
    PressKey(Hex(window), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardUnicode(), L"46 6f 72 65 73 74 00 00 00 00 00 00\r\n");
    PressKey(Hex(window), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardAnsi(), "46 6f 72 65 73 74 00 00 00 00 00 00\r\n");
}

TEST_F(FieldInspectorTest, AShortFilesRangesPastItsEndSaySoAndItsBytesAreNotShown)
{
    const long size = 190;  // cuts Record 4 Time (188 to 191)
    std::string path = dir.File("short.rpl");
    ASSERT_TRUE(WriteReplayFile(path, BelievableFixture(), size));
    HWND window = Inspect(path);
    ASSERT_TRUE(window);
    EXPECT_EQ(Status(window), "190 of 4583 bytes in the file; the rest is past its end (read as zeros)");
    int cut = RowAt(window, 188);
    ASSERT_GE(cut, 0);
    EXPECT_EQ(Cell(window, cut, FieldCol), "Record 4 Time (table 1)");
    EXPECT_EQ(Cell(window, cut, RawCol), "d6 17 -- --");
    EXPECT_NE(Cell(window, cut, ValueCol).find("past the end of the file (read as zeros)"), std::string::npos);
    int whole = RowAt(window, 184);
    EXPECT_EQ(Cell(window, whole, ValueCol), "6044");
    for (int row = 0; row < Rows(window); row++) {
        const long first = ParseLong(Cell(window, row, OffsetCol));
        if (first >= size) {
            EXPECT_NE(Cell(window, row, ValueCol).find("past the end of the file"), std::string::npos)
                << Cell(window, row, FieldCol) << " at " << first;
            EXPECT_EQ(Cell(window, row, RawCol).substr(0, 2), "--") << first;
        }
    }
    // The hex view still frames and copies a range past the end: as read.
    SelectRow(window, RowNamed(window, "Gear 3"));
    Span got = HexSelection(window);
    EXPECT_EQ(got.first, Layout::FirstGear + 2 * Layout::GearStride);
    SetFocus(Hex(window));
    PressKey(Hex(window), 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardUnicode(), L"00 00 00 00\r\n");
}

TEST_F(FieldInspectorTest, AnyFileThatCanBeReadOpensAndItsStatusSaysWhatItIs)
{
    // Not a replay: text, and random-looking bytes; a file longer than the
    // bytes read; an empty file.
    std::string text(6000, 'x');
    std::vector<unsigned char> notReplay(text.begin(), text.end());
    std::string longPath = dir.File("long.rpl");
    std::vector<unsigned char> longBytes = BuildReplayBytes(BelievableFixture());
    longBytes.resize(10000, 0xAB);
    ASSERT_TRUE(WriteBytes(dir.File("notes.txt"), notReplay));
    ASSERT_TRUE(WriteBytes(longPath, longBytes));
    ASSERT_TRUE(WriteBytes(dir.File("empty.rpl"), {}));
    struct {
        const char* name;
        const char* status;
        const char* firstRaw;
    } cases[] = {
        {"notes.txt",
         "4583 bytes read; 1417 more bytes follow, not read; not a replay: neither its track nor its gear steps "
         "are the game's",
         "78 78 78 78 78 78 78 78"},
        {"long.rpl", "4583 bytes read; 5417 more bytes follow, not read", nullptr},
        {"empty.rpl",
         "0 of 4583 bytes in the file; the rest is past its end (read as zeros); not a replay: neither its track "
         "nor its gear steps are the game's",
         "-- -- -- -- -- -- -- --"},
    };
    for (const auto& c : cases) {
        HWND window = Inspect(dir.File(c.name));
        ASSERT_TRUE(window) << c.name;
        EXPECT_EQ(Status(window), c.status);
        EXPECT_GT(Rows(window), FieldRowCount());
        if (c.firstRaw) {
            EXPECT_EQ(Cell(window, 0, RawCol), c.firstRaw) << c.name;
        }
        ClickByte(window, 100);
        EXPECT_EQ(SelectedRows(window).size(), 1u) << c.name;
    }
    EXPECT_EQ(FieldWindows().size(), 3u);
}

TEST_F(FieldInspectorTest, OneWindowPerFileAnyNumberOpenEscAndCtrlWCloseIt)
{
    std::string a = Write("a.rpl", BelievableFixture());
    std::string b = Write("b.rpl", EarlierFixture());
    HWND first = Inspect(a);
    HWND second = Inspect(b);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Inspect(a), first);
    EXPECT_EQ(FieldWindows().size(), 2u);
    struct {
        const char* name;
        UINT key;
        std::vector<UINT> held;
    } cases[] = {{"Esc", VK_ESCAPE, {}}, {"Ctrl+W", 'W', {VK_CONTROL}}};
    for (const auto& c : cases) {
        HWND window = Inspect(a);
        ASSERT_TRUE(window);
        PressKey(FieldList(window), c.key, c.held);
        EXPECT_FALSE(IsWindow(window)) << c.name;
        EXPECT_TRUE(IsWindow(MainDialog)) << c.name;
    }
    EXPECT_TRUE(IsWindow(second));
}

TEST_F(FieldInspectorTest, AFileThatCannotBeReadGetsTheMessageAndNoWindow)
{
    StartViewer();
    DialogDriver driver([](HWND dialog) { PressButton(dialog, IDOK); });
    HWND window = OpenFieldWindow(Wide(dir.File("missing.rpl")).c_str());
    driver.Finish();
    EXPECT_FALSE(window);
    EXPECT_TRUE(driver.found);
    EXPECT_EQ(driver.caption, "Tarvik");
    EXPECT_TRUE(FieldWindows().empty());
}

TEST_F(FieldInspectorTest, ViewFieldsInTheMainWindowOpensItOnTheReplayShown)
{
    std::string path = Write("race.rpl", BelievableFixture());
    StartViewer();
    HMENU bar = GetMenu(MainDialog);
    HMENU view = GetSubMenu(bar, 2);
    ASSERT_TRUE(view);
    char text[64] = "";
    GetMenuStringA(view, IDM_FIELDS, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Fields\x85\tCtrl+I");
    // Nothing shown: greyed, and the command opens nothing.
    SendMessageW(MainDialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_TRUE(GetMenuState(view, IDM_FIELDS, MF_BYCOMMAND) & MF_GRAYED);
    PressKey(RecordList, 'I', {VK_CONTROL});
    EXPECT_TRUE(FieldWindows().empty());
    ASSERT_EQ(LoadReplay(path.c_str()), 0);
    SendMessageW(MainDialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_FALSE(GetMenuState(view, IDM_FIELDS, MF_BYCOMMAND) & MF_GRAYED);
    PressKey(RecordList, 'I', {VK_CONTROL});
    std::vector<HWND> windows = FieldWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(WideWindowText(windows[0]), L"race.rpl \x2014 Fields \x2014 Tarvik");
    // The same command again brings the same window.
    SendMessageW(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_FIELDS, 0), 0);
    EXPECT_EQ(FieldWindows().size(), 1u);
}

TEST_F(FieldInspectorTest, ACompareWindowOpensItForAAndForB)
{
    std::string a = Write("a.rpl", BelievableFixture());
    std::string b = Write("b.rpl", EarlierFixture());
    StartViewer(a.c_str());
    HWND compare = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    ASSERT_TRUE(compare);
    PumpMessages();
    HWND list = GetDlgItem(compare, IDC_COMPARE_LIST);
    PressKey(list, 'I', {VK_CONTROL});
    PressKey(list, 'I', {VK_CONTROL, VK_SHIFT});
    std::vector<std::wstring> captions;
    for (HWND window : FieldWindows())
        captions.push_back(WideWindowText(window));
    std::sort(captions.begin(), captions.end());
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], L"a.rpl \x2014 Fields \x2014 Tarvik");
    EXPECT_EQ(captions[1], L"b.rpl \x2014 Fields \x2014 Tarvik");
    // Its context menu names both.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_COMPAREPOPUP));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    const UINT commands[] = {IDM_OPENROW, IDM_COMPARE, IDM_COPY, IDM_FIELDS, IDM_FIELDS_B};
    ASSERT_EQ(GetMenuItemCount(popup), 5);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(GetMenuItemID(popup, k), commands[k]);
    char text[64] = "";
    GetMenuStringA(popup, 4, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Fields of &B\x85\tCtrl+Shift+I");
    DestroyMenu(menu);
}

TEST_F(FieldInspectorTest, UnknownRangesAreDrawnGrey)
{
    HWND window = Inspect(Write("race.rpl", BelievableFixture()));
    ASSERT_TRUE(window);
    // The list's own custom-draw question for a row, as it asks it.
    auto textColour = [window](int row) {
        NMLVCUSTOMDRAW draw = {};
        draw.nmcd.hdr.hwndFrom = FieldList(window);
        draw.nmcd.hdr.idFrom = IDC_FIELDS_LIST;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.clrText = CLR_DEFAULT;
        SendMessageW(window, WM_NOTIFY, IDC_FIELDS_LIST, reinterpret_cast<LPARAM>(&draw));
        return draw.clrText;
    };
    ASSERT_EQ(Cell(window, 0, FieldCol), "unknown");
    EXPECT_EQ(textColour(0), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(textColour(RowNamed(window, "Track")), CLR_DEFAULT);
}

// The hex view's line holding byte offset, as drawn.
std::wstring HexLine(HWND window, long offset)
{
    wchar_t text[HexLineColumns + 1] = {};
    SendMessageW(Hex(window), HexGetLineText, static_cast<WPARAM>(offset / 16), reinterpret_cast<LPARAM>(text));
    return text;
}

// The text column's characters of count bytes from offset (on one line).
std::wstring HexTextOf(HWND window, long offset, int count)
{
    const int TextColumn = HexLineColumns - 17;  // 16 bytes and a space after
    return HexLine(window, offset).substr(static_cast<size_t>(TextColumn + offset % 16), static_cast<size_t>(count));
}

// Picks the replay texts' code page number from the View menu.
void PickReplayTexts(int number)
{
    for (int k = 0; k < CodePageCount(); k++) {
        if (CodePageAt(k).number == number)
            SendMessageW(MainDialog, WM_COMMAND, IDM_REPLAYTEXTS_FIRST + k, 0);
    }
    PumpMessages();
}

TEST_F(FieldInspectorTest, TheHexTextColumnIsInTheCodePageOfTheReplayTexts)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "\xC8.\xCF\xE5\xF2\xF0\xEE\xE2";  // И.Петров in 1251
    f.records[0].name = "\x8A\x81\x01\x7F\xA0x";   // Љ Ѓ in 1251; Š and no letter in 1252
    HWND window = Inspect(Write("texts.rpl", f));
    ASSERT_TRUE(window);
    struct {
        int page;
        const wchar_t* driver;
        const wchar_t* record;
    } cases[] = {
        {1252, L"\u00C8.\u00CF\u00E5\u00F2\u00F0\u00EE\u00E2", L"\u0160...\u00A0x"},
        {1251, L"\u0418.\u041F\u0435\u0442\u0440\u043E\u0432", L"\u0409\u0403..\u00A0x"},
    };
    for (const auto& c : cases) {
        PickReplayTexts(c.page);
        EXPECT_EQ(HexTextOf(window, Layout::DriverName, 8), c.driver) << c.page;
        EXPECT_EQ(HexTextOf(window, Layout::RecordNames, 6), c.record) << c.page;
        // The offset and the hex digits stay as they are.
        EXPECT_EQ(HexLine(window, Layout::RecordNames).substr(0, 12), L" 00f0  8a 81") << c.page;
    }
    PickReplayTexts(static_cast<int>(GetACP()));
}

}  // namespace
