// make-golden-replays FOLDER: the replays (and aliases files) that
// tarvik-dump's golden outputs are made from (tests/golden/cases.txt lays
// them out per case), written from field values, each replay with a date of
// its own (its last-write time). Each differs from the believable replay (which is
// samples/schwarzwald.rpl) in what its cases show.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixture_writer.h"

namespace {

// The believable replay with four fields changed: the car, the brake
// balance, the second gear's step and the first record's time.
ReplayFixture ChangedFixture()
{
    ReplayFixture f = BelievableFixture();
    f.car = "Lancia 037";
    f.brakeBalance = 60;
    f.gears[1] = 3276;  // -0.10 -> 0.05
    f.records[0].firstTicks = 5880;
    return f;
}

// Texts in Windows-1251 bytes, on another track, driven backward: under
// Windows-1252 the same bytes read as accented Latin letters. 0x81 is
// Ѓ in 1251 and has no character in 1252; 0x8A is Љ in 1251 and Š
// in 1252; 0x88 is € in 1251 and ˆ in 1252.
ReplayFixture CyrillicFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "canyon";
    f.backward = 1;
    f.driver = "\xC8.\xCF\xE5\xF2\xF0\xEE\xE2";  // И.Петров
    f.car = "\xC2\xC0\xC7-2106 \xC6\xE8\xE3\xF3\xEB\xE8";  // ВАЗ-2106 Жигули
    f.records[0].name = "\xC0\xED\xED\xE0 \xD1\xE8\xE4\xEE\xF0\xEE\xE2\xE0";  // Анна Сидорова
    f.records[0].car = "\xC2\xEE\xEB\xE3\xE0 \xC3\xC0\xC7-24";  // Волга ГАЗ-24
    f.records[1].name = f.driver;
    f.records[1].car = f.car;
    f.records[2].name = "\x8A\x81 \x88 100";  // ЉЃ € 100 in 1251
    f.records[2].car = "\x8A" "koda 130 RS";  // Љkoda in 1251, Škoda in 1252
    return f;
}

// A second gear's step that is not one of the known ones: the gear pass's
// line on stderr.
ReplayFixture BadGearFixture()
{
    ReplayFixture f = BelievableFixture();
    f.gears[2] = 12345;
    return f;
}

// Texts that a spreadsheet would run as formulas, and texts that CSV quotes
// (a comma, a quote, a line break); negative numbers, which stay as they are.
ReplayFixture FormulaFixture()
{
    ReplayFixture f = BelievableFixture();
    f.driver = "=1+1";
    f.car = "-=Ace=-";
    f.records[0].name = "=HYPERLINK(\"http://e.x\",\"y\")";
    f.records[1].name = " =x";
    f.records[2].name = "@SUM(A1)";
    f.records[3].car = "+1";
    f.records[4].name = "Ace, \"the\" one";
    f.records[5].name = "\r\nCR";
    f.records[6].name = "\tTab";
    f.laps = -1;
    f.downforceLeft = -3;
    f.records[7].firstTicks = -1;
    return f;
}

// One driver's setups on the forest track, one after another: each
// changes something of the one before, and its first record is the
// driver's own time with it.
ReplayFixture SetupFixture(int16_t brakeBalance, int32_t gear2, int32_t laps, int32_t ticks)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "Anna L.";
    f.car = "Ford RS200";
    f.brakeBalance = brakeBalance;
    f.gears[1] = gear2;
    f.laps = laps;
    f.records[0] = FixtureRecord{"Anna L.", "Ford RS200", ticks, ticks};
    return f;
}

// The first: 01:27:50, brake balance 25.
ReplayFixture Setup1Fixture()
{
    return SetupFixture(55, -6553, 3, 5600);
}

// Brake balance 25 -> 34: 01:25:29, a new best and the track's record.
ReplayFixture Setup2Fixture()
{
    return SetupFixture(64, -6553, 3, 5459);
}

// Gear 2 -0.10 -> 0.05 and five laps: 01:25:93, no better.
ReplayFixture Setup3Fixture()
{
    return SetupFixture(64, 3276, 5, 5500);
}

// Another driver in the same car, none of whose records are his.
ReplayFixture RivalFixture()
{
    ReplayFixture f = SetupFixture(55, -6553, 3, 5700);
    f.driver = "B. Olsen";
    return f;
}

// An empty driver's name, with records of empty names (empty places).
ReplayFixture NamelessFixture()
{
    ReplayFixture f = BelievableFixture();
    f.driver = "";
    f.records[0] = FixtureRecord{"", "Ford RS200", 100, 100};
    return f;
}

// Names made of markup and quotes, control characters and bytes that
// Windows-1252 leaves undefined (0x81, 0x8D), and one driver under three
// spellings (the aliases files below merge them).
ReplayFixture MarkupFixture()
{
    ReplayFixture f = BelievableFixture();
    const FixtureRecord records[8] = {
        {"<script>alert(1)</script>", "Audi & Co", 5800, 5800},
        {"\"><img src=x onerror=alert(1)>", "'quoted'", 5850, 5850},
        {"Anna L.", "Audi Quattro", 5900, 5900},
        {"Anna Lindqvist", "Audi Quattro", 5950, 5950},
        {"Ctrl\x01\x1F\x7Fname", "Bad\x81\x8D byte", 6000, 6000},
        {"ANNA", "Lancia 037", 6100, 6100},
        {"B\xF6rje", "Saab 96", 6200, 6200},
        {"Anna L.", "Lancia 037", 6300, 6300},
    };
    for (int k = 0; k < 8; k++)
        f.records[k] = records[k];
    return f;
}

// The aliases files of the cases: UTF-8 text, as a league writes them.
struct GoldenText {
    const char* name;
    const char* text;
};

const GoldenText GoldenTextTable[] = {
    {"aliases.txt",
     "# The league's names\n"
     "Anna L. = Anna Lindqvist\r\n"
     "ANNA = Anna Lindqvist\n"
     "\n"
     "  B\xC3\xB6rje   =  <b>B\xC3\xB6rje</b> \"B\" & 'co'  \n"
     "<script>alert(1)</script> = Script Kiddie\n"},
    // Line 4 has no '=': the run stops there.
    {"bad-aliases.txt", "Anna L. = Anna Lindqvist\n# a comment\n\nAnna Lindqvist\n"},
    // A name on the left twice.
    {"twice-aliases.txt", "Anna L. = Anna Lindqvist\nANNA = Anna\nAnna L. = Anna\n"},
};

struct GoldenFile {
    const char* name;  // written as NAME.rpl
    ReplayFixture (*fixture)();
    long size;    // the file cut to this size; -1 the whole fixture
    long extra;   // bytes of 0xAB after the fixture, past what is read
    int64_t date;  // the file's last-write time, seconds since 1970 (UTC)
};

const GoldenFile GoldenFileTable[] = {
    {"changed", ChangedFixture, -1, 0, 1776240000},  // 2026-04-15T08:00:00Z
    {"short", BelievableFixture, 600, 0, 1776243600},  // ends inside the fourth record's car
    {"cyrillic", CyrillicFixture, -1, 0, 1776247200},
    {"badgear", BadGearFixture, -1, 0, 1776250800},
    {"long", BelievableFixture, -1, 100, 1776254400},
    {"formula", FormulaFixture, -1, 0, 1776258000},
    {"setup1", Setup1Fixture, -1, 0, 1777659725},  // 2026-05-01T18:22:05Z
    {"setup2", Setup2Fixture, -1, 0, 1777713000},  // 2026-05-02T09:10:00Z
    {"setup3", Setup3Fixture, -1, 0, 1777802400},  // 2026-05-03T10:00:00Z
    {"rival", RivalFixture, -1, 0, 1777680000},    // 2026-05-02T00:00:00Z
    {"nameless", NamelessFixture, -1, 0, 1777680000},
    {"markup", MarkupFixture, -1, 0, 1776261600},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: make-golden-replays FOLDER\n", stderr);
        return 2;
    }
    for (const GoldenFile& file : GoldenFileTable) {
        std::vector<unsigned char> bytes = BuildReplayBytes(file.fixture());
        if (file.size >= 0)
            bytes.resize(static_cast<size_t>(file.size));
        bytes.insert(bytes.end(), static_cast<size_t>(file.extra), 0xAB);
        std::string path = std::string(argv[1]) + "/" + file.name + ".rpl";
        if (!WriteBytes(path, bytes) || !SetFileDate(path, file.date)) {
            fprintf(stderr, "make-golden-replays: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    for (const GoldenText& file : GoldenTextTable) {
        std::string path = std::string(argv[1]) + "/" + file.name;
        const char* text = file.text;
        if (!WriteBytes(path, std::vector<unsigned char>(text, text + strlen(text)))) {
            fprintf(stderr, "make-golden-replays: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
