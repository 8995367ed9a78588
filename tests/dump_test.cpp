// tarvik-dump in-process: output forms, exit codes, messages.
#include <gtest/gtest.h>
#include <stdio.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "dump_runner.h"
#include "fixture_writer.h"
#include "temp_dir.h"
#include "text_encoding.h"

namespace {

DumpResult Dump(std::vector<std::string> args)
{
    return RunDumpInProcess(std::move(args));
}

class DumpTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample = dir.File("sample.rpl");
        ASSERT_TRUE(WriteReplayFile(sample, BelievableFixture()));
    }
    TempDir dir;
    std::string sample;
};

TEST_F(DumpTool, TextShowsEveryField)
{
    DumpResult r = Dump({sample});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const char* lines[] = {
        "  Track:                Schwarzwald\n",
        "  Driver:               M.Keller\n",
        "  Car:                  Lancia Stratos\n",
        "  Direction:            Forward\n",
        "  Laps:                 3\n",
        "  Gear Ratios:          1: 0.05  2: -0.10  3: 0.15  4: 0.00  5: -0.25  6: 0.30  Reverse: -0.05  Final: 0.10\n",
        "  Downforce:            left 12, right 9\n",
        "  Tire Pressure:        left 31, right 29\n",
        "  Shocks - Ride Height: -4 (slider 16 of 40)\n",
        "  Shocks - Stiffness:   72089 (slider 19 of 40)\n",
        "  Shocks - Travel:      6 (slider 24 of 40)\n",
        "  Steering - Toe In:    2 (slider 28 of 40)\n",
        "  Brake Balance:        55 (slider 25 of 40)\n",
        "  Transmission/autom.:  0\n",
        "  Damage:               1\n",
        "    1  Anna Lindqvist | Peugeot 205 T16 | 01:35:62 (6120 ticks)\n",
        "    8  P. Novak | Mitsubishi Lancer | 01:43:28 (6610 ticks)\n",
    };
    for (const char* line : lines)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
    EXPECT_NE(r.out.find("Caption:              Tarvik : ["), std::string::npos);
}

TEST_F(DumpTool, JsonHasEveryFieldInUtf8)
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "coastal";
    f.driver = "J\xF6rg";  // o-umlaut in Windows-1252
    f.records[2].name = "\x80uro";
    std::string second = dir.File("second.rpl");
    ASSERT_TRUE(WriteReplayFile(second, f));

    DumpResult r = Dump({"--json", sample, second});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 2u);
    const nlohmann::json& a = doc[0];
    EXPECT_EQ(a["file"], sample);
    EXPECT_EQ(a["track"], "Schwarzwald");
    EXPECT_EQ(a["driver"], "M.Keller");
    EXPECT_EQ(a["car"], "Lancia Stratos");
    EXPECT_EQ(a["direction"], "Forward");
    EXPECT_EQ(a["laps"], "3");
    EXPECT_EQ(a["gearRatios"]["1"], "0.05");
    EXPECT_EQ(a["gearRatios"]["Reverse"], "-0.05");
    EXPECT_EQ(a["gearRatios"]["Final"], "0.10");
    EXPECT_EQ(a["downforce"]["left"], 12);
    EXPECT_EQ(a["downforce"]["right"], 9);
    EXPECT_EQ(a["tirePressure"]["left"], 31);
    EXPECT_EQ(a["tirePressure"]["right"], 29);
    EXPECT_EQ(a["tuning"]["rideHeight"]["value"], -4);
    EXPECT_EQ(a["tuning"]["rideHeight"]["slider"], 16);
    EXPECT_EQ(a["tuning"]["stiffness"]["value"], 72089);
    EXPECT_EQ(a["tuning"]["travel"]["slider"], 24);
    EXPECT_EQ(a["tuning"]["toeIn"]["slider"], 28);
    EXPECT_EQ(a["tuning"]["brakeBalance"]["slider"], 25);
    EXPECT_EQ(a["automaticTransmission"], 0);
    EXPECT_EQ(a["damage"], 1);
    ASSERT_EQ(a["records"].size(), 8u);
    EXPECT_EQ(a["records"][0]["place"], 1);
    EXPECT_EQ(a["records"][0]["name"], "Anna Lindqvist");
    EXPECT_EQ(a["records"][0]["car"], "Peugeot 205 T16");
    EXPECT_EQ(a["records"][0]["time"], "01:35:62");
    EXPECT_EQ(a["records"][0]["ticks"], 6120);

    const nlohmann::json& b = doc[1];
    EXPECT_EQ(b["track"], "C\xC3\xB4te d'Azur");
    EXPECT_EQ(b["driver"], "J\xC3\xB6rg");
    EXPECT_EQ(b["records"][2]["name"], "\xE2\x82\xACuro");
}

TEST_F(DumpTool, UnreadablePathsExitOneAndTheRestPrint)
{
    std::string missing = dir.File("nothere.rpl");
    DumpResult r = Dump({missing, sample, dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarvik-dump: cannot open '" + missing + "': No such file or directory\n"),
              std::string::npos) << r.err;
    // A folder stands for its replays: the sample once more.
    EXPECT_EQ(r.err.find("tarvik-dump: cannot open '" + dir.path() + "'"), std::string::npos) << r.err;
    size_t first = r.out.find("Schwarzwald");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(r.out.find("Schwarzwald", first + 1), std::string::npos);

    DumpResult j = Dump({"--json", missing});
    EXPECT_EQ(j.status, 1);
    EXPECT_EQ(nlohmann::json::parse(j.out), nlohmann::json::array());
}

TEST_F(DumpTool, Usage)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        bool usageOnErr;
    };
    const Case cases[] = {
        {{}, 2, true},
        {{"--json"}, 2, true},
        {{"--bogus", "x.rpl"}, 2, true},
        {{"--help"}, 0, false},
        {{"--version"}, 0, false},
    };
    for (const Case& c : cases) {
        DumpResult r = Dump(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.usageOnErr) {
            EXPECT_NE(r.err.find("Usage: tarvik-dump [--json | --csv | --csv-raw] [-r] FILE|FOLDER..."),
                      std::string::npos);
        }
    }
    EXPECT_NE(Dump({"--help"}).out.find("Usage: tarvik-dump"), std::string::npos);
    EXPECT_EQ(Dump({"--version"}).out, "tarvik-dump 1.11 beta\n");
    // "--" ends the options: a file may start with a dash.
    EXPECT_EQ(Dump({"--", "--json"}).status, 1);
}

TEST_F(DumpTool, CsvHasAHeaderAndARowPerReplay)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "J\xF6,rg";
    std::string second = dir.File("second.rpl");
    ASSERT_TRUE(WriteReplayFile(second, f));
    DumpResult r = Dump({"--csv", sample, second});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<CsvRecord> records;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(r.out, records, &why)) << why;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0][0], "File");
    EXPECT_EQ(records[1][0], sample);
    EXPECT_EQ(records[2][0], second);
    EXPECT_EQ(records[1][2], "M.Keller");
    EXPECT_EQ(records[2][2], "J\xC3\xB6,rg");
    for (const CsvRecord& record : records)
        EXPECT_EQ(record.size(), records[0].size());

    // Nothing read: the header alone.
    DumpResult none = Dump({"--csv", dir.File("nothere.rpl")});
    EXPECT_EQ(none.status, 1);
    ASSERT_TRUE(ReadStrictCsv(none.out, records, &why)) << why;
    EXPECT_EQ(records.size(), 1u);
}

// --csv guards the text cells that a spreadsheet would run as formulas (a
// driver "-=Ace=-", a file name that starts with "="); --csv-raw writes them
// as the text form shows them; number cells are the same in both.
TEST_F(DumpTool, CsvGuardsFormulasAndCsvRawDoesNot)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "-=Ace=-";
    f.records[0].name = "=HYPERLINK(\"http://e.x\",\"y\")";
    std::string formula = dir.File("=1+1.rpl");
    ASSERT_TRUE(WriteReplayFile(formula, f));
    const struct {
        const char* option;
        const char* driver;
        const char* record;
    } cases[] = {
        {"--csv", "'-=Ace=-", "'=HYPERLINK(\"http://e.x\",\"y\")"},
        {"--csv-raw", "-=Ace=-", "=HYPERLINK(\"http://e.x\",\"y\")"},
    };
    for (const auto& c : cases) {
        DumpResult r = Dump({c.option, dir.path()});
        ASSERT_EQ(r.status, 0) << c.option << ": " << r.err;
        std::vector<CsvRecord> records;
        std::string why;
        ASSERT_TRUE(ReadStrictCsv(r.out, records, &why)) << why;
        ASSERT_EQ(records.size(), 3u) << c.option;  // =1+1.rpl, sample.rpl
        const CsvRecord& row = records[1];
        // The folder's path comes first: a name inside it starts no formula.
        EXPECT_EQ(row[0], formula) << c.option;
        EXPECT_EQ(row[2], c.driver) << c.option;
        EXPECT_EQ(row[30], c.record) << c.option;
        EXPECT_EQ(row[10], "-4") << c.option;     // Shocks - Ride Height
        EXPECT_EQ(row[21], "-0.10") << c.option;  // Gear 2
        EXPECT_EQ(records[2][2], "M.Keller") << c.option;
    }
}

// The caption is the window's on every system: the file's name after its
// folders, while the block's first line (and JSON's "file") keep the path as
// given. Natively the caption held the whole absolute path.
TEST_F(DumpTool, TheCaptionIsTheWindowsForAnAbsolutePath)
{
    std::string race = dir.File("race3.rpl");
    ASSERT_TRUE(WriteReplayFile(race, BelievableFixture()));
    DumpResult text = Dump({race});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind(race + "\n  Caption:              Tarvik : [race3.rpl]\n", 0), 0u) << text.out;
    DumpResult json = Dump({"--json", race});
    nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc[0]["file"], race);
    EXPECT_EQ(doc[0]["caption"], "Tarvik : [race3.rpl]");
}

TEST_F(DumpTool, DiffExitsAsDiffDoes)
{
    ReplayFixture f = BelievableFixture();
    f.brakeBalance = 64;
    std::string other = dir.File("other.rpl");
    ASSERT_TRUE(WriteReplayFile(other, f));
    std::string copy = dir.File("copy.rpl");
    ASSERT_TRUE(WriteReplayFile(copy, BelievableFixture()));
    std::string missing = dir.File("nothere.rpl");

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // found in the output
        const char* err;  // found on the error stream
    };
    const Case cases[] = {
        {{"--diff", sample, copy}, 0, ": none\n", ""},
        {{"--diff", sample, other}, 1, "\nBrake Balance: 25 -> 34 (+9)\n", ""},
        {{"--json", "--diff", sample, other}, 1, "\"change\": \"+9\"", ""},
        {{"--diff", "--json", sample, copy}, 0, "\"differences\": []", ""},
        {{"--diff", sample, missing}, 2, "", "No such file or directory"},
        {{"--diff", missing, sample}, 2, "", "No such file or directory"},
        // A folder stands for its replays: copy, other and sample.
        {{"--diff", sample, dir.path()}, 1, "\nBrake Balance: 25 | 25 | [34] | 25\n", ""},
        {{"--diff", sample}, 2, "", "--diff takes two files or more"},
        {{"--diff"}, 2, "", "--diff takes two files or more"},
        {{"--diff", sample, copy, other}, 1, "\nBrake Balance: 25 | 25 | [34]\n", ""},
        {{"--diff", sample, copy, copy}, 0, ": none\n", ""},
        {{"--diff", sample, copy, missing}, 2, "", "No such file or directory"},
        {{"--diff", "--csv", sample, copy}, 0, "Field,", ""},
        {{"--diff", "--csv", sample, other}, 1, "\r\nBrake Balance,25,34\r\n", ""},
        {{"--csv", "--json", sample}, 2, "", "cannot go together"},
        {{"--diff", "--json", "--csv", sample, copy}, 2, "", "--json and --csv cannot go together"},
        {{"--diff", "--csv-raw", sample, copy}, 0, "Field,", ""},
        {{"--json", "--csv-raw", sample}, 2, "", "--json and --csv-raw cannot go together"},
        {{"--csv", "--csv-raw", sample}, 2, "", "--csv and --csv-raw cannot go together"},
    };
    for (const Case& c : cases) {
        DumpResult r = Dump(c.args);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, c.status) << line << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << line << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << line << "\n" << r.err;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "") << line;
        }
    }
    nlohmann::json doc = nlohmann::json::parse(Dump({"--diff", "--json", sample, other}).out);
    EXPECT_EQ(doc["a"], sample);
    EXPECT_EQ(doc["b"], other);
    ASSERT_EQ(doc["differences"].size(), 1u);
    EXPECT_EQ(doc["differences"][0]["field"], "Brake Balance");
}

// --diff of many replays: a file's place in "odd" and its column, a
// folder's replays in natural order (its sub-folders' with -r), the paths
// in every form; any file that cannot be read is named and nothing is
// printed.
TEST(DumpDiffOfMany, ColumnsPerFileAndTheOddMarked)
{
    namespace fs = std::filesystem;
    TempDir dir;
    std::string a = dir.File("a.rpl");
    ASSERT_TRUE(WriteReplayFile(a, BelievableFixture()));
    std::string set = dir.File("set");
    std::string sub = (fs::path(set) / "sub").string();
    fs::create_directories(sub);
    std::string r2 = (fs::path(set) / "r2.rpl").string();
    std::string r10 = (fs::path(set) / "r10.rpl").string();
    std::string r1 = (fs::path(sub) / "r1.rpl").string();
    ReplayFixture brake = BelievableFixture();
    brake.brakeBalance = 64;
    ReplayFixture driver = BelievableFixture();
    driver.driver = "=1+1";
    ASSERT_TRUE(WriteReplayFile(r10, brake));
    ASSERT_TRUE(WriteReplayFile(r2, driver));
    ASSERT_TRUE(WriteReplayFile(r1, brake));

    DumpResult json = Dump({"--diff", "--json", a, set});
    ASSERT_EQ(json.status, 1) << json.err;
    nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["files"], nlohmann::json::array({a, r2, r10}));
    EXPECT_EQ(doc["encoding"], "windows-1252");
    ASSERT_EQ(doc["differences"].size(), 2u) << json.out;
    EXPECT_EQ(doc["differences"][0]["field"], "Driver");
    EXPECT_EQ(doc["differences"][0]["values"], nlohmann::json::array({"M.Keller", "=1+1", "M.Keller"}));
    EXPECT_EQ(doc["differences"][0]["odd"], nlohmann::json::array({1}));
    EXPECT_EQ(doc["differences"][1]["field"], "Brake Balance");
    EXPECT_EQ(doc["differences"][1]["values"], nlohmann::json::array({"25", "25", "34"}));
    EXPECT_EQ(doc["differences"][1]["odd"], nlohmann::json::array({2}));

    // With -r the sub-folder's replay comes last and the tie of brake
    // balances (two each) goes to the first file's.
    DumpResult text = Dump({"--diff", "-r", a, set});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "Differences between " + a + ", " + r2 + ", " + r10 + " and " + r1 +
                            ":\nDriver: M.Keller | [=1+1] | M.Keller | M.Keller\n"
                            "Brake Balance: 25 | 25 | [34] | [34]\n");

    DumpResult csv = Dump({"--diff", "--csv", a, set});
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.out, "Field," + a + "," + r2 + "," + r10 +
                           "\r\nDriver,M.Keller,'=1+1,M.Keller\r\nBrake Balance,25,25,34\r\n");
    DumpResult raw = Dump({"--diff", "--csv-raw", a, set});
    EXPECT_NE(raw.out.find("\r\nDriver,M.Keller,=1+1,M.Keller\r\n"), std::string::npos) << raw.out;

    // Two files unreadable among readable ones: both named, nothing printed.
    for (const char* form : {"--json", "--csv", "--diff"}) {
        DumpResult r = Dump({"--diff", form, a, dir.File("gone1.rpl"), r2, dir.File("gone2.rpl")});
        EXPECT_EQ(r.status, 2) << form;
        EXPECT_EQ(r.out, "") << form;
        EXPECT_NE(r.err.find("cannot open '" + dir.File("gone1.rpl") + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("cannot open '" + dir.File("gone2.rpl") + "'"), std::string::npos) << r.err;
    }
    // A folder of one replay is too few to compare.
    DumpResult one = Dump({"--diff", sub});
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(one.out, "");
    EXPECT_NE(one.err.find("--diff takes two files or more"), std::string::npos) << one.err;
}

#ifndef _WIN32
// A folder's row that cannot be read is trouble for --diff, as a file is.
TEST(DumpDiffOfMany, UnreadableRowIsTrouble)
{
    TempDir dir;
    ASSERT_TRUE(WriteReplayFile(dir.File("a.rpl"), BelievableFixture()));
    ASSERT_TRUE(WriteReplayFile(dir.File("c.rpl"), BelievableFixture()));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("b.rpl"));
    DumpResult r = Dump({"--diff", dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("tarvik-dump: cannot open '" + dir.File("b.rpl") + "': "), std::string::npos)
        << r.err;
}
#endif

// A folder stands for its .rpl files, in natural order, sub-folders with -r;
// a file that is not a replay is still printed, since it was named.
TEST(DumpFolder, EveryReplayInTheScansOrder)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const char* const names[] = {"b10.rpl", "b2.rpl", "A3.RPL", "junk.rpl"};
    for (const char* name : names) {
        ReplayFixture f = BelievableFixture();
        f.driver = name;
        ASSERT_TRUE(WriteReplayFile(dir.File(name), f, std::string(name) == "junk.rpl" ? 3 : -1));
    }
    ASSERT_TRUE(WriteReplayFile(dir.File("notes.txt"), BelievableFixture()));
    fs::create_directory(dir.File("sub"));
    ASSERT_TRUE(WriteReplayFile((fs::path(dir.File("sub")) / "c.rpl").string(), BelievableFixture()));

    std::vector<std::string> flat = {dir.File("A3.RPL"), dir.File("b2.rpl"), dir.File("b10.rpl"),
                                     dir.File("junk.rpl")};
    std::vector<std::string> deep = flat;
    deep.push_back((fs::path(dir.File("sub")) / "c.rpl").string());

    struct Case {
        std::vector<std::string> options;
        const std::vector<std::string>* files;
    };
    const Case cases[] = {
        {{"--json"}, &flat},
        {{"--json", "-r"}, &deep},
        {{"--recursive", "--json"}, &deep},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(dir.path());
        DumpResult folder = Dump(args);
        EXPECT_EQ(folder.status, 0) << folder.err;
        EXPECT_EQ(folder.err, "");
        std::vector<std::string> named = {"--json"};
        named.insert(named.end(), c.files->begin(), c.files->end());
        DumpResult files = Dump(named);
        EXPECT_EQ(folder.out, files.out);
        nlohmann::json doc = nlohmann::json::parse(folder.out, nullptr, false);
        ASSERT_TRUE(doc.is_array());
        EXPECT_EQ(doc.size(), c.files->size());
    }
    DumpResult text = Dump({dir.path()});
    EXPECT_EQ(text.status, 0);
    EXPECT_LT(text.out.find("A3.RPL\n"), text.out.find("b2.rpl\n"));
    EXPECT_LT(text.out.find("b2.rpl\n"), text.out.find("b10.rpl\n"));
    EXPECT_EQ(text.out.find("notes.txt"), std::string::npos);

    // An empty folder prints nothing and reads fine.
    fs::create_directory(dir.File("empty"));
    DumpResult empty = Dump({"--json", dir.File("empty")});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "[]\n");
}

#ifndef _WIN32
// A row that cannot be read (a dangling link) is reported as a file that
// cannot be opened; the rest is printed.
TEST(DumpFolder, UnreadableRowsAreReportedAndTheRestPrint)
{
    TempDir dir;
    ASSERT_TRUE(WriteReplayFile(dir.File("a.rpl"), BelievableFixture()));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("b.rpl"));
    DumpResult r = Dump({dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarvik-dump: cannot open '" + dir.File("b.rpl") + "': "), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(dir.File("a.rpl") + "\n"), std::string::npos);
}

// A sub-folder that cannot be listed is named on stderr, exit 1; the rest
// is printed. (Root lists any folder: nothing to see then.)
TEST(DumpFolder, UnreadableSubFolderIsReportedByName)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root can list a folder without permission";
    namespace fs = std::filesystem;
    TempDir dir;
    ASSERT_TRUE(WriteReplayFile(dir.File("a.rpl"), BelievableFixture()));
    std::string shut = dir.File("shut");
    fs::create_directory(shut);
    ASSERT_TRUE(WriteReplayFile((fs::path(shut) / "b.rpl").string(), BelievableFixture()));
    fs::permissions(shut, fs::perms::none);
    DumpResult r = Dump({"-r", dir.path()});
    fs::permissions(shut, fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tarvik-dump: cannot read folder '" + shut + "': Permission denied\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(dir.File("a.rpl") + "\n"), std::string::npos);
}
#endif

TEST(TextEncoding, Windows1252ToUtf8)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\x80", "\xE2\x82\xAC"},          // euro sign
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},  // S caron, Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xA0\xE8\xFF", "\xC2\xA0\xC3\xA8\xC3\xBF"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252ToUtf8(c.in), c.out) << c.in;
}

// A replay whose texts are Cyrillic (Windows-1251) bytes, through every form
// with --encoding and without.
TEST_F(DumpTool, EncodingDecodesTheReplaysTextsInEveryForm)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "\xC8\xE2\xE0\xED\xEE\xE2";  // Иванов in 1251, Èâàíîâ in 1252
    f.records[0].name = "\xCF\xE5\xF2\xF0\xEE\xE2";  // Петров
    std::string cyrillic = dir.File("cyrillic.rpl");
    ASSERT_TRUE(WriteReplayFile(cyrillic, f));
    const std::string ivanov = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2";
    const std::string petrov = "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
    const std::string latin = "\xC3\x88\xC3\xA2\xC3\xA0\xC3\xAD\xC3\xAE\xC3\xA2";
    struct Case {
        std::vector<std::string> options;
        std::string driver;
    } const cases[] = {
        {{"--encoding", "windows-1251"}, ivanov},
        {{"--encoding=CP1251"}, ivanov},
        {{"--encoding", "1251"}, ivanov},
        {{"--encoding", "1252"}, latin},
    };
    for (const Case& c : cases) {
        for (const char* form : {"", "--json", "--csv"}) {
            std::vector<std::string> args = c.options;
            if (*form)
                args.push_back(form);
            args.push_back(cyrillic);
            DumpResult r = Dump(args);
            EXPECT_EQ(r.status, 0) << form;
            EXPECT_NE(r.out.find(c.driver), std::string::npos) << form << "\n" << r.out;
            // The program's own texts stay Windows-1252 whatever the choice.
            EXPECT_NE(r.out.find("Schwarzwald"), std::string::npos) << form;
        }
    }
    DumpResult json = Dump({"--json", "--encoding", "cp1251", cyrillic});
    nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc[0]["encoding"], "windows-1251");
    EXPECT_EQ(doc[0]["driver"], ivanov);
    EXPECT_EQ(doc[0]["records"][0]["name"], petrov);

    DumpResult diff = Dump({"--diff", "--encoding", "1251", sample, cyrillic});
    EXPECT_EQ(diff.status, 1);
    EXPECT_NE(diff.out.find("Driver: M.Keller -> " + ivanov), std::string::npos) << diff.out;
    DumpResult diffJson = Dump({"--diff", "--json", "--encoding", "1251", sample, cyrillic});
    nlohmann::json d = nlohmann::json::parse(diffJson.out);
    EXPECT_EQ(d["encoding"], "windows-1251");
    bool found = false;
    for (const nlohmann::json& field : d["differences"])
        found = found || (field["field"] == "Driver" && field["b"] == ivanov);
    EXPECT_TRUE(found) << diffJson.out;
}

TEST_F(DumpTool, EncodingNamesThatAreNotCodePages)
{
    DumpResult help = Dump({"--encoding", "help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("windows-1251"), std::string::npos);
    EXPECT_NE(help.out.find("ibm866"), std::string::npos);
    for (const char* name : {"koi8-r", "utf-8", "cp", "12510"}) {
        DumpResult r = Dump({"--encoding", name, sample});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_NE(r.err.find(std::string("unknown encoding '") + name + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("windows-1251"), std::string::npos) << r.err;
    }
    DumpResult missing = Dump({sample, "--encoding"});
    EXPECT_NE(missing.status, 0);
}

}  // namespace
