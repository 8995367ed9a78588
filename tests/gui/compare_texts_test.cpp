// The compare window shows its texts whole and where they belong, in the
// test process: A and B of a number on the right of their cells (read
// back from the list's own drawing), the rows that differ in a real bold
// face at any DPI, the window opened beside the one that opened it, and
// Compare with...'s dialog in the folder of the replay shown, with a
// caption that says what it is for.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_support.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"

namespace {

HWND CompareList(HWND window)
{
    return GetDlgItem(window, IDC_COMPARE_LIST);
}

std::wstring CompareCell(HWND window, int row, int column)
{
    return ListViewCell(CompareList(window), row, column);
}

int RowOfField(HWND window, const wchar_t* field)
{
    int count = static_cast<int>(SendMessageW(CompareList(window), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++)
        if (CompareCell(window, row, 1) == field)
            return row;
    return -1;
}

class CompareTextsTest : public ViewerTest {
protected:
    void TearDown() override
    {
        CloseCompareWindows();
        ViewerTest::TearDown();
    }

    void StartWithPair()
    {
        a = Write("a.rpl", BelievableFixture());
        ReplayFixture moved = BelievableFixture();
        moved.brakeBalance = 62;
        moved.gears[3] = 9830;
        b = Write("b.rpl", moved);
        StartViewer(a.c_str());
    }

    std::string a, b;
};

enum { AColumn = 2, BColumn = 3, ChangeColumn = 4 };

TEST_F(CompareTextsTest, NumbersStandOnTheRightOfTheirCellsAndTextsOnTheLeft)
{
    StartWithPair();
    HWND window = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    ASSERT_TRUE(window);
    HWND list = CompareList(window);
    const struct {
        const wchar_t* field;
        bool number;
    } cases[] = {
        {L"Track", false}, {L"Driver", false}, {L"Laps", true}, {L"Gear 4", true}, {L"Brake Balance", true},
    };
    Picture picture = DrawnList(list);
    for (const auto& c : cases) {
        int row = RowOfField(window, c.field);
        ASSERT_GE(row, 0) << "no row";
        for (int column : {AColumn, BColumn}) {
            RECT cell = {};
            cell.top = column;
            cell.left = LVIR_BOUNDS;
            ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)));
            int left = 0, right = 0;
            ASSERT_TRUE(InkBounds(picture, cell, left, right)) << "row " << row << " column " << column << ": blank";
            int width = cell.right - cell.left;
            if (c.number) {
                EXPECT_GT(right, cell.right - width / 4) << "row " << row << " column " << column << ": not on the right";
                EXPECT_GT(left, cell.left + width / 3) << "row " << row << " column " << column;
            } else {
                EXPECT_LT(left, cell.left + width / 4) << "row " << row << " column " << column << ": not on the left";
            }
        }
    }
    // The column of changes, all numbers, is right-aligned as a column.
    LVCOLUMNW lvc = {};
    lvc.mask = LVCF_FMT;
    SendMessageW(list, LVM_GETCOLUMNW, ChangeColumn, reinterpret_cast<LPARAM>(&lvc));
    EXPECT_EQ(lvc.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
}

// The font the window selects for a row, as the list asks for it.
HFONT FontForRow(HWND window, int row, HDC dc)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(CompareList(window), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(CompareList(window), WM_GETFONT, 0, 0)));
    NMLVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = CompareList(window);
    draw.nmcd.hdr.idFrom = IDC_COMPARE_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = dc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.nmcd.lItemlParam = item.lParam;
    SendMessageW(window, WM_NOTIFY, IDC_COMPARE_LIST, reinterpret_cast<LPARAM>(&draw));
    return static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
}

// How much ink a text takes in font: the sum of how dark each pixel of it
// is, drawn black on white.
int InkOf(HFONT font, const wchar_t* text)
{
    const int Width = 400, Height = 60;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ bitmapBefore = SelectObject(dc, bitmap);
    HGDIOBJ fontBefore = SelectObject(dc, font);
    RECT all = {0, 0, Width, Height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 2, 2, text, static_cast<int>(wcslen(text)));
    GdiFlush();
    int ink = 0;
    for (int k = 0; k < Width * Height; k++)
        ink += 255 - static_cast<int>(static_cast<const DWORD*>(bits)[k] & 0xFF);
    SelectObject(dc, fontBefore);
    SelectObject(dc, bitmapBefore);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// Run with TARVIK_DPI=144 as well: the face the rows are drawn in must have
// a bold form there too.
TEST_F(CompareTextsTest, TheRowsThatDifferAreDrawnInARealBoldFace)
{
    StartWithPair();
    HWND window = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str());
    ASSERT_TRUE(window);
    HDC dc = GetDC(CompareList(window));
    HFONT plain = FontForRow(window, RowOfField(window, L"Track"), dc);
    int plainInk = InkOf(plain, L"Brake Balance 32");
    HFONT bold = FontForRow(window, RowOfField(window, L"Brake Balance"), dc);
    int boldInk = InkOf(bold, L"Brake Balance 32");
    ReleaseDC(CompareList(window), dc);
    // Wine's Tahoma Bold draws its glyphs as the regular ones from 13
    // pixels up: a bold font by name that shows nothing bold.
    EXPECT_GT(boldInk, plainInk + plainInk / 5) << "the bold rows draw no heavier than the others";
}

TEST_F(CompareTextsTest, ACompareWindowOpensBesideTheWindowThatOpenedIt)
{
    StartWithPair();
    ASSERT_TRUE(OpenListWindow(Wide(dir.path()).c_str()));
    ASSERT_TRUE(WaitForListScan());
    const struct {
        HWND owner;
        int x, y;
    } cases[] = {{MainDialog, 300, 40}, {ListWindow, 120, 90}};
    for (const auto& c : cases) {
        CloseCompareWindows();
        SetWindowPos(c.owner, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        HWND window = OpenCompareWindow(Wide(a).c_str(), Wide(b).c_str(), c.owner);
        ASSERT_TRUE(window);
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_GT(rect.left, c.x) << "owner at " << c.x << "," << c.y;
        EXPECT_LT(rect.left, c.x + 80);
        EXPECT_GT(rect.top, c.y);
        EXPECT_LT(rect.top, c.y + 80);
    }
}

TEST_F(CompareTextsTest, ACutCellShowsItsWholeTextInATooltip)
{
    ReplayFixture long1 = BelievableFixture();
    long1.records[0].name = "Alexandra Montgomery-Smith";
    std::string first = Write("long1.rpl", long1);
    ReplayFixture long2 = long1;
    long2.records[0].name = "Bartholomew Featherstonehaugh";
    std::string second = Write("long2.rpl", long2);
    StartViewer(first.c_str());
    HWND window = OpenCompareWindow(Wide(first).c_str(), Wide(second).c_str());
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    HWND list = CompareList(window);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, BColumn, 60);
    int row = RowOfField(window, L"Record 1 Name");
    ASSERT_GE(row, 0);
    EXPECT_EQ(TooltipOverCell(list, row, BColumn), L"Bartholomew Featherstonehaugh");
    EXPECT_EQ(TooltipOverCell(list, RowOfField(window, L"Laps"), BColumn), L"");
}

// Puts name (no folder) into the file-open dialog and presses Open.
std::function<void(HWND)> ChooseName(const std::string& name)
{
    return [name](HWND dialog) {
        SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PressButton(dialog, IDOK);
    };
}

TEST_F(CompareTextsTest, CompareWithAsksInTheFolderOfTheReplayShownAndSaysWhatFor)
{
    StartWithPair();
    // The program's current folder is elsewhere: only a dialog that opens
    // in the replay's folder finds the bare name there.
    char before[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, before);
    char system[MAX_PATH] = "";
    GetWindowsDirectoryA(system, MAX_PATH);
    SetCurrentDirectoryA(system);
    DialogDriver driver(ChooseName("b.rpl"));
    SendMessageW(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_COMPARE, 0), 0);
    driver.Finish();
    SetCurrentDirectoryA(before);
    ASSERT_TRUE(driver.found) << "no file-open dialog showed";
    EXPECT_EQ(driver.caption, "Choose the replay to compare with a.rpl");
    std::vector<HWND> windows = CompareWindows();
    ASSERT_EQ(windows.size(), 1u) << "b.rpl was not found in a.rpl's folder";
    EXPECT_EQ(WideWindowText(windows[0]), L"a.rpl \x2194 b.rpl \x2014 Tarvik");

    // Load file keeps its own caption.
    DialogDriver load([](HWND dialog) { PressButton(dialog, IDCANCEL); });
    SendMessageW(MainDialog, WM_COMMAND, MAKEWPARAM(IDM_LOADFILE, 0), 0);
    load.Finish();
    ASSERT_TRUE(load.found);
    EXPECT_NE(load.caption, "Choose the replay to compare with a.rpl");
}

}  // namespace
