// make-golden-replays FOLDER: the replays that tarvik-dump's golden outputs
// are made from (tests/golden/cases.txt lays them out per case), written
// from field values. Each differs from the believable replay (which is
// samples/schwarzwald.rpl) in what its cases show.
#include <stdio.h>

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

struct GoldenFile {
    const char* name;  // written as NAME.rpl
    ReplayFixture (*fixture)();
    long size;    // the file cut to this size; -1 the whole fixture
    long extra;   // bytes of 0xAB after the fixture, past what is read
};

const GoldenFile GoldenFileTable[] = {
    {"changed", ChangedFixture, -1, 0},
    {"short", BelievableFixture, 600, 0},  // ends inside the fourth record's car
    {"cyrillic", CyrillicFixture, -1, 0},
    {"badgear", BadGearFixture, -1, 0},
    {"long", BelievableFixture, -1, 100},
    {"formula", FormulaFixture, -1, 0},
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
        if (!WriteBytes(path, bytes)) {
            fprintf(stderr, "make-golden-replays: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
