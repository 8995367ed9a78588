// Every character drawn: the main window's texts and the lists' cells in
// Greek, Cyrillic and Western letters (this binary runs in a Windows-1252
// and in a Windows-1251 locale), each control's font read back (WM_GETFONT)
// and asked on the control's own DC for a glyph of every character it
// shows. Where the dialog's font draws them all (Western texts under
// Windows-1252) every control keeps the dialog's font.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_rows.h"
#include "list_support.h"
#include "replay_text.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

// The characters of text that control's font, as the control draws with
// it, has no glyph for.
std::wstring Undrawn(HWND control, const std::wstring& text)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ before = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    std::vector<WORD> glyphs(text.size() + 1);
    DWORD done = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                  GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    if (done == GDI_ERROR)
        return L"<no glyph indices>";
    std::wstring undrawn;
    for (size_t k = 0; k < text.size(); k++)
        if (glyphs[k] == 0xFFFF)
            undrawn += text[k];
    return undrawn;
}

std::wstring FaceOf(HWND control)
{
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfFaceName;
}

int HeightOf(HFONT handle)
{
    LOGFONTW font = {};
    GetObjectW(handle, sizeof font, &font);
    return font.lfHeight;
}

// Picks a code page of replay texts as View > Replay texts does.
void ChoosePage(int number)
{
    for (int k = 0; k < CodePageCount(); k++)
        if (CodePageAt(k).number == number)
            SendMessageW(MainDialog, WM_COMMAND, IDM_REPLAYTEXTS_FIRST + k, 0);
    PumpMessages();
}

struct GlyphCase {
    const char* script;
    int page;           // the replay texts' code page picked
    const char* name;   // driver and record names, in page's bytes (8 at most: the driver's width)
    const char* car;
};

const GlyphCase GlyphTable[] = {
    {"Greek", 1253, "\xC1\xE8\xDE\xED\xE1\xF2", "\xD6\xE9\xE1\xF4 \xD0\xE1\xED\xE4\xE1"},
    {"Cyrillic", 1251, "\xC8\xE2\xE0\xED\xEE\xE2", "\xC2\xC0\xC7 \xCB\xE0\xE4\xE0"},
    // The Cyrillic bytes read as Western: "\u00C8\u00E2\u00E0\u00ED\u00EE\u00E2".
    {"Western", 1252, "\xC8\xE2\xE0\xED\xEE\xE2", "Citro\xEBn Bj\xF6rn"},
};

// On Côte d'Azur, the names in every record.
ReplayFixture ScriptFixture(const GlyphCase& c)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "coastal";
    f.driver = c.name;
    f.car = c.car;
    for (int k = 0; k < 8; k++) {
        f.records[k].name = c.name;
        f.records[k].car = c.car;
    }
    return f;
}

const int MainTextTable[] = {IDC_TRACK, IDC_DRIVER, IDC_CAR, IDC_DIRECTION, IDC_LAPS};

class GlyphTest : public ViewerTest {
protected:
    void TearDown() override
    {
        ChoosePage(static_cast<int>(GetACP()));
        ViewerTest::TearDown();
    }

    // Every cell and title of a report list drawn by its font.
    void ExpectListDrawn(HWND list, const char* which)
    {
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        ASSERT_GT(rows, 0) << which;
        for (int row = 0; row < rows; row++)
            for (int column = 0; column < columns; column++) {
                std::wstring cell = ListViewCell(list, row, column);
                EXPECT_EQ(Undrawn(list, cell), L"") << which << " row " << row << " column " << column << ": "
                                                    << cell.size() << " characters in " << FaceOf(list).c_str();
            }
    }
};

TEST_F(GlyphTest, MainWindowDrawsEveryCharacterOfItsTexts)
{
    for (const GlyphCase& c : GlyphTable) {
        SCOPED_TRACE(c.script);
        std::string path = Write(std::string(c.script) + ".rpl", ScriptFixture(c));
        if (!MainDialog)
            StartViewer();
        ChoosePage(c.page);
        ASSERT_EQ(LoadReplay(path.c_str()), 0);
        std::wstring driver = WideWindowText(GetDlgItem(MainDialog, IDC_DRIVER));
        std::wstring shown;
        AppendDecodedUtf16(shown, c.name, *FindCodePage(c.page));
        ASSERT_EQ(driver, shown);
        ASSERT_EQ(WideWindowText(GetDlgItem(MainDialog, IDC_TRACK)), L"C\u00F4te d'Azur");
        HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(MainDialog, WM_GETFONT, 0, 0));
        for (int id : MainTextTable) {
            HWND control = GetDlgItem(MainDialog, id);
            std::wstring text = WideWindowText(control);
            EXPECT_EQ(Undrawn(control, text), L"") << "control " << id << " in " << FaceOf(control).c_str();
            // Of the same size as the dialog's own.
            EXPECT_EQ(HeightOf(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))), HeightOf(dialogFont))
                << "control " << id;
        }
        ExpectListDrawn(RecordList, "records");
    }
}

TEST_F(GlyphTest, WesternTextsUnderWindows1252KeepTheDialogsFont)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "a Windows-1252 locale's case";
    // A Greek replay first: its texts take another face; the Western
    // replay after it gives every control the dialog's font back.
    StartViewer();
    ChoosePage(1253);
    ASSERT_EQ(LoadReplay(Write("greek.rpl", ScriptFixture(GlyphTable[0])).c_str()), 0);
    ChoosePage(1252);
    ASSERT_EQ(LoadReplay(Write("western.rpl", ScriptFixture(GlyphTable[2])).c_str()), 0);
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(MainDialog, WM_GETFONT, 0, 0));
    for (HWND child = GetWindow(MainDialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        EXPECT_TRUE(!font || font == dialogFont) << "control " << GetDlgCtrlID(child) << " in " << FaceOf(child).c_str();
    }
}

TEST_F(GlyphTest, ListsDrawEveryCharacterOfTheirCells)
{
    for (const GlyphCase& c : GlyphTable) {
        SCOPED_TRACE(c.script);
        TempDir folder;
        std::string a = folder.File("a.rpl");
        std::string b = folder.File("b.rpl");
        ASSERT_TRUE(WriteReplayFile(a, ScriptFixture(c)));
        ASSERT_TRUE(WriteReplayFile(b, BelievableFixture()));
        std::string other = dir.File(std::string(c.script) + " other.rpl");
        ASSERT_TRUE(WriteReplayFile(other, BelievableFixture()));
        StartViewer();
        // Open when View > Replay texts picks the code page...
        ASSERT_TRUE(OpenListWindow(Wide(folder.path()).c_str()));
        ASSERT_TRUE(WaitForListScan());
        HWND before = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str(), MainDialog);
        ASSERT_TRUE(before);
        ChoosePage(c.page);
        ASSERT_TRUE(WaitForListScan());
        ExpectListDrawn(ListRowsControl(), "list");
        ExpectListDrawn(GetDlgItem(before, IDC_COMPARE_LIST), "compare open before");
        // ... and opened after.
        HWND after = OpenCompareWindow(Wide(a).c_str(), Wide(other).c_str(), MainDialog);
        ASSERT_TRUE(after);
        ASSERT_NE(after, before);
        ExpectListDrawn(GetDlgItem(after, IDC_COMPARE_LIST), "compare opened after");
        ChoosePage(static_cast<int>(GetACP()));
        CloseViewer();
    }
}

}  // namespace
