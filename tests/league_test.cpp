// A league's boards: the aliases file, each driver's best, the boards as an
// HTML page and the clipboard's HTML form, in memory and through
// tarvik-dump --records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "aliases.h"
#include "dump_runner.h"
#include "fixture_writer.h"
#include "html_text.h"
#include "temp_dir.h"
#include "test_support.h"

namespace {

// The result of FindCodePage is dereferenced without a check, so 1251 must be a page it knows. The
// alias cases keep the address of what this returns.
const CodePage& Cp1251()
{
    return *FindCodePage(1251);
}

// What a file's lines give: each stored name (the replay's bytes) looked up,
// and the problems as the viewer's status line names them.
struct AliasCase {
    // Names the case in failure messages, next to the stored name that was looked up.
    const char* what;
    std::string text;
    // An empty second string means that the lookup must find no alias.
    std::vector<std::pair<std::string, std::string>> shown;  // stored -> shown ("" none)
    std::vector<std::string> problems;
    // The page whose bytes the left names are turned into. The same four Cyrillic letters become
    // C0 ED ED E0 under Windows-1251 but have no bytes under the program's own page, so that line
    // is a problem there.
    const CodePage* page;
};

// Keeps the order of aliases.problems. The tests compare whole vectors, so a missing, extra or
// reordered problem fails.
std::vector<std::string> ProblemTexts(const Aliases& aliases)
{
    std::vector<std::string> texts;
    for (const AliasProblem& p : aliases.problems)
        texts.push_back(AliasProblemText("tarvik-aliases.txt", p));
    return texts;
}

// Parses each case's text under its page, then checks the lookups and the problem list. A bad line
// is reported and skipped while the lines around it still apply, and a repeated left name keeps
// its first value, so Ann stays A.
TEST(AliasesFile, LinesReadAsALeagueWritesThem)
{
    // The lengths sit on the limits: 33 letters before '=' are one too many and 32 fit, while 256
    // bytes after it are one over the 255 allowed. "ok = fine" has no line end and must still
    // count.
    const AliasCase cases[] = {
        {"trimmed, case kept, comments and blank lines",
         "# league\n\n   \nAnna L. = Anna Lindqvist\r\n\t ANNA\t=  Anna Lindqvist  \n  # Bo = Nobody\n",
         {{"Anna L.", "Anna Lindqvist"}, {"ANNA", "Anna Lindqvist"}, {"anna", ""}, {"  Anna L. ", "Anna Lindqvist"},
          {"# Bo", ""}},
         {},
         &ProgramCodePage()},
        {"the right side is not looked up again: no loop", "A = B\nB = A\n", {{"A", "B"}, {"B", "A"}}, {}, &ProgramCodePage()},
        {"the first '=' splits; a byte order mark is skipped", "\xEF\xBB\xBFx = y = z\n", {{"x", "y = z"}}, {},
         &ProgramCodePage()},
        {"a left name in the code page's bytes",
         "B\xC3\xB6rje = Borje\n\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 = Anna\n",
         {{"B\xF6rje", "Borje"}, {"\xC0\xED\xED\xE0", ""}},
         {"tarvik-aliases.txt line 2: a name before '=' with a character the replays' code page lacks"},
         &ProgramCodePage()},
        {"U+FFFD stands for no byte", "\xEF\xBF\xBD = x\n", {{"\x81", ""}},
         {"tarvik-aliases.txt line 1: a name before '=' with a character the replays' code page lacks"},
         &ProgramCodePage()},
        {"the same file under Windows-1251", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 = Anna\n", {{"\xC0\xED\xED\xE0", "Anna"}},
         {}, &Cp1251()},
        {"each bad line named, the others apply",
         "Ann = A\nno equals\n = nobody\nsomebody = \nAnn = again\n\xFF\xFE = x\nctl\x01 = x\nok = fine",
         {{"Ann", "A"}, {"ok", "fine"}},
         {"tarvik-aliases.txt line 2: no '='", "tarvik-aliases.txt line 3: no name before '='",
          "tarvik-aliases.txt line 4: no name after '='",
          "tarvik-aliases.txt line 5: a name before '=' given already on line 1",
          "tarvik-aliases.txt line 6: not UTF-8", "tarvik-aliases.txt line 7: a control character"},
         &ProgramCodePage()},
        {"names longer than a replay stores, or than a name shown may be",
         std::string(33, 'a') + " = long\nb = " + std::string(256, 'b') + "\n" + std::string(32, 'c') + " = c\n",
         {{std::string(32, 'c'), "c"}},
         {"tarvik-aliases.txt line 1: a name before '=' longer than a replay stores",
          "tarvik-aliases.txt line 2: a name after '=' longer than 255 bytes"},
         &ProgramCodePage()},
        {"empty", "", {{"Anna", ""}}, {}, &ProgramCodePage()},
    };
    for (const AliasCase& c : cases) {
        Aliases aliases = ParseAliases(c.text.data(), c.text.size(), *c.page);
        for (const auto& lookup : c.shown) {
            const std::string* shown = AliasOf(aliases, lookup.first.c_str());
            // AliasOf gives null for a name without an alias, which becomes "" here. The two can't
            // be confused, because a line with nothing after '=' is a problem and makes no alias.
            EXPECT_EQ(shown ? *shown : std::string(), lookup.second) << c.what << ": " << lookup.first;
        }
        EXPECT_EQ(ProblemTexts(aliases), c.problems) << c.what;
    }
}

// Covers size and odd content: over 250,000 good lines, 64 KB of mixed bytes, and lines of about
// 100,000 characters.
TEST(AliasesFile, HugeBinaryAndLongLinesEndWithAProblemNotACrash)
{
    // 10 MB of lines, each its own name.
    std::string big;
    // The shift binds tighter than the comparison, so the loop runs until the text reaches
    // 10,485,760 bytes. That is far past driver 1234, which is looked up below.
    for (int k = 0; big.size() < 10u << 20; k++)
        big += "driver " + std::to_string(k) + " = Driver Number " + std::to_string(k) + "\n";
    Aliases many = ParseAliases(big.data(), big.size(), ProgramCodePage());
    EXPECT_TRUE(many.problems.empty());
    // A copy looks up on its own, whatever becomes of the original.
    Aliases copied = many;
    // Emptying the original frees its names, so a copy that still pointed into them would fail the
    // lookups that follow.
    many = Aliases{};
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(AliasOf(copied, "driver 1234"), nullptr);
    EXPECT_EQ(*AliasOf(copied, "driver 1234"), "Driver Number 1234");
    EXPECT_EQ(AliasOf(many, "driver 1234"), nullptr);

    std::string binary;
    // 7919 is odd, so the low byte runs through all 256 values before it repeats. The 65,536 bytes
    // therefore hold 256 line feeds, and also '=' signs, NULs and broken UTF-8.
    for (int k = 0; k < 1 << 16; k++)
        binary += static_cast<char>((k * 7919) & 0xFF);
    Aliases bytes = ParseAliases(binary.data(), binary.size(), ProgramCodePage());
    ASSERT_FALSE(bytes.problems.empty());
    // No exact count is fixed for these bytes: either no alias came out of them, or more than one
    // problem was reported.
    EXPECT_TRUE(bytes.shown.empty() || bytes.problems.size() > 1);

    std::string longLine = std::string(100000, 'x') + " = y\nz = " + std::string(100000, '=') + "\nw";
    Aliases lines = ParseAliases(longLine.data(), longLine.size(), ProgramCodePage());
    // The parentheses around the vector keep the commas in its braces from being taken as
    // separators of the macro's arguments.
    EXPECT_EQ(ProblemTexts(lines), (std::vector<std::string>{
                                       "tarvik-aliases.txt line 1: a name before '=' longer than a replay stores",
                                       "tarvik-aliases.txt line 2: a name after '=' longer than 255 bytes",
                                       "tarvik-aliases.txt line 3: no '='"}));
}

TEST(HtmlText, EveryTextEscapedAndControlsLeftOut)
{
    // Tabs and line ends are dropped along with the other controls, and so are U+0080 to U+009F,
    // while U+00A0 stays. A lead byte cut off at the end becomes U+FFFD. The literal is split
    // after \x7F because the b would otherwise be read as another hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"Tom & 'Jerry'", "Tom &amp; &#39;Jerry&#39;"},
        {"a\x01\t\r\n\x1F\x7F" "b", "ab"},
        {"C1 \xC2\x80\xC2\x9F gone, \xC2\xA0 kept", "C1  gone, \xC2\xA0 kept"},
        {"B\xC3\xB6rje \xE2\x82\xAC", "B\xC3\xB6rje \xE2\x82\xAC"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // A new string for each case, since AppendHtmlText adds to what is already there.
        std::string out;
        AppendHtmlText(out, c.first);
        EXPECT_EQ(out, c.second) << c.first;
    }
}

TEST(HtmlText, TheClipboardFormsOffsetsFrameTheTable)
{
    // The first row becomes header cells and the later ones data cells. Rows may end in CR LF or a
    // bare LF, and the tab that ends row 2 still yields an empty second cell.
    std::string table = HtmlTableOfRows("Place\tName\r\n1\t<b>Ann</b>\r\n2\t\n");
    EXPECT_EQ(table,
              "<table>\r\n<tr><th>Place</th><th>Name</th></tr>\r\n<tr><td>1</td><td>&lt;b&gt;Ann&lt;/b&gt;</td></tr>\r\n"
              "<tr><td>2</td><td></td></tr>\r\n</table>");
    // The added letter takes two bytes in UTF-8, so an EndFragment counted in characters would
    // come out one short and fail below.
    std::string form = ClipboardHtml(table + "\xC3\xB6");
    // Reads the number in the ten characters after a field's name. It uses EXPECT because an
    // ASSERT can't be used in a function that returns a value; the check for npos then keeps
    // substr from being called with a meaningless position.
    auto offset = [&form](const char* field) {
        size_t at = form.find(field);
        EXPECT_NE(at, std::string::npos) << field;
        return at == std::string::npos ? 0 : std::stoul(form.substr(at + strlen(field), 10));
    };
    EXPECT_EQ(form.compare(0, 13, "Version:0.9\r\n"), 0);
    size_t startHtml = offset("StartHTML:");
    size_t startFragment = offset("StartFragment:");
    size_t endFragment = offset("EndFragment:");
    EXPECT_EQ(form.compare(startHtml, 6, "<html>"), 0);
    EXPECT_EQ(form.substr(startFragment, endFragment - startFragment), table + "\xC3\xB6");
    // The start marker is 20 bytes long and must end exactly where the fragment begins; the
    // 18-byte end marker must begin exactly where the fragment stops.
    EXPECT_EQ(form.compare(startFragment - 20, 20, "<!--StartFragment-->"), 0);
    EXPECT_EQ(form.compare(endFragment, 18, "<!--EndFragment-->"), 0);
    // EndHTML is the offset just past the last byte, so it equals the size of the whole form.
    EXPECT_EQ(offset("EndHTML:"), form.size());
    EXPECT_EQ(form.compare(form.size() - 7, 7, "</html>"), 0);
}

// tarvik-dump --records with a league's files.
class LeagueDump : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees another's files.
    TempDir dir;

    // Writes a replay on the track "Forest", so that the files of one test meet on the same board.
    // Slots beyond the given records keep the fixture's defaults, and records past the eighth are
    // ignored.
    std::string Write(const std::string& name, const std::vector<FixtureRecord>& records)
    {
        ReplayFixture f;
        f.trackId = "Forest";
        for (size_t k = 0; k < records.size() && k < 8; k++)
            f.records[k] = records[k];
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteReplayFile(path, f));
        return path;
    }

    // Takes the text as raw bytes, so a test can also write a file that isn't UTF-8.
    std::string WriteText(const std::string& name, const std::string& text)
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end())));
        return path;
    }

    // The names of each board's entries, from --json.
    static std::vector<std::string> Names(const std::string& json, const char* key = "name")
    {
        // Joins the boards into one list in output order. An entry without the key gives "-",
        // which is how the tests see that no stored_name was written.
        std::vector<std::string> names;
        for (const nlohmann::json& board : nlohmann::json::parse(json))
            for (const nlohmann::json& e : board["records"])
                names.push_back(e.contains(key) ? e[key].get<std::string>() : "-");
        return names;
    }
};

TEST_F(LeagueDump, EachDriversBestMergesTheSpellingsThatTheAliasesName)
{
    // By time the entries are ANNA 5900, Anna L. 6000, Bo 6050, Bo 6100 and Anna Lindqvist 6200.
    std::string a = Write("a.rpl", {{"Anna L.", "Audi", 6000, 6000}, {"Bo", "Ford", 6050, 6050}, {"Bo", "Saab", 6100, 6100}});
    std::string b = Write("b.rpl", {{"ANNA", "Lada", 5900, 5900}, {"Anna Lindqvist", "Fiat", 6200, 6200}});
    std::string aliases = WriteText("names.txt", "Anna L. = Anna Lindqvist\nANNA = Anna Lindqvist\n");

    DumpResult plain = RunDumpInProcess({"--records", "--per-driver", "--json", a, b});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Without aliases the three spellings count as three drivers, and just Bo's slower 6100 is
    // dropped.
    EXPECT_EQ(Names(plain.out), (std::vector<std::string>{"ANNA", "Anna L.", "Bo", "Anna Lindqvist"}));

    DumpResult merged = RunDumpInProcess({"--records", "--per-driver", "--json", "--aliases", aliases, a, b});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(Names(merged.out), (std::vector<std::string>{"Anna Lindqvist", "Bo"}));
    // The merged driver's best is the 5900 stored as ANNA, so that spelling is given as
    // stored_name. Bo is shown as stored and has none.
    EXPECT_EQ(Names(merged.out, "stored_name"), (std::vector<std::string>{"ANNA", "-"}));
    nlohmann::json doc = nlohmann::json::parse(merged.out);
    // Places are counted after the merge: Bo moves up to second, with the Ford of his 6050 and not
    // the Saab of his 6100.
    EXPECT_EQ(doc[0]["records"][0]["place"], 1);
    EXPECT_EQ(doc[0]["records"][1]["place"], 2);
    EXPECT_EQ(doc[0]["records"][1]["car"], "Ford");

    // The whole board keeps every entry, each under its name as shown.
    DumpResult board = RunDumpInProcess({"--records", "--json", "--aliases=" + aliases, a, b});
    EXPECT_EQ(Names(board.out),
              (std::vector<std::string>{"Anna Lindqvist", "Anna Lindqvist", "Bo", "Bo", "Anna Lindqvist"}));
    EXPECT_EQ(Names(board.out, "stored_name"), (std::vector<std::string>{"ANNA", "Anna L.", "-", "-", "-"}));
}

TEST_F(LeagueDump, AFileOrALineThatCannotBeReadStopsTheRunBeforeAnyOutput)
{
    std::string a = Write("a.rpl", {{"Ann", "Audi", 6000, 6000}});
    struct Case {
        std::string aliases;
        // The start of the expected message. For a path that can't be read, more text follows the
        // colon and is not compared.
        std::string err;
    };
    const Case cases[] = {
        {WriteText("bad.txt", "Ann = A\n\n# ok\nAnn\n"), "tarvik-dump: " + dir.File("bad.txt") + " line 4: no '='\n"},
        {WriteText("twice.txt", "A = B\nA = C\n"),
         "tarvik-dump: " + dir.File("twice.txt") + " line 2: a name before '=' given already on line 1\n"},
        {WriteText("latin1.txt", "J\xF6rg = Joerg\n"), "tarvik-dump: " + dir.File("latin1.txt") + " line 1: not UTF-8\n"},
        {dir.File("missing.txt"), "tarvik-dump: cannot read aliases '" + dir.File("missing.txt") + "': "},
        {dir.path(), "tarvik-dump: cannot read aliases '" + dir.path() + "': "},
    };
    for (const Case& c : cases) {
        DumpResult r = RunDumpInProcess({"--records", "--html", "--aliases", c.aliases, a});
        EXPECT_EQ(r.status, 2) << c.aliases;
        // Nothing may have been printed yet, so the aliases must be read before the page is begun.
        EXPECT_EQ(r.out, "") << c.aliases;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    // An empty file and a loop are no trouble.
    for (const std::string& text : {std::string(), std::string("Ann = Bo\nBo = Ann\n")}) {
        DumpResult r = RunDumpInProcess({"--records", "--json", "--aliases", WriteText("ok.txt", text), a});
        EXPECT_EQ(r.status, 0) << r.err;
        // With the loop, the stored Ann is shown as Bo and the lookup stops there, since the right
        // side isn't looked up again.
        EXPECT_EQ(Names(r.out), std::vector<std::string>{text.empty() ? "Ann" : "Bo"});
    }
    // What the options go with.
    const std::vector<std::string> usage[] = {
        {"--html", a}, {"--per-driver", a}, {"--aliases", "x.txt", a}, {"--records", "--html", "--json", a},
        {"--records", "--csv", "--html", a}, {"--records", "--aliases"}, {"--copies", "--aliases", "x.txt", a},
        {"--history", "--per-driver", a},
    };
    // Each row must end in status 2 without output: options given without --records, two output
    // formats at once, --aliases with no value, and options paired with --copies or --history.
    for (const std::vector<std::string>& args : usage) {
        DumpResult r = RunDumpInProcess(args);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
    }
}

// The names and cars carry markup, quotes, an entity and control bytes. The page must show them as
// text, and none of the searched markup or addresses may occur anywhere in it.
TEST_F(LeagueDump, TheHtmlPageHoldsNoMarkupFromANameAndNoScriptOrUrl)
{
    std::string a = Write("a.rpl", {{"<script>alert(1)</script>", "<b>car</b>", 6000, 6000},
                                    {"\"><img src=x onerror=alert(1)>", "'", 6100, 6100},
                                    {"x\x01y\x7F\x81z", "&amp;", 6200, 6200}});
    std::string aliases = WriteText("names.txt", "x\x01y = never\n");
    DumpResult r = RunDumpInProcess({"--records", "--html", a});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& page = r.out;
    EXPECT_EQ(page.compare(0, 16, "<!DOCTYPE html>\n"), 0);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // "src=" is searched for with its quote because the escaped second name legitimately contains
    // src=x.
    for (const char* absent : {"<script", "<img", "<b>", "http", "src=\"", "href", "url(", "\x01", "\x7F"})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    // The car "&amp;" must come out as "&amp;amp;", as its ampersand is escaped like any other.
    // The name with bytes 01, 7F and 81 is left as xyz.
    for (const char* present : {"<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>", "<td>&lt;b&gt;car&lt;/b&gt;</td>",
                                "<td>&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</td>", "<td>&#39;</td>",
                                "<td>xyz</td>", "<td>&amp;amp;</td>",
                                "<caption>Schwarzwald, Forward (1 replay)</caption>"})
        EXPECT_NE(page.find(present), std::string::npos) << present;
    size_t styles = 0;
    // Going on from at + 1 steps past the match just found; without it the loop would find the
    // same tag forever.
    for (size_t at = page.find("<style"); at != std::string::npos; at = page.find("<style", at + 1))
        styles++;
    EXPECT_EQ(styles, 1u);
    // A line with a control character is no alias.
    DumpResult bad = RunDumpInProcess({"--records", "--html", "--aliases", aliases, a});
    EXPECT_EQ(bad.status, 2);
}

}  // namespace
