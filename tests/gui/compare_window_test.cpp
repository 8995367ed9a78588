// The compare window in the test process: its rows, marks, bold rows,
// Only differences, Swap, the status line and the caption, read back with
// list-view messages; Copy read back from the clipboard in both formats;
// the keys through the program's loop step; two dropped files; a file that
// cannot be read.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "dump_runner.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// The fields compare.h lists: 5 race texts, 8 gears, 4 numbers, 5 sliders,
// 2 flags, 3 for each of the 8 records.
const int FieldCount = 5 + 8 + 4 + 5 + 2 + 3 * 8;

// The not-equal sign, U+2260, which MarkedRows expects in column 0 of each row that differs. A row
// whose values agree has an empty cell there.
const wchar_t Mark[] = L"\x2260";

// UTF-8 to UTF-16. A length of -1 makes both calls count the terminating zero, so "ab" gives a
// size of 3 and the last resize brings the string back to 2. If the first call fails with 0, the
// one-character buffer keeps that resize from going below zero, and the result is an empty string.
std::wstring Wide(const std::string& text)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], size);
    out.resize(out.size() - 1);
    return out;
}

// The way back, UTF-16 to UTF-8, with the same handling of the terminator and of a failed
// conversion. Texts read from the window go through it so that the expected values can be plain
// narrow literals.
std::string Narrow(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// Gives text the line ends the clipboard tests expect. It puts a '\r' before every '\n' without
// looking at what stands there already, so the input must have bare '\n' ends: "\r\n" would become
// "\r\r\n".
std::string CrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

HWND List(HWND window)
{
    return GetDlgItem(window, IDC_COMPARE_LIST);
}

// Asks the list itself, so the count follows Only differences: FieldCount with the box clear, just
// the differing rows with it checked.
int Rows(HWND window)
{
    return static_cast<int>(SendMessageW(List(window), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring WideCell(HWND window, int row, int column)
{
    return ListViewCell(List(window), row, column);
}

std::string CellText(HWND window, int row, int column)
{
    return Narrow(WideCell(window, row, column));
}

std::string Status(HWND window)
{
    wchar_t text[256] = L"";
    GetDlgItemTextW(window, IDC_COMPARE_STATUS, text, 256);
    return Narrow(text);
}

// One row as the window shows it, in UTF-8: the texts of columns 1 to 4. The mark in column 0 is
// left out because MarkedRows has already used it to pick the row.
struct Row {
    std::string field, a, b, change;
};

// The rows with a mark, as (field, A, B, Change).
std::vector<Row> MarkedRows(HWND window)
{
    std::vector<Row> rows;
    for (int row = 0; row < Rows(window); row++) {
        std::wstring mark = WideCell(window, row, 0);
        // Any text in column 0 counts as a mark. A wrong sign therefore fails the check below, but
        // the row is still collected and the caller's comparison stays meaningful.
        if (!mark.empty()) {
            EXPECT_EQ(mark, Mark) << "row " << row;
            rows.push_back({CellText(window, row, 1), CellText(window, row, 2), CellText(window, row, 3),
                            CellText(window, row, 4)});
        }
    }
    return rows;
}

// Compares in order, so the rows must come in the sequence the window lists them. The size check
// returns from this helper before the loop could index past the end of expected, but it does not
// end the calling test, which goes on to its next line.
void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& expected, const char* what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t k = 0; k < got.size(); k++) {
        EXPECT_EQ(got[k].field, expected[k].field) << what;
        EXPECT_EQ(got[k].a, expected[k].a) << what << ": " << got[k].field;
        EXPECT_EQ(got[k].b, expected[k].b) << what << ": " << got[k].field;
        EXPECT_EQ(got[k].change, expected[k].change) << what << ": " << got[k].field;
    }
}

// The believable replay with the brake balance and the fourth gear moved.
ReplayFixture MovedFixture()
{
    ReplayFixture f = BelievableFixture();
    f.brakeBalance = 62;  // slider 25 -> 32
    f.gears[3] = 9830;    // 0.00 -> 0.15
    return f;
}

// What the window must show for a.rpl as A and MovedFixture as B. The change is B minus A with its
// sign always written: 32 - 25 gives "+7". The gear comes first because the list puts the gears
// before the sliders.
const std::vector<Row> MovedRows = {
    {"Gear 4", "0.00", "0.15", "+0.15"},
    {"Brake Balance", "25", "32", "+7"},
};
// The same pair after Swap: the values change columns and the change turns its sign, 25 - 32
// giving "-7", while the order of the rows stays.
const std::vector<Row> SwappedRows = {
    {"Gear 4", "0.15", "0.00", "-0.15"},
    {"Brake Balance", "32", "25", "-7"},
};

// Holds the control keys in the thread's key state while alive.
class HeldKeys {
public:
    // Sets the high bit, which means "down", for the given keys on top of the state that was
    // there. The table belongs to the calling thread, so only messages handled on this thread see
    // the keys as held.
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        for (int key : keys)
            state[key] |= 0x80;
        SetKeyboardState(state);
    }
    // Puts back all 256 entries, not only the keys that were set. Holders that overlap must
    // therefore end in the reverse order of their making, as locals in nested scopes do.
    ~HeldKeys() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

// A key press as the keyboard delivers it to target, through the program's
// loop step, with the modifiers held.
void PressKey(HWND target, int key, std::initializer_list<int> held)
{
    // Must live until the message has been processed: the accelerator lookup reads the modifiers
    // from the key state, not from the message.
    HeldKeys keys(held);
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    MSG msg = {};
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(key);
    msg.lParam = 0x00000001;
    // Handed over directly instead of being posted, so whatever the key runs at once is done when
    // this returns. If it opens a modal dialog, the call does not come back until that dialog is
    // closed, so something else has to be ready to close it.
    ProcessLoopMessage(accel, &msg);
}

// Sets both the general Ctrl key and the left one, as a real press of the left key does, so code
// that asks for either finds it down.
void PressControl(HWND target, int key)
{
    PressKey(target, key, {VK_CONTROL, VK_LCONTROL});
}

// The program sets CF_TEXT itself: it is among the formats it put there,
// not only one the system would make from the Unicode text.
bool ClipboardHoldsOwnAnsiText()
{
    if (!OpenClipboard(nullptr))
        return false;
    bool found = false;
    // Each format is passed back in to get the next one, and 0 ends the walk. The clipboard has to
    // stay open throughout, which is why the loop notes what it found and leaves the closing to
    // the line after it.
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        if (format == CF_TEXT)
            found = true;
    CloseClipboard();
    return found;
}

// Fixture for tests that open compare windows. Tests fill a and b with the paths of the files they
// write, either through StartWithPair or on their own when they need other contents.
class CompareWindowTest : public ViewerTest {
protected:
    void TearDown() override
    {
        // Compare windows are top-level windows apart from the main one, so they are closed here,
        // before the base class takes down the rest. One left open would be counted by
        // CompareWindows in the next test.
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    // a.rpl (believable) and b.rpl (moved), the main window on a.rpl.
    void StartWithPair()
    {
        a = Write("a.rpl", BelievableFixture());
        b = Write("b.rpl", MovedFixture());
        StartViewer(a.c_str());
    }

    // Opens a window with first as A and second as B, and no owner named. The result is null when
    // a file cannot be read, and an already open window when the pair has one.
    HWND Open(const std::string& first, const std::string& second)
    {
        return OpenCompareWindow(Wide(first).c_str(), Wide(second).c_str());
    }

    std::string a, b;
};

TEST_F(CompareWindowTest, APairDifferingInTwoFieldsMarksExactlyThoseTwo)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(WideWindowText(window), L"a.rpl \x2194 b.rpl \x2014 Tarvik");
    // With the box clear every field has a row, equal or not: 5 + 8 + 4 + 5 + 2 + 24 = 48. The
    // status line further down must then read "2 of 48 fields differ".
    ASSERT_EQ(Rows(window), FieldCount);
    ExpectRows(MarkedRows(window), MovedRows, "a with b");
    EXPECT_EQ(Status(window), "2 of " + std::to_string(FieldCount) + " fields differ");
    // The column titles, and a row that is equal in both.
    const char* titles[] = {"", "Field", "A", "B", "Change"};
    for (int column = 0; column < 5; column++) {
        wchar_t text[64] = L"";
        LVCOLUMNW lvc = {};
        lvc.mask = LVCF_TEXT;
        // The list copies the title into this buffer, so both the pointer and its size have to be
        // set before the message is sent.
        lvc.pszText = text;
        lvc.cchTextMax = 64;
        ASSERT_TRUE(SendMessageW(List(window), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc)));
        EXPECT_EQ(Narrow(text), titles[column]);
    }
    EXPECT_EQ(CellText(window, 0, 1), "Track");
    EXPECT_EQ(CellText(window, 0, 2), "Schwarzwald");
    EXPECT_EQ(CellText(window, 0, 3), "Schwarzwald");
    EXPECT_EQ(CellText(window, 0, 4), "");
    EXPECT_TRUE(IsWindow(MainDialog));
}

TEST_F(CompareWindowTest, OnlyDifferencesLeavesTheTwoRowsAndSwapTurnsThem)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    // BM_CLICK toggles the box and notifies the dialog as a mouse click would. The test's four
    // clicks go filter on, swap, filter off, swap back, so each setting is seen to survive a
    // change of the other.
    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    ASSERT_EQ(Rows(window), 2);
    ExpectRows(MarkedRows(window), MovedRows, "only differences");

    SendDlgItemMessageW(window, IDC_COMPARE_SWAP, BM_CLICK, 0, 0);
    ASSERT_EQ(Rows(window), 2);
    ExpectRows(MarkedRows(window), SwappedRows, "swapped");
    EXPECT_EQ(WideWindowText(window), L"b.rpl \x2194 a.rpl \x2014 Tarvik");
    // The total stays FieldCount although only two rows are in the list: the status counts the
    // fields compared, not the rows shown.
    EXPECT_EQ(Status(window), "2 of " + std::to_string(FieldCount) + " fields differ");

    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    EXPECT_EQ(Rows(window), FieldCount);
    ExpectRows(MarkedRows(window), SwappedRows, "swapped, every row");

    SendDlgItemMessageW(window, IDC_COMPARE_SWAP, BM_CLICK, 0, 0);
    ExpectRows(MarkedRows(window), MovedRows, "swapped back");
    EXPECT_EQ(WideWindowText(window), L"a.rpl \x2194 b.rpl \x2014 Tarvik");
}

TEST_F(CompareWindowTest, IdenticalReplaysSayNoDifferencesWithNoMark)
{
    StartWithPair();
    // Same contents under another path. With a compared to itself as the other case, this shows
    // that the result rests on the field values and not on the two paths being equal.
    std::string twin = Write("twin.rpl", BelievableFixture());
    const struct {
        const char* what;
        std::string second;
    } cases[] = {{"a replay with itself", a}, {"two files alike", twin}};
    for (const auto& c : cases) {
        HWND window = Open(a, c.second);
        ASSERT_TRUE(window) << c.what;
        EXPECT_EQ(Rows(window), FieldCount) << c.what;
        EXPECT_TRUE(MarkedRows(window).empty()) << c.what;
        EXPECT_EQ(Status(window), "No differences") << c.what;
        SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
        EXPECT_EQ(Rows(window), 0) << c.what;
        DestroyWindow(window);
    }
}

TEST_F(CompareWindowTest, TheRowsThatDifferAreDrawnBold)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    // A memory DC is enough because the test sends the custom-draw notification itself and looks
    // at the font left selected, so nothing has to be painted on screen.
    HDC dc = CreateCompatibleDC(nullptr);
    // A regular font in the DC before each row (the DC's own is bold).
    HGDIOBJ regular = GetStockObject(DEFAULT_GUI_FONT);
    for (int row = 0; row < Rows(window); row++) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        // The row's own lParam is fetched because a real list view passes it along in lItemlParam,
        // and the window may identify the row by it.
        ASSERT_TRUE(SendMessageW(List(window), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // Needed on every pass: the bold font selected for a marked row would otherwise still be
        // in the DC for the next one, and an unmarked row would be read as bold.
        SelectObject(dc, regular);
        NMLVCUSTOMDRAW draw = {};
        draw.nmcd.hdr.hwndFrom = List(window);
        draw.nmcd.hdr.idFrom = IDC_COMPARE_LIST;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.hdc = dc;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.nmcd.lItemlParam = item.lParam;
        // The dialog manager hands on the procedure's answer.
        LRESULT answer = SendMessageW(window, WM_NOTIFY, IDC_COMPARE_LIST, reinterpret_cast<LPARAM>(&draw));
        LOGFONTW font = {};
        GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
        const bool marked = !WideCell(window, row, 0).empty();
        // Both halves matter. CDRF_NEWFONT tells the list that the font in the DC was changed, and
        // the weight shows that the change was to a bold one. An unmarked row must give neither.
        EXPECT_EQ(answer == CDRF_NEWFONT, marked) << "row " << row;
        EXPECT_EQ(font.lfWeight >= FW_BOLD, marked) << "row " << row;
    }
    DeleteDC(dc);
}

TEST_F(CompareWindowTest, OneWindowPerPairAndAnyNumberOpen)
{
    StartWithPair();
    // c.rpl has the same contents as b.rpl, so the separate window expected for it shows that a
    // pair is known by its files. Four calls to Open in all must leave two windows.
    std::string c = Write("c.rpl", MovedFixture());
    HWND first = Open(a, b);
    ASSERT_TRUE(first);
    EXPECT_EQ(Open(a, b), first);
    EXPECT_EQ(Open(b, a), first);
    HWND second = Open(a, c);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(CompareWindows().size(), 2u);
}

// Watches for a message box owned by the main window: its text, then OK.
std::function<void(HWND)> ReadMessageBox(std::string* text)
{
    // The pointer is copied into the function, not the string, so the caller's string has to
    // outlive the driver that runs it.
    return [text](HWND dialog) {
        const int MessageText = 0xFFFF;  // the box's static text
        wchar_t buffer[512] = L"";
        GetDlgItemTextW(dialog, MessageText, buffer, 512);
        *text = Narrow(buffer);
        PressButton(dialog, IDOK);
    };
}

TEST_F(CompareWindowTest, AFileThatCannotBeReadGetsAMessageBoxAndNoWindow)
{
    StartWithPair();
    CreateDirectoryA(dir.File("folder.rpl").c_str(), nullptr);
    const struct {
        const char* what;
        std::string second;
        const char* why;
    } cases[] = {
        {"a missing file", dir.File("gone.rpl"), "No such file or directory"},
        {"a folder", dir.File("folder.rpl"), "Is a directory"},
    };
    for (const auto& c : cases) {
        std::string text;
        // Has to be waiting before Open is called: the message box is modal, and Open does not
        // return until someone presses OK. Finish comes before text is read, so the box has been
        // dealt with by then.
        DialogDriver driver(ReadMessageBox(&text));
        HWND window = Open(a, c.second);
        driver.Finish();
        EXPECT_FALSE(window) << c.what;
        ASSERT_TRUE(driver.found) << c.what << ": no message box";
        EXPECT_TRUE(driver.closedByAct) << c.what;
        // Looks for the path and the reason inside the message instead of comparing all of it, so
        // the wording around them can change without breaking the test.
        EXPECT_NE(text.find(c.second), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << c.what << ": " << text;
        EXPECT_TRUE(CompareWindows().empty()) << c.what;
    }
}

TEST_F(CompareWindowTest, FileNamesOutsideTheCodePageShowExactlyInTheCaption)
{
    StartWithPair();
    const std::wstring names[] = {L"\x0395\x03bb\x03bb\x03ac\x03b4\x03b1.rpl", L"\x0417\x0430\x0435\x0437\x0434.rpl"};
    std::wstring paths[2];
    // Both files get these same bytes, which is why the status line must say "No differences" even
    // though MovedFixture is used.
    std::vector<unsigned char> bytes = BuildReplayBytes(MovedFixture());
    for (int k = 0; k < 2; k++) {
        paths[k] = Wide(dir.File("")) + names[k];
        HANDLE file = CreateFileW(paths[k].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    HWND window = OpenCompareWindow(paths[0].c_str(), paths[1].c_str());
    ASSERT_TRUE(window);
    EXPECT_EQ(WideWindowText(window), names[0] + L" \x2194 " + names[1] + L" \x2014 Tarvik");
    EXPECT_EQ(Status(window), "No differences");
    for (const std::wstring& path : paths)
        DeleteFileW(path.c_str());
}

TEST_F(CompareWindowTest, CopyInTheCompareWindowPutsTheRowsShownInBothFormats)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    // Without this, text left from an earlier copy could pass for the result of this one.
    EmptyTheClipboard();
    PressControl(List(window), 'C');
    // The two files first, then the rows.
    const std::string expected =
        "A\t" + a + "\r\n"
        "B\t" + b + "\r\n"
        "Field\tA\tB\tChange\r\n"
        "Gear 4\t0.00\t0.15\t+0.15\r\n"
        "Brake Balance\t25\t32\t+7\r\n";
    EXPECT_EQ(Narrow(ClipboardUnicode()), expected);
    EXPECT_TRUE(ClipboardHoldsOwnAnsiText());
    EXPECT_EQ(ClipboardAnsi(), expected);
    // The same rows as an HTML table, the column titles its header row.
    std::string html = ClipboardHtmlForm();
    EXPECT_NE(html.find("<tr><th>Field</th><th>A</th><th>B</th><th>Change</th></tr>\r\n"
                        "<tr><td>Gear 4</td><td>0.00</td><td>0.15</td><td>+0.15</td></tr>\r\n"
                        "<tr><td>Brake Balance</td><td>25</td><td>32</td><td>+7</td></tr>\r\n</table>"),
              std::string::npos)
        << html;

    // Every row: the header and one line for each field.
    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    PressControl(List(window), 'C');
    std::string all = Narrow(ClipboardUnicode());
    size_t lines = 0;
    for (size_t at = all.find("\r\n"); at != std::string::npos; at = all.find("\r\n", at + 2))
        lines++;
    // Two lines for the files, one of titles and one per field: 2 + 48 + 1 = 51. The loop above
    // steps 2 past each match, so a line end is counted once.
    EXPECT_EQ(lines, static_cast<size_t>(2 + FieldCount + 1));
    // The first '\n' must directly follow the first '\r', so no bare '\n' comes before the first
    // full line end.
    EXPECT_EQ(all.find('\n', 0), all.find("\r\n") + 1);
    const std::string start = "A\t" + a + "\r\nB\t" + b +
                              "\r\nField\tA\tB\tChange\r\nTrack\tSchwarzwald\tSchwarzwald\t\r\n";
    EXPECT_EQ(all.substr(0, start.size()), start);
}

// The rows go to spreadsheets: a text (driver, car, a record's name) that
// one would run as a formula gets a "'" before it on the clipboard, in both
// formats, while the window shows it as it is; numbers and changes ("-1",
// "-0.25", "-0.15") are copied as shown.
TEST_F(CompareWindowTest, CopyGuardsTextsThatASpreadsheetWouldRunAsFormulas)
{
    ReplayFixture fa = BelievableFixture();
    fa.driver = "-=Ace=-";
    // The space in front is deliberate: the text must be guarded even when the character that
    // starts a formula is not the very first one.
    fa.car = " @car";
    fa.records[0].name = "=HYPERLINK(\"http://e.x\",\"y\")";
    ReplayFixture fb = fa;
    // A text that looks like a number. It gets the guard because Driver is a text field, while the
    // laps of -1 below are copied bare: the kind of field decides, not the characters alone.
    fb.driver = "+1";
    fb.laps = -1;
    // In 65536ths, -16384 is -0.25, the same scale on which 9830 shows as 0.15. The change is then
    // -0.25 - (-0.10) = -0.15.
    fb.gears[1] = -16384;  // -0.10 to -0.25
    fb.records[0].name = "Anna";
    a = Write("a.rpl", fa);
    b = Write("b.rpl", fb);
    StartViewer(a.c_str());
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    // Row 0 is the driver here because the track is equal in both files and has been filtered out,
    // as has the car.
    EXPECT_EQ(CellText(window, 0, 1), "Driver");
    EXPECT_EQ(CellText(window, 0, 2), "-=Ace=-");  // the window shows it as it is
    EmptyTheClipboard();
    PressControl(List(window), 'C');
    // The two files first (their paths start with the drive: nothing to
    // guard), then the rows.
    const std::string expected =
        "A\t" + a + "\r\n"
        "B\t" + b + "\r\n"
        "Field\tA\tB\tChange\r\n"
        "Driver\t'-=Ace=-\t'+1\t\r\n"
        "Laps\t3\t-1\t-4\r\n"
        "Gear 2\t-0.10\t-0.25\t-0.15\r\n"
        "Record 1 Name\t'=HYPERLINK(\"http://e.x\",\"y\")\tAnna\t\r\n";
    EXPECT_EQ(Narrow(ClipboardUnicode()), expected);
    EXPECT_EQ(ClipboardAnsi(), expected);

    // Every row: the car that is the same in both is guarded on both sides.
    SendDlgItemMessageW(window, IDC_COMPARE_ONLYDIFF, BM_CLICK, 0, 0);
    PressControl(List(window), 'C');
    EXPECT_NE(Narrow(ClipboardUnicode()).find("\r\nCar\t' @car\t' @car\t\r\n"), std::string::npos);
}

TEST_F(CompareWindowTest, CopyInTheMainWindowPutsWhatTarvikDumpPrints)
{
    a = Write("a.rpl", BelievableFixture());
    StartViewer(a.c_str());
    DumpResult dump = RunDumpInProcess({a});
    ASSERT_EQ(dump.status, 0);
    EmptyTheClipboard();
    PressControl(RecordList, 'C');
    // The dump ends its lines with '\n' and the clipboard text with "\r\n", so the expected side
    // is converted first. Apart from that the two must match to the byte.
    EXPECT_EQ(Narrow(ClipboardUnicode()), CrLf(dump.out));
    EXPECT_TRUE(ClipboardHoldsOwnAnsiText());
    EXPECT_EQ(ClipboardAnsi(), CrLf(dump.out));

    // The menu's command does the same; with no replay shown it leaves the
    // clipboard alone.
    EmptyTheClipboard();
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COPY, 0), 0);
    EXPECT_EQ(Narrow(ClipboardUnicode()), CrLf(dump.out));
    LoadReplay(dir.File("").c_str());  // a folder: nothing shown
    // Emptied again so that the empty result below can only mean that the command put nothing
    // there.
    EmptyTheClipboard();
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COPY, 0), 0);
    EXPECT_EQ(ClipboardUnicode(), L"");
}

TEST_F(CompareWindowTest, CopyOfAReplayNamedInAnotherScriptIsWhatTarvikDumpPrintsForIt)
{
    StartViewer();
    // Greek and an emoji: outside the ANSI code page, so CF_TEXT holds
    // question marks where CF_UNICODETEXT holds the name.
    std::wstring path = Wide(dir.File("")) + L"\x0395\x03bb\x03bb\x03ac\x03b4\x03b1 \xD83C\xDFC1.rpl";
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(LoadReplayPath(path.c_str()), 0);
    DumpResult dump = RunDumpInProcess({Narrow(path)});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EmptyTheClipboard();
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COPY, 0), 0);
    EXPECT_EQ(Narrow(ClipboardUnicode()), CrLf(dump.out));
    EXPECT_EQ(ClipboardUnicode().substr(0, path.size()), path);
    // CF_TEXT: the same text in the ANSI code page ('?' where it has no
    // character).
    std::wstring unicode = ClipboardUnicode();
    // Four bytes for each UTF-16 unit, plus one for the terminator, is room enough for the
    // conversion. Building the expected text with the system's own code page lets the test hold
    // whichever one is set.
    std::string ansi(unicode.size() * 4 + 1, '\0');
    int size = WideCharToMultiByte(CP_ACP, 0, unicode.c_str(), -1, &ansi[0], static_cast<int>(ansi.size()),
                                   nullptr, nullptr);
    ASSERT_GT(size, 0);
    ansi.resize(static_cast<size_t>(size - 1));
    EXPECT_EQ(ClipboardAnsi(), ansi);
    DeleteFileW(path.c_str());
}

TEST_F(CompareWindowTest, EscapeAndControlWCloseTheWindowInFront)
{
    StartWithPair();
    std::string third = Write("c.rpl", BelievableFixture());
    const struct {
        const char* what;
        int key;
        bool control;
    } cases[] = {{"Esc", VK_ESCAPE, false}, {"Ctrl+W", 'W', true}};
    for (const auto& c : cases) {
        HWND window = Open(a, b);
        // Opened after the window that gets the key, so closing the newest window instead of the
        // key's target would be caught.
        HWND other = Open(b, third);
        ASSERT_TRUE(window && other) << c.what;
        if (c.control)
            PressControl(List(window), c.key);
        else
            PressKey(List(window), c.key, {});
        EXPECT_FALSE(IsWindow(window)) << c.what;
        EXPECT_TRUE(IsWindow(other)) << c.what << ": another compare window closed";
        EXPECT_TRUE(IsWindow(MainDialog)) << c.what << ": the main window closed";
        // Closed by hand so that the next round starts with no compare window and Open makes both
        // anew.
        DestroyWindow(other);
    }
    // In the main window Esc and Ctrl+W do nothing.
    PressKey(RecordList, VK_ESCAPE, {});
    PressControl(RecordList, 'W');
    EXPECT_TRUE(IsWindow(MainDialog));
}

std::function<void(HWND)> ChooseFile(const std::string& path)
{
    // Takes its own copy of the path, so the function can be called after the caller's string is
    // gone.
    return [path](HWND dialog) {
        SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PressButton(dialog, IDOK);
    };
}

TEST_F(CompareWindowTest, ControlDInTheMainWindowComparesTheReplayShownWithTheOneChosen)
{
    StartWithPair();
    // Made before the key is pressed, because PressControl stays inside the file-open dialog until
    // the driver has answered it.
    DialogDriver driver(ChooseFile(b));
    PressControl(RecordList, 'D');
    driver.Finish();
    ASSERT_TRUE(driver.found) << "no file-open dialog showed";
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(WideWindowText(windows[0]), L"a.rpl \x2194 b.rpl \x2014 Tarvik");
    ExpectRows(MarkedRows(windows[0]), MovedRows, "Ctrl+D");
}

// Works the file-open dialog owned by owner from a second thread: puts path
// into its name box and presses Open. Whether it showed.
struct OpenDriver {
    // The id of the thread that runs the windows, not of the one that works the dialog. It is used
    // both to search for the dialog and to post the quit message.
    DWORD thread;
    HWND owner;
    std::string path;
    bool found = false;
};

DWORD WINAPI DriveOpen(void* param)
{
    OpenDriver* driver = static_cast<OpenDriver*>(param);
    DWORD start = GetTickCount();
    HWND dialog = nullptr;
    // Looks every 20 ms until the limit is reached. The unsigned difference of tick counts stays
    // right even when the counter wraps round to 0 during the wait.
    while (!dialog && GetTickCount() - start < WaitLimitMs) {
        dialog = FindOwnedDialog(driver->thread, driver->owner);
        if (!dialog)
            Sleep(20);
    }
    if (!dialog) {
        // When no dialog of this owner shows, the other thread may be sitting in some modal loop.
        // WM_QUIT ends that loop, so the test fails on found instead of hanging.
        PostThreadMessageA(driver->thread, WM_QUIT, 0, 0);
        return 0;
    }
    driver->found = true;
    SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(driver->path.c_str()));
    PressButton(dialog, IDOK);
    return 0;
}

TEST_F(CompareWindowTest, ControlDInACompareWindowComparesItsAWithTheOneChosen)
{
    StartWithPair();
    std::string c = Write("c.rpl", MovedFixture());
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    OpenDriver driver = {GetCurrentThreadId(), window, c};
    // Started before the key press, which blocks this thread while the dialog is up. The driver
    // lives on this stack, so the wait below must come before the test leaves, and before found is
    // read.
    HANDLE thread = CreateThread(nullptr, 0, DriveOpen, &driver, 0, nullptr);
    PressControl(List(window), 'D');
    WaitForSingleObject(thread, 2 * WaitLimitMs);
    CloseHandle(thread);
    ASSERT_TRUE(driver.found) << "no file-open dialog owned by the compare window";
    bool found = false;
    // Searches all the windows for the new caption, so the test does not depend on the order in
    // which CompareWindows returns them.
    for (HWND other : CompareWindows())
        found = found || WideWindowText(other) == L"a.rpl \x2194 c.rpl \x2014 Tarvik";
    EXPECT_TRUE(found);
    EXPECT_EQ(CompareWindows().size(), 2u);
}

TEST_F(CompareWindowTest, TheCompareWindowsKeysStayInIt)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    // Page Down scrolls its list; the main window's Next replay does not
    // run (the main window keeps a.rpl).
    PressKey(List(window), VK_NEXT, {});
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [a.rpl]");
    // Alt+D and Alt+S, the check box's and the button's letters.
    const int SysKey = 0x20000001;  // Alt held
    // Held to the end of the test, so both letters in the loop are handled with Alt down.
    HeldKeys alt({VK_MENU, VK_LMENU});
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    for (char key : {'d', 's'}) {
        MSG msg = {};
        msg.hwnd = List(window);
        msg.message = WM_SYSCHAR;
        msg.wParam = static_cast<WPARAM>(key);
        msg.lParam = SysKey;
        ProcessLoopMessage(accel, &msg);
        // Lets any message that the letter has posted run before the next letter is sent: the
        // filter is to be on before the swap.
        PumpMessages();
    }
    EXPECT_EQ(Rows(window), 2) << "Alt+D: only the differences";
    ExpectRows(MarkedRows(window), SwappedRows, "Alt+S: swapped");
}

TEST_F(CompareWindowTest, CompareWithIsGreyedAndDoesNothingWithoutAReplay)
{
    StartViewer();
    HMENU file = GetSubMenu(GetMenu(MainDialog), 0);
    // Sent by hand because the items are greyed when their menu is about to open. Without it
    // GetMenuState would report what the last opening left, which is why it is sent again after
    // the load.
    SendMessageA(MainDialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_TRUE(GetMenuState(file, IDM_COMPARE, MF_BYCOMMAND) & MF_GRAYED);
    HMENU edit = GetSubMenu(GetMenu(MainDialog), 1);
    SendMessageA(MainDialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
    EXPECT_TRUE(GetMenuState(edit, IDM_COPY, MF_BYCOMMAND) & MF_GRAYED);
    // A command message reaches the window even when its menu item is grey, so this tests the
    // handler itself. No driver is waiting, since no dialog may appear.
    SendMessageA(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COMPARE, 0), 0);
    EXPECT_TRUE(CompareWindows().empty());

    LoadReplay(Write("a.rpl", BelievableFixture()).c_str());
    SendMessageA(MainDialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_FALSE(GetMenuState(file, IDM_COMPARE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(CompareWindowTest, ControlOInTheMainWindowIsLoadFile)
{
    StartWithPair();
    DialogDriver driver(ChooseFile(b));
    PressControl(RecordList, 'O');
    driver.Finish();
    ASSERT_TRUE(driver.found) << "no file-open dialog showed";
    EXPECT_EQ(WindowText(MainDialog), "Tarvik : [b.rpl]");
}

TEST_F(CompareWindowTest, TwoFilesDroppedOnAnyWindowOpenACompareWindow)
{
    StartWithPair();
    std::string c = Write("c.rpl", BelievableFixture());
    PostMessageA(MainDialog, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b})), 0);
    PumpMessages();
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(WideWindowText(windows[0]), L"a.rpl \x2194 b.rpl \x2014 Tarvik");

    HGLOBAL drop = MakeDrop({b, c});
    // A drop on a compare window opens another for the dropped pair and leaves the first as it
    // was, hence two windows below.
    PostMessageA(windows[0], WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    PumpMessages();
    // The receiver has to free the dropped memory with DragFinish. A freed handle has size 0, so
    // the size tells whether it did.
    EXPECT_EQ(GlobalSize(drop), 0u) << "the drop was not finished";
    windows = CompareWindows();
    ASSERT_EQ(windows.size(), 2u);
    bool found = false;
    for (HWND window : windows)
        found = found || WideWindowText(window) == L"b.rpl \x2194 c.rpl \x2014 Tarvik";
    EXPECT_TRUE(found);

    // One file on a compare window opens nothing.
    PostMessageA(windows[0], WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({c})), 0);
    PumpMessages();
    EXPECT_EQ(CompareWindows().size(), 2u);
}

TEST_F(CompareWindowTest, TabMovesThroughTheControlsInReadingOrder)
{
    StartWithPair();
    HWND window = Open(a, b);
    ASSERT_TRUE(window);
    const int order[] = {IDC_COMPARE_LIST, IDC_COMPARE_ONLYDIFF, IDC_COMPARE_SWAP};
    HWND control = GetDlgItem(window, order[0]);
    for (int k = 1; k < 3; k++) {
        control = GetNextDlgTabItem(window, control, FALSE);
        EXPECT_EQ(GetDlgCtrlID(control), order[k]);
    }
    // From the last control the search wraps to the first, which also shows that no other control
    // in the window takes the Tab key.
    EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(window, control, FALSE)), order[0]);
}

TEST_F(CompareWindowTest, TheMenusShowTheirKeys)
{
    StartViewer();
    HMENU bar = GetMenu(MainDialog);
    char text[64] = "";
    GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Edit");
    GetMenuStringA(GetSubMenu(bar, 1), IDM_COPY, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Copy\tCtrl+C");
    GetMenuStringA(GetSubMenu(bar, 0), IDM_COMPARE, text, sizeof text, MF_BYCOMMAND);
    // \x85 is the single-character ellipsis in the Windows-1252 code page, not three dots, and the
    // tab sets the key's name apart in its own column of the menu.
    EXPECT_STREQ(text, "Compare with\x85\tCtrl+D");
}

}  // namespace
