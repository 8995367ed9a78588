// A league's boards in the viewer, in the test process: the list's folder's
// tarvik-aliases.txt read, followed as it changes and never written; the
// board's names, each driver's best, tooltips and status line as it gives
// them; Copy's HTML table (CF_HTML) read back from the clipboard beside
// the text, for the board and the list; names made of markup.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "gui_support.h"
#include "list_support.h"
#include "record_time.h"
#include "resource.h"
#include "viewer.h"
#include "viewer_test.h"
#include "wide_text.h"

namespace {

HWND BoardList()
{
    return GetDlgItem(BoardWindow, IDC_BOARD_ROWS);
}

// The board's rows, Place|Name|Car each.
std::vector<std::wstring> Rows()
{
    std::vector<std::wstring> rows;
    int count = static_cast<int>(SendMessageW(BoardList(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++)
        rows.push_back(ListViewCell(BoardList(), row, 0) + L"|" + ListViewCell(BoardList(), row, 1) + L"|" +
                       ListViewCell(BoardList(), row, 2));
    return rows;
}

std::wstring Status()
{
    wchar_t text[512] = L"";
    GetDlgItemTextW(BoardWindow, IDC_BOARD_STATUS, text, 512);
    return text;
}

void EachDriversBest(bool on)
{
    CheckDlgButton(BoardWindow, IDC_BOARD_EACHDRIVER, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(BoardWindow, WM_COMMAND, MAKEWPARAM(IDC_BOARD_EACHDRIVER, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(BoardWindow, IDC_BOARD_EACHDRIVER)));
}

size_t Offset(const std::string& form, const char* field)
{
    size_t at = form.find(field);
    return at == std::string::npos ? 0 : std::stoul(form.substr(at + strlen(field), 10));
}

// Character references back into characters, in one pass.
std::string Unescaped(const std::string& text)
{
    const std::pair<const char*, char> references[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
    std::string out;
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& r : references) {
            if (text.compare(at, strlen(r.first), r.first) == 0) {
                out += r.second;
                at += strlen(r.first);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

// The fragment that CF_HTML's offsets frame, its table's rows read back as
// tab-separated lines (each cell unescaped) ending in CRLF, as the text
// form has them; checks the header's offsets on the way.
std::wstring HtmlRowsAsText(const std::string& form)
{
    size_t startHtml = Offset(form, "StartHTML:");
    size_t endHtml = Offset(form, "EndHTML:");
    size_t start = Offset(form, "StartFragment:");
    size_t end = Offset(form, "EndFragment:");
    EXPECT_EQ(form.compare(0, 12, "Version:0.9\r"), 0);
    EXPECT_EQ(endHtml, form.size());
    EXPECT_EQ(form.compare(startHtml, 6, "<html>"), 0);
    EXPECT_LT(start, end);
    EXPECT_LE(end, form.size());
    std::string fragment = form.substr(start, end - start);
    EXPECT_EQ(fragment.compare(0, 7, "<table>"), 0) << fragment;
    EXPECT_EQ(fragment.find("<script"), std::string::npos);
    std::string text;
    size_t at = 0;
    for (;;) {
        size_t row = fragment.find("<tr>", at);
        if (row == std::string::npos)
            break;
        size_t rowEnd = fragment.find("</tr>", row);
        std::string line;
        for (size_t cell = fragment.find("<t", row + 4); cell < rowEnd; cell = fragment.find("<t", cell + 1)) {
            size_t open = cell + 4;  // after <th> or <td>
            size_t close = fragment.find("</t", open);
            line += (line.empty() && fragment.compare(cell - 4, 4, "<tr>") == 0 ? "" : "\t") +
                    Unescaped(fragment.substr(open, close - open));
            cell = close;
        }
        text += line + "\r\n";
        at = rowEnd;
    }
    return Utf8ToWide(text);
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char piece[4096];
    size_t got;
    while ((got = fread(piece, 1, sizeof piece, file)) > 0)
        bytes.append(piece, got);
    fclose(file);
    return true;
}

ReplayFixture WithRecords(std::vector<FixtureRecord> records)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "Forest";
    f.timeTableSelector = 0;
    for (int k = 0; k < 8; k++) {
        f.records[k] = k < static_cast<int>(records.size()) ? records[k] : FixtureRecord{"", "", 0, 0};
        f.records[k].secondTicks = f.records[k].firstTicks;
    }
    return f;
}

// A change of the folder is seen through its notifications, and at the
// latest by the watch's look at the folder every 30 seconds.
const DWORD WatchLimitMs = 35000;

class LeagueBoardTest : public ViewerTest {
protected:
    std::string Folder() { return dir.File("league"); }
    std::string In(const std::string& name) { return Folder() + "\\" + name; }

    void WriteIn(const std::string& name, const ReplayFixture& fixture)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteReplayFile(In(name), fixture));
    }

    void WriteAliases(const std::string& text)
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(In("tarvik-aliases.txt"), std::vector<unsigned char>(text.begin(), text.end())));
    }

    void OpenListAndBoard()
    {
        StartViewer();
        ASSERT_TRUE(OpenListWindow(Wide(Folder()).c_str()));
        ASSERT_TRUE(WaitForListScan()) << "the scan did not end";
        PressKey(ListRowsControl(), 'B', {VK_CONTROL});
        ASSERT_TRUE(BoardWindow) << "Ctrl+B opened no board";
        ASSERT_TRUE(RunUntil([] { return !Rows().empty(); }));
    }
};

TEST_F(LeagueBoardTest, TheAliasesMergeADriversSpellingsAndAreFollowedAsTheFileChanges)
{
    WriteIn("a.rpl", WithRecords({{"Anna L.", "Audi", 6000, 0}, {"Bo", "Bravo", 6100, 0}}));
    WriteIn("b.rpl", WithRecords({{"ANNA", "Lada", 5900, 0}, {"Anna Lindqvist", "Fiat", 6200, 0}}));
    const std::string aliases = "# league\nAnna L. = Anna Lindqvist\nANNA = Anna Lindqvist\n";
    WriteAliases(aliases);
    OpenListAndBoard();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1|Anna Lindqvist|Lada", L"2|Anna Lindqvist|Audi", L"3|Bo|Bravo",
                                                 L"4|Anna Lindqvist|Fiat"}));
    EXPECT_EQ(Status(), L"4 entries from 2 replays");
    EachDriversBest(true);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1|Anna Lindqvist|Lada", L"2|Bo|Bravo"}));
    // The merged name's tooltip names it as stored; the others have none.
    EXPECT_EQ(TooltipOverCell(BoardList(), 0, 1), L"Stored in the replay as: ANNA");
    EXPECT_EQ(TooltipOverCell(BoardList(), 1, 1), L"");

    // Copy: the names shown, in the text and in the HTML table alike.
    EmptyTheClipboard();
    SetForegroundWindow(BoardWindow);
    SetFocus(BoardList());
    PressKey(BoardList(), 'C', {VK_CONTROL});
    std::wstring text = ClipboardUnicode();
    EXPECT_NE(text.find(L"\r\n1\tAnna Lindqvist\tLada\t"), std::wstring::npos) << text;
    EXPECT_EQ(HtmlRowsAsText(ClipboardHtmlForm()), text);
    EXPECT_NE(ClipboardAnsi().find("\r\n1\tAnna Lindqvist\tLada\t"), std::string::npos);
    // The viewer only reads the file.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(In("tarvik-aliases.txt"), bytes));
    EXPECT_EQ(bytes, aliases);

    // A bad line: named in the status line, the other lines still apply.
    WriteAliases("ANNA = Anna Lindqvist\nAnna L.\n");
    EXPECT_TRUE(RunUntil([] { return Status() == L"3 entries from 2 replays; tarvik-aliases.txt line 2: no '='"; },
                         WatchLimitMs))
        << Status();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1|Anna Lindqvist|Lada", L"2|Anna L.|Audi", L"3|Bo|Bravo"}));
    // The file goes: the names as stored.
    ASSERT_TRUE(DeleteFileA(In("tarvik-aliases.txt").c_str()));
    EXPECT_TRUE(RunUntil([] { return Rows().size() == 4; }, WatchLimitMs)) << Status();
    EXPECT_EQ(Rows()[0], L"1|ANNA|Lada");
    EXPECT_EQ(Status(), L"4 entries from 2 replays");
}

TEST_F(LeagueBoardTest, NamesOfMarkupAndABinaryAliasesFileNeverBecomeMarkup)
{
    WriteIn("a.rpl", WithRecords({{"<script>alert(1)</script>", "<b>car</b>", 6000, 0},
                                  {"\"><img src=x onerror=alert(1)>", "'&amp;'", 6100, 0},
                                  {"x\x01y\x81z", "\x8D", 6200, 0}}));
    std::string binary;
    for (int k = 0; k < 4096; k++)
        binary += static_cast<char>((k * 131) & 0xFF);
    WriteAliases(binary);
    OpenListAndBoard();
    EXPECT_EQ(ListViewCell(BoardList(), 0, 1), L"<script>alert(1)</script>");
    EXPECT_EQ(ListViewCell(BoardList(), 1, 1), L"\"><img src=x onerror=alert(1)>");
    std::wstring status = Status();
    EXPECT_EQ(status.find(L"3 entries from 1 replay; tarvik-aliases.txt line 1: "), 0u) << status;
    EmptyTheClipboard();
    SetForegroundWindow(BoardWindow);
    SetFocus(BoardList());
    PressKey(BoardList(), 'C', {VK_CONTROL});
    std::string form = ClipboardHtmlForm();
    for (const char* absent : {"<script", "<img", "<b>", "\x01"})
        EXPECT_EQ(form.find(absent), std::string::npos) << absent;
    EXPECT_NE(form.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos) << form;
    EXPECT_NE(form.find("<td>&#39;&amp;amp;&#39;</td>"), std::string::npos) << form;
    // The control character is left out of the table, as from a page.
    std::wstring text = ClipboardUnicode();
    std::wstring withoutControls;
    for (wchar_t c : text)
        if (c >= 0x20 || c == L'\t' || c == L'\r' || c == L'\n')
            if (c < 0x7F || c >= 0xA0)
                withoutControls += c;
    EXPECT_EQ(HtmlRowsAsText(form), withoutControls);

    // The list's Copy: its rows as a table too.
    EmptyTheClipboard();
    SetForegroundWindow(ListWindow);
    SetFocus(ListRowsControl());
    SelectListRow(0);
    PressKey(ListRowsControl(), 'C', {VK_CONTROL});
    std::wstring listText = ClipboardUnicode();
    ASSERT_FALSE(listText.empty());
    EXPECT_EQ(HtmlRowsAsText(ClipboardHtmlForm()), listText);
}

// The left names in the code page of replay texts: a Cyrillic name matches
// the bytes of a replay where that is 1251 (the system's, or View > Replay
// texts), and cannot be put into 1252, which the status line says.
TEST_F(LeagueBoardTest, TheLeftNamesAreMatchedInTheReplayTextsCodePage)
{
    const char* anna = "\xC0\xED\xED\xE0";  // Анна in Windows-1251
    WriteIn("a.rpl", WithRecords({{anna, "Lada", 6000, 0}, {"B\xF6rje", "Saab", 6100, 0}}));
    WriteAliases("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 = Anna S.\nB\xC3\xB6rje = Borje\n");  // Анна, Börje
    OpenListAndBoard();
    const CodePage& system = ReplayTextPage();
    for (int number : {system.number, system.number == 1251 ? 1252 : 1251}) {
        SCOPED_TRACE(number);
        ChooseReplayTextPage(*FindCodePage(number));
        std::wstring lacks = L"; tarvik-aliases.txt line " + std::wstring(number == 1251 ? L"2" : L"1") +
                             L": a name before '=' with a character the replays' code page lacks";
        EXPECT_TRUE(RunUntil([&] { return Status() == L"2 entries from 1 replay" + lacks; })) << Status();
        std::vector<std::wstring> want = number == 1251
                                             ? std::vector<std::wstring>{L"1|Anna S.|Lada", L"2|" + TextToWide("B\xF6rje", true) + L"|Saab"}
                                             : std::vector<std::wstring>{L"1|" + TextToWide(anna, true) + L"|Lada", L"2|Borje|Saab"};
        EXPECT_TRUE(RunUntil([&] { return Rows() == want; })) << Rows()[0];
    }
    ChooseReplayTextPage(system);
}

// Aliases files that say nothing, or that cannot be read, read again with
// F5: the board's names and its status line.
struct BadAliasesCase {
    const char* what;
    std::string text;
    std::vector<std::wstring> names;  // the board's, in order
    const wchar_t* problem;           // the status line's end ("" none)
};

TEST_F(LeagueBoardTest, EveryAliasesFileGivesAClearStatusAndNeverACrash)
{
    WriteIn("a.rpl", WithRecords({{"Ann", "Audi", 6000, 0}, {"Bo", "Ford", 6100, 0}}));
    std::string big;
    for (int k = 0; big.size() < 10u << 20; k++)
        big += "driver " + std::to_string(k) + " = Driver " + std::to_string(k) + "\n";
    big += "Bo = Robert\n";
    const BadAliasesCase cases[] = {
        {"empty", "", {L"Ann", L"Bo"}, L""},
        {"a loop is none", "Ann = Bo\nBo = Ann\n", {L"Bo", L"Ann"}, L""},
        {"a name twice", "Ann = A\nAnn = B\n", {L"A", L"Bo"},
         L"; tarvik-aliases.txt line 2: a name before '=' given already on line 1"},
        {"a line of 100,000 characters", std::string(100000, 'x') + " = y\nBo = Robert\n", {L"Ann", L"Robert"},
         L"; tarvik-aliases.txt line 1: a name before '=' longer than a replay stores"},
        {"not UTF-8", "J\xF6rg = x\n\xFF\xFE = y\n", {L"Ann", L"Bo"},
         L"; tarvik-aliases.txt line 1: not UTF-8 (and 1 more line)"},
        {"10 MB", big, {L"Ann", L"Robert"}, L""},
    };
    WriteAliases("");
    OpenListAndBoard();
    for (const BadAliasesCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAliases(c.text);
        SetForegroundWindow(ListWindow);
        PressKey(ListRowsControl(), VK_F5);
        ASSERT_TRUE(WaitForListScan());
        std::wstring status = L"2 entries from 1 replay" + std::wstring(c.problem);
        EXPECT_TRUE(RunUntil([&] { return Status() == status; })) << Status();
        std::vector<std::wstring> names;
        for (int row = 0; row < static_cast<int>(Rows().size()); row++)
            names.push_back(ListViewCell(BoardList(), row, 1));
        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
