// The list window shows its texts whole, in the test process: columns
// fitted to their texts and titles with the sort arrow, the widths a user
// gave kept across F5 and sorting, numbers on the right, a tooltip with
// the whole text of a cut cell (here and in the main window's record
// list), the filter without regard to case in any script, a font with the
// glyphs of other scripts, and the list's selection following Page Down.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stddef.h>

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

// Texts as long as their fields take, each of a case of its own.
struct LongCase {
    const char* name;
    const char* trackId;
    int mirrored;
    int backward;
    const char* driver;
    const char* car;
};

const LongCase LongTable[] = {
    {"monte1.rpl", "monaco1", 0, 0, "Ann", "Lancia"},
    {"monte5.rpl", "monaco5", 1, 0, "WWWWWWWW", "Peugeot 205 T16"},
    {"monte3.rpl", "monaco3", 1, 1, "Mika", "MMMMMMMMMMMMMMM"},
    {"alps.rpl", "alps", 0, 1, "Eve", "Audi"},
};

ReplayFixture LongFixture(const LongCase& c)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = c.trackId;
    f.mirrored = c.mirrored;
    f.backward = c.backward;
    f.driver = c.driver;
    f.car = c.car;
    return f;
}

// Neither the game's gears nor its track, at full size.
ReplayFixture NotTheGamesFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "prototype";
    f.gears[0] = 12345;
    return f;
}

HWND ListHeaderControl()
{
    return reinterpret_cast<HWND>(SendMessageW(ListRowsControl(), LVM_GETHEADER, 0, 0));
}

int ListColumnWidth(int column)
{
    return static_cast<int>(SendMessageW(ListRowsControl(), LVM_GETCOLUMNWIDTH, column, 0));
}

int ListColumnFormat(int column)
{
    LVCOLUMNW lvc = {};
    lvc.mask = LVCF_FMT;
    SendMessageW(ListRowsControl(), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&lvc));
    return lvc.fmt & LVCFMT_JUSTIFYMASK;
}

// The width of text in window's font, as the window draws it.
int WidthIn(HWND window, const std::wstring& text)
{
    HDC dc = GetDC(window);
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    return size.cx;
}

// What the header needs to draw a title whole with the sort arrow beside
// it: the comctl32 header lays out the title with a margin of three edges
// on either side, and the arrow at 4/13 of its height, twice, with margins
// of its own.
int TitleWithArrowWidth(int column)
{
    HWND header = ListHeaderControl();
    RECT rect;
    GetWindowRect(header, &rect);
    int margin = 3 * GetSystemMetrics(SM_CXEDGE);
    int arrow = 2 * MulDiv(rect.bottom - rect.top, 4, 13) - 1 + 2 * margin;
    return WidthIn(header, ListColumnTitle(column)) + 2 * margin + arrow;
}

// The cell's text does not fit inside the column with the list's margins.
bool CellIsCut(int row, int column)
{
    return WidthIn(ListRowsControl(), ListCell(row, column)) + CellTextPadding(ListRowsControl()) >
           ListColumnWidth(column);
}

class ListTextsTest : public ViewerTest {
protected:
    std::string WriteLongFolder()
    {
        std::string folder = dir.File("long");
        CreateDirectoryA(folder.c_str(), nullptr);
        for (const LongCase& c : LongTable)
            EXPECT_TRUE(WriteReplayFile(folder + "\\" + c.name, LongFixture(c)));
        EXPECT_TRUE(WriteReplayFile(folder + "\\cut.rpl", BelievableFixture(), 1204));
        EXPECT_TRUE(WriteReplayFile(folder + "\\odd.rpl", NotTheGamesFixture()));
        return folder;
    }

    void OpenList(const std::string& folder)
    {
        if (!MainDialog)
            StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(folder).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
    }

    // Every column holds its longest text and its title with the arrow.
    void ExpectEveryTextWhole(const char* when)
    {
        for (int column = 0; column < ListColumnCount; column++) {
            EXPECT_GE(ListColumnWidth(column), TitleWithArrowWidth(column)) << when << ": title of column " << column;
            for (int row = 0; row < ListRowCount(); row++)
                EXPECT_FALSE(CellIsCut(row, column))
                    << when << ": row " << row << " column " << column << " [" << ListCell(row, column).size() << "]";
        }
    }
};

TEST_F(ListTextsTest, ColumnsFitTheirLongestTextAndTitleWithTheArrow)
{
    OpenList(WriteLongFolder());
    ASSERT_EQ(ListRowCount(), 6);
    // The texts that the default widths cut: each is in the list whole.
    std::vector<std::wstring> tracks = ListColumn(TrackColumn);
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), L"Monte Carlo Circuit 5"), tracks.end());
    std::vector<std::wstring> notes = ListColumn(NoteColumn);
    EXPECT_NE(std::find(notes.begin(), notes.end(), L"not a replay: too short (1,204 bytes)"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), L"not a replay: neither the game's gear steps nor a known track"),
              notes.end());
    ExpectEveryTextWhole("after the scan");
    // The arrow on any column leaves its title whole.
    for (int column : {LapsColumn, FileColumn, DirectionColumn}) {
        ClickListHeader(column);
        EXPECT_GE(ListColumnWidth(column), TitleWithArrowWidth(column)) << "column " << column;
    }
    EXPECT_EQ(ListStatus(), L"4 replays, 2 other files");
}

TEST_F(ListTextsTest, AColumnTheUserResizedKeepsItsWidthAcrossF5AndSorting)
{
    OpenList(WriteLongFolder());
    int driver = ListColumnWidth(DriverColumn);
    // As a drag of the divider leaves it.
    HDITEMW item = {};
    item.mask = HDI_WIDTH;
    item.cxy = 33;
    SendMessageW(ListHeaderControl(), HDM_SETITEMW, CarColumn, reinterpret_cast<LPARAM>(&item));
    PumpMessages();
    ASSERT_EQ(ListColumnWidth(CarColumn), 33);
    PressKey(ListRowsControl(), VK_F5);
    ASSERT_TRUE(WaitForListScan());
    EXPECT_EQ(ListColumnWidth(CarColumn), 33) << "after F5";
    ClickListHeader(CarColumn);
    ClickListHeader(DriverColumn);
    EXPECT_EQ(ListColumnWidth(CarColumn), 33) << "after sorting";
    // The others still fit their texts.
    EXPECT_EQ(ListColumnWidth(DriverColumn), driver);
    EXPECT_FALSE(CellIsCut(0, TrackColumn));
}

TEST_F(ListTextsTest, NumbersAreRightAlignedAndTextsLeft)
{
    OpenList(WriteLongFolder());
    for (int column = 0; column < ListColumnCount; column++) {
        bool number = column == LapsColumn || column == BestTimeColumn;
        EXPECT_EQ(ListColumnFormat(column), number ? LVCFMT_RIGHT : LVCFMT_LEFT) << "column " << column;
    }
}

TEST_F(ListTextsTest, ACutCellShowsItsWholeTextInATooltipAndAWholeOneNone)
{
    OpenList(WriteLongFolder());
    SetForegroundWindow(ListWindow);
    // The car column made narrower than its texts, as a user would.
    SendMessageW(ListRowsControl(), LVM_SETCOLUMNWIDTH, CarColumn, 40);
    int row = -1;
    for (int k = 0; k < ListRowCount(); k++)
        if (ListCell(k, CarColumn) == L"Peugeot 205 T16")
            row = k;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(CellIsCut(row, CarColumn));
    // The mouse rests only on what the list shows: the cell scrolled into
    // view (a wider face, one that draws the Cyrillic code page whole,
    // puts it past the list's right edge).
    RECT cell = {};
    cell.top = CarColumn;
    cell.left = LVIR_BOUNDS;
    SendMessageW(ListRowsControl(), LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    RECT client;
    GetClientRect(ListRowsControl(), &client);
    if (cell.right > client.right)
        SendMessageW(ListRowsControl(), LVM_SCROLL, cell.right - client.right, 0);
    PumpMessages();
    EXPECT_EQ(TooltipOverCell(ListRowsControl(), row, CarColumn), L"Peugeot 205 T16");
    // A cell that holds its text whole has no tooltip.
    ASSERT_FALSE(CellIsCut(row, LapsColumn));
    EXPECT_EQ(TooltipOverCell(ListRowsControl(), row, LapsColumn), L"");
}

TEST_F(ListTextsTest, TheRecordListKeepsItsWidthsAndShowsACutCellInATooltip)
{
    ReplayFixture f = BelievableFixture();
    f.records[2].name = "Alexandra Montgomery-Smith";
    f.records[2].car = "Peugeot 205 Turbo 16 Evolution 2";
    std::string path = Write("records.rpl", f);
    StartViewer(path.c_str());
    SetForegroundWindow(MainDialog);
    // Four columns, a quarter of the list's width each (the last 4 narrower).
    RECT rect;
    GetWindowRect(RecordList, &rect);
    int quarter = (rect.right - rect.left) / 4;
    for (int column = 0; column < 4; column++)
        EXPECT_EQ(ColumnWidth(column), column == 3 ? quarter - 4 : quarter) << column;
    EXPECT_EQ(TooltipOverCell(RecordList, 2, 2), L"Peugeot 205 Turbo 16 Evolution 2");
    EXPECT_EQ(TooltipOverCell(RecordList, 2, 0), L"");
}

// Names in several scripts and letter cases; the filter finds each in the
// other case.
TEST_F(ListTextsTest, TheFilterIgnoresLetterCaseInAnyScript)
{
    const struct {
        const wchar_t* name;
        const wchar_t* filter;
    } cases[] = {
        {L"\x0418\x0432\x0430\x043D\x043E\x0432.rpl", L"\x0438\x0432\x0430\x043D\x043E\x0432"},  // Иванов, иванов
        {L"\x00E9ric.rpl", L"\x00C9RIC"},                                                        // éric, ÉRIC
        {L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1.rpl", L"\x0395\x039B\x039B\x0386\x0394\x0391"},  // Ελλάδα, ΕΛΛΆΔΑ
        {L"STRASSE.rpl", L"strasse"},
        {L"\x03BF\x03B4\x03BF\x03C2.rpl", L"\x039F\x0394\x039F\x03A3"},                   // οδος, ΟΔΟΣ (final sigma)
        {L"istanbul.rpl", L"ISTANBUL"},
    };
    std::wstring folder = Wide(dir.path()) + L"\\names";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (const auto& c : cases)
        ASSERT_TRUE(WriteWideReplay(folder + L"\\" + c.name, BelievableFixture()));
    StartViewer();
    ASSERT_TRUE(OpenListWindow(folder.c_str()));
    ASSERT_TRUE(WaitForListScan());
    for (const auto& c : cases) {
        TypeFilter(c.filter);
        std::vector<std::wstring> files = ListColumn(FileColumn);
        EXPECT_EQ(files, std::vector<std::wstring>(1, c.name)) << "filter of " << wcslen(c.filter) << " units";
    }
}

// Typed into the filter box as the keyboard sends characters: each one
// posted to the box and taken through the program's loop.
std::wstring TypedIntoFilter(const std::wstring& text)
{
    HWND filter = GetDlgItem(ListWindow, IDC_LIST_FILTER);
    SetWindowTextW(filter, L"");
    SetFocus(filter);
    for (wchar_t c : text)
        PostMessageW(filter, WM_CHAR, c, 1);
    PumpMessages();
    return WideWindowText(filter);
}

TEST_F(ListTextsTest, LettersOfAnyScriptTypedIntoTheFilterArriveAsTyped)
{
    const std::wstring typed[] = {
        L"\x0438\x0432\x0430\x043D\x043E\x0432",  // иванов: not in Windows-1252
        L"\x00C9RIC",                                // ÉRIC: not in Windows-1251
        L"\x03B5\x03BB\x03BB\x03AC\x03B4\x03B1",  // ελλάδα: in neither
    };
    OpenList(WriteLongFolder());
    for (const std::wstring& text : typed)
        EXPECT_EQ(TypedIntoFilter(text), text) << text.size() << " units";
}

// Whether font has a glyph for every character of text.
bool HasGlyphs(HFONT font, const wchar_t* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(dc, font);
    std::vector<WORD> glyphs(wcslen(text));
    DWORD got = GetGlyphIndicesW(dc, text, static_cast<int>(glyphs.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, before);
    DeleteDC(dc);
    if (got == GDI_ERROR)
        return false;
    for (WORD glyph : glyphs)
        if (glyph == 0xFFFF)
            return false;
    return true;
}

HFONT CaptionFont()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof metrics.lfMessageFont;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfCaptionFont);
}

TEST_F(ListTextsTest, TheListAndCompareWindowsDrawOtherScriptsWhereTheCaptionsDo)
{
    const wchar_t* scripts[] = {L"\x0418\x0432\x0430\x043D\x043E\x0432", L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1",
                                L"C\x00F4te d'Azur"};
    std::string a = Write("a.rpl", BelievableFixture());
    std::string b = Write("b.rpl", BelievableFixture());
    StartViewer(a.c_str());
    ASSERT_TRUE(OpenListWindow(Wide(dir.path()).c_str()));
    ASSERT_TRUE(WaitForListScan());
    HWND compare = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    ASSERT_TRUE(compare);
    HFONT caption = CaptionFont();
    HFONT listFont = reinterpret_cast<HFONT>(SendMessageW(ListRowsControl(), WM_GETFONT, 0, 0));
    HFONT compareFont =
        reinterpret_cast<HFONT>(SendDlgItemMessageW(compare, IDC_COMPARE_LIST, WM_GETFONT, 0, 0));
    for (const wchar_t* text : scripts) {
        if (!HasGlyphs(caption, text))
            continue;  // this system has no font for it
        EXPECT_TRUE(HasGlyphs(listFont, text)) << "the list, " << wcslen(text) << " units";
        EXPECT_TRUE(HasGlyphs(compareFont, text)) << "the compare window, " << wcslen(text) << " units";
    }
    DeleteObject(caption);
    CloseCompareWindows();
}

TEST_F(ListTextsTest, PageDownAndUpMoveTheListsSelection)
{
    OpenList(WriteLongFolder());
    // alps, cut, monte1, monte3, monte5, odd
    ASSERT_EQ(ListCell(2, FileColumn), L"monte1.rpl");
    SelectListRow(2);
    PressKey(ListRowsControl(), VK_RETURN);
    ASSERT_EQ(WindowText(MainDialog), "Tarvik : [monte1.rpl]");
    const struct {
        UINT key;
        int row;
    } steps[] = {{VK_NEXT, 3}, {VK_NEXT, 4}, {VK_PRIOR, 3}, {VK_PRIOR, 2}, {VK_PRIOR, 1}};
    for (const auto& s : steps) {
        PressKey(RecordList, s.key);
        EXPECT_EQ(ListSelectedRow(), s.row);
        EXPECT_EQ(SendMessageW(ListRowsControl(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
        EXPECT_EQ(Wide(WindowText(MainDialog)), L"Tarvik : [" + ListCell(s.row, FileColumn) + L"]");
    }
}

}  // namespace
