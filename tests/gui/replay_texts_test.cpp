// Replay texts in every window, every Copy and the dump, under the system's
// code page (this binary runs once in a Windows-1252 locale and once in a
// Cyrillic, 1251, one) and after View > Replay texts picks another: each
// shows the code page's table, and the program's own texts stay
// Windows-1252.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dump_runner.h"
#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "replay_text.h"
#include "resource.h"
#include "temp_dir.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// The driver's bytes: "Иванов" in Windows-1251, "Èâàíîâ" in Windows-1252.
const char DriverBytes[] = "\xC8\xE2\xE0\xED\xEE\xE2";

// A replay on a track whose name is the program's own ("Côte d'Azur"),
// with the bytes 0x80 to 0xFF in its record names, 16 to a name, and in
// its car.
ReplayFixture TextsFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "coastal";
    f.driver = DriverBytes;
    std::string car;
    for (int b = 0xF0; b <= 0xFE; b++)
        car += static_cast<char>(b);
    f.car = car;
    for (int k = 0; k < 8; k++) {
        std::string name;
        // b is an int because the last bound, 0x90 + 16 * 7, is 0x100, which a byte-sized counter
        // would never reach. For k = 2 the name holds 0xA0 to 0xAF, so no byte is zero and c_str()
        // later gives the whole name.
        for (int b = 0x80 + 16 * k; b < 0x90 + 16 * k; b++)
            name += static_cast<char>(b);
        f.records[k].name = name;
    }
    return f;
}

std::wstring Decoded(const std::string& bytes, const CodePage& page)
{
    std::wstring wide;
    AppendDecodedUtf16(wide, bytes.c_str(), page);
    return wide;
}

std::string Utf8(const std::string& bytes, const CodePage& page)
{
    std::string utf8;
    AppendDecodedUtf8(utf8, bytes.c_str(), page);
    return utf8;
}

// The table entry for the code page GetACP reports, or the program's own page when the table has
// no entry for that number.
const CodePage& SystemPage()
{
    const CodePage* page = FindCodePage(static_cast<int>(GetACP()));
    return page ? *page : ProgramCodePage();
}

std::wstring WideControlText(int id)
{
    return WideWindowText(GetDlgItem(MainDialog, id));
}

std::wstring WideListCell(HWND list, int row, int column)
{
    return ListViewCell(list, row, column);
}

// The A and B cells of the compare window's row of field.
std::pair<std::wstring, std::wstring> CompareRow(HWND window, const wchar_t* field)
{
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // Column 1 holds the field's name and the first row that matches is taken. A field that is not
    // listed gives two empty cells, which fail against the non-empty text a test expects.
    for (int row = 0; row < rows; row++) {
        if (WideListCell(list, row, 1) == field)
            return {WideListCell(list, row, 2), WideListCell(list, row, 3)};
    }
    return {};
}

// EnumThreadWindows passes the vector's address through as param. TRUE keeps the enumeration
// going, so a second inspector is collected too and the callers can notice it.
BOOL CALLBACK CollectFieldWindow(HWND window, LPARAM param)
{
    if (IsFieldWindow(window))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// The Value and Shown cells of the inspector's row of field.
std::pair<std::wstring, std::wstring> InspectorRow(const wchar_t* field)
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectFieldWindow, reinterpret_cast<LPARAM>(&windows));
    // With no inspector, or with several, the answer is empty rather than a row from whichever
    // window came first.
    if (windows.size() != 1)
        return {};
    HWND list = GetDlgItem(windows[0], IDC_FIELDS_LIST);
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; row++) {
        if (WideListCell(list, row, 2) == field)
            return {WideListCell(list, row, 5), WideListCell(list, row, 6)};
    }
    return {};
}

// Picks page as the View menu does. The command's number is the entry's index added to
// IDM_REPLAYTEXTS_FIRST, so the menu must keep the table's order. Entries are compared by address:
// page has to be a reference into the table, as the tests get from FindCodePage, and a copy would
// send no command.
void Choose(const CodePage& page)
{
    for (int k = 0; k < CodePageCount(); k++) {
        if (&CodePageAt(k) == &page)
            SendMessageW(MainDialog, WM_COMMAND, IDM_REPLAYTEXTS_FIRST + k, 0);
    }
    PumpMessages();
}

// Runs each test on two files: texts.rpl, shown in the main window and as side A of the
// comparison, and other.rpl, a plain BelievableFixture, as side B. A test calls OpenOtherWindows
// before ExpectWindowsShow, which reads the list, the compare window and the inspector as well as
// the main window.
class ReplayTexts : public ViewerTest {
protected:
    void SetUp() override
    {
        fixture = TextsFixture();
        path = Write("texts.rpl", fixture);
        other = Write("other.rpl", BelievableFixture());
        StartViewer(path.c_str());
    }

    // Every window shows the fixture's texts as page decodes them.
    void ExpectWindowsShow(const CodePage& page)
    {
        const std::wstring cote = L"C\u00F4te d'Azur";
        EXPECT_EQ(WideControlText(IDC_TRACK), cote);
        EXPECT_EQ(WideControlText(IDC_DRIVER), Decoded(DriverBytes, page));
        EXPECT_EQ(WideControlText(IDC_CAR), Decoded(fixture.car, page));
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(WideListCell(RecordList, k, 1), Decoded(fixture.records[k].name, page)) << k;

        ASSERT_EQ(ListRowCount(), 2);
        // The order of the two rows is not taken for granted: texts.rpl is looked for by its file
        // name in row 0, and otherwise it must be row 1.
        int row = ListCell(0, FileColumn) == L"texts.rpl" ? 0 : 1;
        EXPECT_EQ(ListCell(row, TrackColumn), cote);
        EXPECT_EQ(ListCell(row, DriverColumn), Decoded(DriverBytes, page));
        EXPECT_EQ(ListCell(row, CarColumn), Decoded(fixture.car, page));

        std::vector<HWND> windows = CompareWindows();
        ASSERT_EQ(windows.size(), 1u);
        auto driver = CompareRow(windows[0], L"Driver");
        EXPECT_EQ(driver.first, Decoded(DriverBytes, page));
        EXPECT_EQ(driver.second, L"M.Keller");
        EXPECT_EQ(CompareRow(windows[0], L"Track").first, cote);
        // The field names count records from 1, so Record 8 is records[7], with the bytes 0xF0 to
        // 0xFF.
        EXPECT_EQ(CompareRow(windows[0], L"Record 8 Name").first,
                  Decoded(fixture.records[7].name, page));

        auto driverBytes = InspectorRow(L"Driver");
        EXPECT_EQ(driverBytes.first, Decoded(DriverBytes, page));
        EXPECT_EQ(driverBytes.second, Decoded(DriverBytes, page));
        // The file stores the track id coastal; Shown has the program's name for it, which the
        // choice of a code page must not change.
        EXPECT_EQ(InspectorRow(L"Track").second, cote);
        EXPECT_EQ(InspectorRow(L"Record 2 Name").first, Decoded(fixture.records[1].name, page));
    }

    // The main window's Copy: UTF-16 as shown; the ANSI text with the
    // file's own bytes.
    void ExpectCopyHolds(const CodePage& page)
    {
        // Emptied first, so text left by an earlier Copy cannot satisfy the checks.
        EmptyTheClipboard();
        SendMessageW(MainDialog, WM_COMMAND, IDM_COPY, 0);
        std::wstring unicode = ClipboardUnicode();
        std::string ansi = ClipboardAnsi();
        EXPECT_NE(unicode.find(L"Driver:               " + Decoded(DriverBytes, page)), std::wstring::npos);
        EXPECT_NE(unicode.find(Decoded(fixture.records[3].name, page)), std::wstring::npos);
        EXPECT_NE(unicode.find(L"C\u00F4te d'Azur"), std::wstring::npos);
        // The ANSI text is compared with the raw bytes and not with a decoded text, so the
        // expected value is the same for each page.
        EXPECT_NE(ansi.find(std::string("Driver:               ") + DriverBytes), std::string::npos);
        for (int k = 0; k < 8; k++)
            EXPECT_NE(ansi.find(fixture.records[k].name), std::string::npos) << k;
    }

    void OpenOtherWindows()
    {
        OpenListWindow(Wide(dir.path()).c_str());
        ASSERT_TRUE(WaitForListScan());
        OpenCompareWindow(Wide(path).c_str(), Wide(other).c_str(), MainDialog);
        OpenFieldWindow(Wide(path).c_str(), MainDialog);
        PumpMessages();
    }

    void TearDown() override
    {
        // Puts the system's page back for the next test in this process. The command goes to
        // MainDialog, so this comes before the base class's TearDown.
        Choose(SystemPage());
        CloseFieldWindows();
        ViewerTest::TearDown();
    }

    ReplayFixture fixture;
    std::string path;
    std::string other;
};

TEST_F(ReplayTexts, EveryWindowShowsTheSystemsCodePageByDefault)
{
    OpenOtherWindows();
    ExpectWindowsShow(SystemPage());
    ExpectCopyHolds(SystemPage());
}

TEST_F(ReplayTexts, EveryWindowFollowsTheCodePagePicked)
{
    OpenOtherWindows();
    // The windows stay open through all five picks, so each pick has to change texts that are
    // already on show.
    for (int number : {1251, 1252, 1253, 866, 874}) {
        const CodePage& page = *FindCodePage(number);
        Choose(page);
        ASSERT_TRUE(WaitForListScan());
        ExpectWindowsShow(page);
        ExpectCopyHolds(page);
    }
}

TEST_F(ReplayTexts, TheListsTheCompareWindowsAndTheInspectorsCopyKeepTheFilesBytes)
{
    OpenOtherWindows();
    Choose(*FindCodePage(1251));
    ASSERT_TRUE(WaitForListScan());
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u);
    EmptyTheClipboard();
    SendMessageW(windows[0], WM_COMMAND, IDM_COPY, 0);
    // The Cyrillic letters are written out here instead of taken from Decoded, so this check does
    // not lean on the decoder.
    EXPECT_NE(ClipboardUnicode().find(L"Driver\t\u0418\u0432\u0430\u043D\u043E\u0432\tM.Keller"),
              std::wstring::npos);
    EXPECT_NE(ClipboardAnsi().find(std::string("Driver\t") + DriverBytes + "\tM.Keller"), std::string::npos);

    for (int row = 0; row < ListRowCount(); row++)
        SelectListRow(row);
    // Index -1 applies the state to all items, so both rows are selected at once whatever
    // selection the loop left.
    ListView_SetItemState(ListRowsControl(), -1, LVIS_SELECTED, LVIS_SELECTED);
    EmptyTheClipboard();
    SendMessageW(ListWindow, WM_COMMAND, IDM_COPY, 0);
    EXPECT_NE(ClipboardUnicode().find(L"\t\u0418\u0432\u0430\u043D\u043E\u0432\t"), std::wstring::npos);
    EXPECT_NE(ClipboardAnsi().find(std::string("\t") + DriverBytes + "\t"), std::string::npos);
    // The inspector's rows: the driver's Value and Shown as cells.
    std::vector<HWND> inspectors;
    EnumThreadWindows(GetCurrentThreadId(), CollectFieldWindow, reinterpret_cast<LPARAM>(&inspectors));
    ASSERT_EQ(inspectors.size(), 1u);
    EmptyTheClipboard();
    SetFocus(GetDlgItem(inspectors[0], IDC_FIELDS_LIST));
    SendMessageW(inspectors[0], WM_COMMAND, IDM_COPY, 0);
    const std::wstring ivanov = L"\u0418\u0432\u0430\u043D\u043E\u0432";
    EXPECT_NE(ClipboardUnicode().find(L"\t" + ivanov + L"\t" + ivanov + L"\r\n"), std::wstring::npos);
    EXPECT_NE(ClipboardAnsi().find(std::string("\t") + DriverBytes + "\t" + DriverBytes + "\r\n"),
              std::string::npos);
}

TEST_F(ReplayTexts, TheDumpDecodesWithTheSystemsCodePageByDefault)
{
    for (const char* form : {"", "--json", "--csv"}) {
        std::vector<std::string> args;
        if (*form)
            args.push_back(form);
        args.push_back(path);
        DumpResult r = RunDumpInProcess(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(Utf8(DriverBytes, SystemPage())), std::string::npos) << form;
        EXPECT_NE(r.out.find(Utf8(fixture.records[5].name, SystemPage())), std::string::npos) << form;
        // 0xC3 0xB4 is the o with circumflex in UTF-8. The t after it is no hex digit and so ends
        // the escape.
        EXPECT_NE(r.out.find("C\xC3\xB4te d'Azur"), std::string::npos) << form;
    }
    // An explicit --encoding takes the place of the system's page, so the same driver bytes come
    // out as 866 reads them.
    DumpResult r = RunDumpInProcess({"--encoding", "866", path});
    EXPECT_NE(r.out.find(Utf8(DriverBytes, *FindCodePage(866))), std::string::npos);
}

}  // namespace
