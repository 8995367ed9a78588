// Every byte accounted for: the ranges of the field table, and tarvik-dump
// --fields over replays, short and long files, files that are not replays
// and folders, as text and as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "dump_runner.h"
#include "field_dump.h"
#include "field_dump_check.h"
#include "field_ranges.h"
#include "fixture_writer.h"
#include "hostile_files.h"
#include "temp_dir.h"

namespace {

DumpResult Dump(std::vector<std::string> args)
{
    return RunDumpInProcess(std::move(args));
}

TEST(FieldRanges, CoverEveryByteOnceWithEachRowOnce)
{
    const std::vector<FieldRange> ranges = FieldRanges();
    std::set<const FieldRow*> seen;
    long at = 0;
    bool lastUnknown = false;
    for (size_t k = 0; k < ranges.size(); k++) {
        const FieldRange& r = ranges[k];
        SCOPED_TRACE("range " + std::to_string(k));
        ASSERT_EQ(r.offset, at) << "a gap or an overlap";
        ASSERT_GT(r.size, 0);
        at += r.size;
        if (r.row) {
            EXPECT_EQ(r.offset, r.row->offset);
            EXPECT_EQ(r.size, r.row->width);
            EXPECT_TRUE(seen.insert(r.row).second) << r.row->name << " twice";
        } else {
            // Unknown bytes lie between fields: two unknown ranges in a row
            // would be one range cut in two.
            EXPECT_FALSE(lastUnknown);
        }
        lastUnknown = r.row == nullptr;
        for (long b = r.offset; b < r.offset + r.size; b++)
            ASSERT_EQ(RangeAtOffset(ranges, b), static_cast<int>(k)) << "byte " << b;
    }
    EXPECT_EQ(at, Layout::FullSize);
    EXPECT_EQ(seen.size(), static_cast<size_t>(FieldRowCount()));
    EXPECT_EQ(RangeAtOffset(ranges, Layout::FullSize), -1);
    EXPECT_EQ(RangeAtOffset(ranges, -1), -1);
}

TEST(FieldDump, HexOfBytes)
{
    const unsigned char bytes[] = {0x00, 0x0a, 0xff, 0x5c};
    std::string out = "x";
    AppendHexBytes(out, bytes, sizeof bytes, '\0');
    EXPECT_EQ(out, "x000aff5c");
    out.clear();
    AppendHexBytes(out, bytes, sizeof bytes, ' ');
    EXPECT_EQ(out, "00 0a ff 5c");
    AppendHexBytes(out, bytes, 0, ' ');
    EXPECT_EQ(out, "00 0a ff 5c");
}

// The one writer of hex digits, into chars and wide chars: the last digits
// of a number, a byte's pair, and how many a number takes.
TEST(FieldDump, HexDigits)
{
    char text[9] = {};
    WriteHexDigits(text, 0x5Cul, 3, UpperHexDigitTable);
    EXPECT_STREQ(text, "05C");
    WriteHexDigits(text, 0x1234ABCDul, 8);
    EXPECT_STREQ(text, "1234abcd");
    WriteHexDigits(text, 0x1234ABCDul, 2);
    EXPECT_STREQ(text, "cd34abcd");
    wchar_t wide[3] = {};
    WriteHexByte(wide, 0xF0);
    EXPECT_STREQ(wide, L"f0");
    EXPECT_EQ(HexDigitCount(0, 3), 3);
    EXPECT_EQ(HexDigitCount(0x5C, 3), 3);
    EXPECT_EQ(HexDigitCount(0x11EF, 3), 4);
    EXPECT_EQ(HexDigitCount(0xFFFFFFFFul, 1), 8);
}

// Files of every kind --fields takes: their bytes and a name.
struct FieldsFile {
    const char* name;
    std::vector<unsigned char> bytes;
};

std::vector<FieldsFile> FieldsFiles()
{
    std::vector<unsigned char> longer = BuildReplayBytes(BelievableFixture());
    std::vector<unsigned char> tail = RandomBytes(5, 517);
    longer.insert(longer.end(), tail.begin(), tail.end());
    std::vector<unsigned char> cut = BuildReplayBytes(BelievableFixture());
    cut.resize(3500);  // inside the gears
    return {
        {"believable.rpl", BuildReplayBytes(BelievableFixture())},
        {"cut.rpl", cut},
        {"longer.rpl", longer},
        {"empty.rpl", {}},
        {"random.bin", RandomBytes(9, 1000)},
        {"all-ff.rpl", FilledBytes(0xFF, Layout::FullSize)},
        {"texts without NUL.rpl", TextsWithoutNulBytes()},
    };
}

TEST(FieldDump, JsonAndTextHoldTheBytesOfEveryKindOfFile)
{
    TempDir dir;
    std::vector<std::string> args = {"--fields", "--json"};
    const std::vector<FieldsFile> files = FieldsFiles();
    for (const FieldsFile& f : files) {
        ASSERT_TRUE(WriteBytes(dir.File(f.name), f.bytes));
        args.push_back(dir.File(f.name));
    }
    DumpResult json = Dump(args);
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "");
    EXPECT_EQ(json.stderrText, "");
    nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out.substr(0, 500);
    ASSERT_EQ(doc.size(), files.size());
    for (size_t k = 0; k < files.size(); k++) {
        EXPECT_EQ(doc[k]["file"], dir.File(files[k].name));
        EXPECT_EQ(CheckFieldsJson(doc[k], files[k].bytes), "") << files[k].name;
    }

    for (const FieldsFile& f : files) {
        DumpResult text = Dump({"--fields", dir.File(f.name)});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(CheckFieldsText(text.out, dir.File(f.name), f.bytes), "") << f.name << "\n" << text.out;
    }
}

// The range of field name in a file's object.
const nlohmann::json& RangeNamed(const nlohmann::json& file, const std::string& name, int nth = 0)
{
    static const nlohmann::json none;
    for (const nlohmann::json& r : file["ranges"]) {
        if (r["field"] == name && nth-- == 0)
            return r;
    }
    return none;
}

TEST(FieldDump, ValuesAndWhatTheWindowShows)
{
    TempDir dir;
    ReplayFixture f = BelievableFixture();
    f.driver = "J\xF6rg";  // Windows-1252
    f.timeTableSelector = 1;
    std::string path = dir.File("values.rpl");
    ASSERT_TRUE(WriteReplayFile(path, f));
    DumpResult r = Dump({"--fields", "--json", path});
    ASSERT_EQ(r.status, 0);
    const nlohmann::json file = nlohmann::json::parse(r.out)[0];

    const nlohmann::json& track = RangeNamed(file, "Track");
    EXPECT_EQ(track["offset"], 92);
    EXPECT_EQ(track["size"], 12);
    EXPECT_EQ(track["type"], "text12");
    EXPECT_EQ(track["value"], "Forest");
    EXPECT_EQ(track["shown"], "Schwarzwald");
    EXPECT_EQ(track["hex"], "466f72657374000000000000");
    EXPECT_EQ(track["past_end"], false);
    EXPECT_EQ(RangeNamed(file, "Driver")["value"], "J\xC3\xB6rg");
    EXPECT_EQ(RangeNamed(file, "Laps")["value"], 3);
    EXPECT_EQ(RangeNamed(file, "Laps")["shown"], "3");
    EXPECT_EQ(RangeNamed(file, "Gear 1")["type"], "fixed16.16");
    EXPECT_EQ(RangeNamed(file, "Gear 1")["shown"], "0.05");
    EXPECT_EQ(RangeNamed(file, "Brake Balance")["value"], 55);
    EXPECT_EQ(RangeNamed(file, "Damage")["shown"], "checked");
    EXPECT_TRUE(RangeNamed(file, "Time-table selector")["shown"].is_null());
    // The selector picks the first table: its times are shown, the second's
    // are not.
    const nlohmann::json& first = RangeNamed(file, "Record 3 Time", 0);
    const nlohmann::json& second = RangeNamed(file, "Record 3 Time", 1);
    EXPECT_EQ(first["offset"], 184);
    EXPECT_EQ(first["value"], f.records[2].firstTicks);
    EXPECT_FALSE(first["shown"].is_null());
    EXPECT_EQ(second["offset"], 216);
    EXPECT_TRUE(second["shown"].is_null());

    DumpResult t = Dump({"--fields", path});
    EXPECT_NE(t.out.find("     92 0x05C    12  Track                 text12      value \"Forest\"; shown \"Schwarzwald\"\n"
                         "        46 6f 72 65 73 74 00 00 00 00 00 00\n"),
              std::string::npos) << t.out;
    EXPECT_NE(t.out.find("  Driver                text8       value \"J\xC3\xB6rg\"; shown \"J\xC3\xB6rg\"\n"),
              std::string::npos);
    EXPECT_NE(t.out.find("  Time-table selector   int32       value 1; not shown\n"), std::string::npos);
    EXPECT_NE(t.out.find("  Gear 1                fixed16.16  value 3276 (0.0499878); shown \"0.05\"\n"),
              std::string::npos);
}

TEST(FieldDump, TextShortensLongRunsOfUnknownBytesOnly)
{
    TempDir dir;
    std::string zeros = dir.File("zeros.rpl");
    ReplayFixture noName = BelievableFixture();
    noName.records[7].name = "";
    ASSERT_TRUE(WriteReplayFile(zeros, noName));
    DumpResult r = Dump({"--fields", zeros});
    EXPECT_NE(r.out.find("   3624 0xE28   944  unknown               bytes\n"
                         "        00 \xC3\x97 944\n"),
              std::string::npos) << r.out;
    // Fields are written byte by byte, however long a run: a record name
    // of 32 zeros is 32 bytes.
    EXPECT_NE(r.out.find("        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"),
              std::string::npos);

    // A run shorter than 16 stays; one of 16 is shortened, whatever its
    // value; bytes around a run stay as they are.
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    for (long k = 3624; k < 3624 + 944; k++)
        bytes[k] = static_cast<unsigned char>(k & 1);
    for (long k = 3700; k < 3716; k++)
        bytes[k] = 0xAB;
    for (long k = 3800; k < 3815; k++)
        bytes[k] = 0xCD;
    std::string mixed = dir.File("mixed.rpl");
    ASSERT_TRUE(WriteBytes(mixed, bytes));
    DumpResult m = Dump({"--fields", mixed});
    EXPECT_NE(m.out.find("\n        ab \xC3\x97 16\n        00 01 00"), std::string::npos) << m.out;
    EXPECT_EQ(m.out.find("cd \xC3\x97"), std::string::npos);
    EXPECT_EQ(CheckFieldsText(m.out, mixed, bytes), "");
}

TEST(FieldDump, ShortAndLongFilesSaySo)
{
    TempDir dir;
    std::string cut = dir.File("cut.rpl");
    ASSERT_TRUE(WriteReplayFile(cut, BelievableFixture(), 94));  // 2 bytes into the track
    DumpResult c = Dump({"--fields", cut});
    EXPECT_NE(c.out.find("  94 bytes; offsets 94 to 4582 are past its end (read as zeros)\n"), std::string::npos)
        << c.out;
    EXPECT_NE(c.out.find("  Track                 text12      value \"Fo\"; shown \"Fo\"\n"
                         "        past the end of the file (read as zeros) from offset 94\n"
                         "        46 6f 00 00"),
              std::string::npos) << c.out;
    EXPECT_NE(c.out.find("  Driver                text8       value \"\"; shown \"\"\n"
                         "        past the end of the file (read as zeros)\n"),
              std::string::npos);
    nlohmann::json j = nlohmann::json::parse(Dump({"--fields", "--json", cut}).out)[0];
    EXPECT_EQ(RangeNamed(j, "Laps")["past_end"], false);
    EXPECT_EQ(RangeNamed(j, "Track")["past_end"], true);
    EXPECT_EQ(RangeNamed(j, "Track")["hex"], "466f00000000000000000000");

    std::string longer = dir.File("longer.rpl");
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    bytes.resize(Layout::FullSize + 1000, 0x77);
    ASSERT_TRUE(WriteBytes(longer, bytes));
    DumpResult l = Dump({"--fields", longer});
    EXPECT_NE(l.out.find("  5583 bytes; the 1000 bytes after the first 4583 are not read\n"), std::string::npos)
        << l.out.substr(0, 300);
    EXPECT_EQ(l.out.find("past the end"), std::string::npos);
    j = nlohmann::json::parse(Dump({"--fields", "--json", longer}).out)[0];
    EXPECT_EQ(j["size"], 5583);
    EXPECT_EQ(j["unread"], 1000);
}

TEST(FieldDump, FoldersMissingFilesAndUsage)
{
    TempDir dir;
    namespace fs = std::filesystem;
    ASSERT_TRUE(WriteReplayFile(dir.File("race10.rpl"), BelievableFixture()));
    ASSERT_TRUE(WriteBytes(dir.File("race2.rpl"), RandomBytes(3, 200)));  // not a replay
    ASSERT_TRUE(WriteBytes(dir.File("notes.txt"), {'h', 'i'}));
    fs::create_directory(dir.File("sub"));
    ASSERT_TRUE(WriteBytes((fs::path(dir.path()) / "sub" / "deep.rpl").string(), {1, 2, 3}));

    DumpResult flat = Dump({"--fields", "--json", dir.path()});
    EXPECT_EQ(flat.status, 0) << flat.err;
    nlohmann::json doc = nlohmann::json::parse(flat.out);
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["size"], 200);  // race2 before race10
    EXPECT_EQ(CheckFieldsJson(doc[0], RandomBytes(3, 200)), "");
    EXPECT_EQ(CheckFieldsJson(doc[1], BuildReplayBytes(BelievableFixture())), "");

    DumpResult deep = Dump({"--fields", "-r", dir.path()});
    EXPECT_EQ(deep.status, 0);
    EXPECT_NE(deep.out.find("deep.rpl\n  3 bytes;"), std::string::npos) << deep.out.substr(0, 200);
    // Blocks are parted by one empty line.
    EXPECT_NE(deep.out.find("\n\n"), std::string::npos);

    // A file named outright is read whatever its name.
    std::string missing = dir.File("missing.rpl");
    DumpResult some = Dump({"--fields", missing, dir.File("notes.txt")});
    EXPECT_EQ(some.status, 1);
    EXPECT_EQ(some.err, "tarvik-dump: cannot open '" + missing + "': No such file or directory\n");
    EXPECT_EQ(CheckFieldsText(some.out, dir.File("notes.txt"), {'h', 'i'}), "") << some.out;
    DumpResult none = Dump({"--fields", "--json", missing});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());

    const std::vector<std::vector<std::string>> badTable = {
        {"--fields", "--csv", missing},
        {"--fields", "--diff", missing, missing},
        {"--fields"},
    };
    for (const std::vector<std::string>& args : badTable) {
        DumpResult bad = Dump(args);
        EXPECT_EQ(bad.status, 2) << args[1];
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find("Usage: tarvik-dump"), std::string::npos);
    }
    EXPECT_NE(Dump({"--help"}).out.find("--fields"), std::string::npos);
}

}  // namespace
