/*
 * Builds malformed and extreme replay files in memory, as byte vectors that callers write or load
 * themselves. The bytes come either raw, from one repeated value or a seeded generator, or from
 * the believable fixture, altered field by field and then serialized with BuildReplayBytes. The
 * layout table is turned into file lengths that cut the layout at field edges, and SeedFiles
 * gathers all of these under names. Only constant tables are shared, so no function here depends
 * on an earlier call.
 */
#include "hostile_files.h"

#include <stdio.h>

#include <algorithm>
#include <random>

#include "replay_layout.h"

using namespace Layout;

// Row order does not matter, because FieldBoundaryCuts sorts what it derives; offset and width do.
// A row added here can add cuts to both the seed set and the hostile tests.
const LayoutField LayoutFieldTable[] = {
    {"laps", Laps, 4},
    {"mirrored flag", MirroredFlag, 4},
    {"backward flag", BackwardFlag, 4},
    {"track identifier", TrackId, TrackIdWidth},
    {"time-table selector", TimeTableSelector, 4},
    {"time 1, first table", FirstTimes + 0, 4},
    {"time 2, first table", FirstTimes + 4, 4},
    {"time 3, first table", FirstTimes + 8, 4},
    {"time 4, first table", FirstTimes + 12, 4},
    {"time 5, first table", FirstTimes + 16, 4},
    {"time 6, first table", FirstTimes + 20, 4},
    {"time 7, first table", FirstTimes + 24, 4},
    {"time 8, first table", FirstTimes + 28, 4},
    {"time 1, second table", SecondTimes + 0, 4},
    {"time 2, second table", SecondTimes + 4, 4},
    {"time 3, second table", SecondTimes + 8, 4},
    {"time 4, second table", SecondTimes + 12, 4},
    {"time 5, second table", SecondTimes + 16, 4},
    {"time 6, second table", SecondTimes + 20, 4},
    {"time 7, second table", SecondTimes + 24, 4},
    {"time 8, second table", SecondTimes + 28, 4},
    {"record name 1", RecordNames + 0 * RecordTextWidth, RecordTextWidth},
    {"record name 2", RecordNames + 1 * RecordTextWidth, RecordTextWidth},
    {"record name 3", RecordNames + 2 * RecordTextWidth, RecordTextWidth},
    {"record name 4", RecordNames + 3 * RecordTextWidth, RecordTextWidth},
    {"record name 5", RecordNames + 4 * RecordTextWidth, RecordTextWidth},
    {"record name 6", RecordNames + 5 * RecordTextWidth, RecordTextWidth},
    {"record name 7", RecordNames + 6 * RecordTextWidth, RecordTextWidth},
    {"record name 8", RecordNames + 7 * RecordTextWidth, RecordTextWidth},
    {"record car 1", RecordCars + 0 * RecordTextWidth, RecordTextWidth},
    {"record car 2", RecordCars + 1 * RecordTextWidth, RecordTextWidth},
    {"record car 3", RecordCars + 2 * RecordTextWidth, RecordTextWidth},
    {"record car 4", RecordCars + 3 * RecordTextWidth, RecordTextWidth},
    {"record car 5", RecordCars + 4 * RecordTextWidth, RecordTextWidth},
    {"record car 6", RecordCars + 5 * RecordTextWidth, RecordTextWidth},
    {"record car 7", RecordCars + 6 * RecordTextWidth, RecordTextWidth},
    {"record car 8", RecordCars + 7 * RecordTextWidth, RecordTextWidth},
    {"damage flag", DamageFlag, 1},
    {"automatic flag", AutomaticFlag, 1},
    {"final drive", FinalDrive, 4},
    {"reverse gear", ReverseGear, 4},
    {"1st gear", FirstGear + 0 * GearStride, 4},
    {"2nd gear", FirstGear + 1 * GearStride, 4},
    {"3rd gear", FirstGear + 2 * GearStride, 4},
    {"4th gear", FirstGear + 3 * GearStride, 4},
    {"5th gear", FirstGear + 4 * GearStride, 4},
    {"6th gear", FirstGear + 5 * GearStride, 4},
    {"downforce right", DownforceRight, 4},
    {"downforce left", DownforceLeft, 4},
    {"brake balance", BrakeBalance, 2},
    {"ride height", RideHeight, 2},
    {"travel", Travel, 2},
    {"toe-in", ToeIn, 2},
    {"stiffness", Stiffness, 4},
    {"tire pressure right", TirePressureRight, 4},
    {"tire pressure left", TirePressureLeft, 4},
    {"driver name", DriverName, DriverNameWidth},
    {"car name", CarName, CarNameWidth},
};

// The header declares the table without a size, so other files cannot apply sizeof to it and need
// this count.
const int LayoutFieldCount = static_cast<int>(sizeof LayoutFieldTable / sizeof LayoutFieldTable[0]);

// Each field has two edges and each edge proposes three sizes. A one-byte field at offset 100, for
// example, gives 99, 100, 101 and then 100, 101, 102, which leaves four sizes once repeats are
// gone.
std::vector<long> FieldBoundaryCuts()
{
    std::vector<long> cuts;
    for (int i = 0; i < LayoutFieldCount; i++) {
        const LayoutField& f = LayoutFieldTable[i];
        const long edges[2] = {f.offset, f.offset + f.width};
        for (long edge : edges) {
            for (long size = edge - 1; size <= edge + 1; size++) {
                // Drops -1, which a field starting at 0 would give, and sizes past the full
                // layout. Callers add the size to begin() of a full-length vector, so a value
                // outside this range would be undefined behavior there.
                if (size >= 0 && size <= FullSize)
                    cuts.push_back(size);
            }
        }
    }
    // std::unique removes only equal neighbors, so the sort has to come first. Fields that touch
    // share an edge and propose the same sizes twice.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

std::vector<unsigned char> FilledBytes(unsigned char value, long size)
{
    return std::vector<unsigned char>(static_cast<size_t>(size), value);
}

std::vector<unsigned char> RandomBytes(uint32_t seed, long size)
{
    // mt19937's output is fixed by the standard; distributions are not.
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    // One draw per byte, keeping the top eight bits of each 32-bit word, so a shorter size with
    // the same seed gives a prefix of the longer result.
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random() >> 24);
    return bytes;
}

ReplayFixture FullWidthTextFixture()
{
    ReplayFixture f = BelievableFixture();
    f.trackId = "monaco1Xmona";  // 12 bytes: no entry of the track table
    f.driver = "Driver#8";
    f.car = "Car name of 15!";
    // Each record gets its own letter, 'A' to 'H' for names and 'a' to 'h' for cars, so text taken
    // from a neighboring record shows up in a comparison.
    for (int k = 0; k < RecordCount; k++) {
        f.records[k].name = std::string(RecordTextWidth, static_cast<char>('A' + k));
        f.records[k].car = std::string(RecordTextWidth, static_cast<char>('a' + k));
    }
    return f;
}

std::vector<unsigned char> TextsWithoutNulBytes()
{
    std::vector<unsigned char> b = BuildReplayBytes(FullWidthTextFixture());
    // Names run into the cars and the cars into uninterpreted bytes; the
    // other texts are followed by uninterpreted bytes or by the file's end.
    PutText(b, TrackId + TrackIdWidth, "!", 1);
    // One mark after the last car serves all the record texts, since each of the others is
    // followed directly by the next text's letter.
    PutText(b, RecordCars + RecordCount * RecordTextWidth, "!", 1);
    PutText(b, DriverName + DriverNameWidth, "!", 1);
    PutText(b, CarName + CarNameWidth, "!!!!", 4);
    return b;
}

namespace {

const char* const TrackIdTable[] = {
    "alps", "Forest", "foothills", "castle", "farmland", "canyon", "coastal",
    "industrial", "AutoBahn", "monaco1", "monaco2", "monaco3", "monaco4", "monaco5",
    "Alps", "forest", "",
};

// Gear values around the table's edges and its rounding.
const int32_t OddGearTable[] = {3277, 3275, -3277, 32769, -32769, 65536, 1, -1,
                                INT32_MIN, INT32_MAX};

// A tick is 1.5625 hundredths of a second. 1374389534 ticks give 2147483646.875, the last positive
// count whose hundredths fit in 32 bits, and -1374389535 truncates to exactly INT32_MIN. 384000
// ticks are 600000 hundredths, or 100 minutes.
const int32_t OddTicksTable[] = {-1, INT32_MIN, INT32_MAX, 1374389534, -1374389535, 384000};

void Add(std::vector<HostileFile>& files, const std::string& name, std::vector<unsigned char> bytes)
{
    files.push_back({name, std::move(bytes)});
}

void AddFixture(std::vector<HostileFile>& files, const std::string& name, const ReplayFixture& f)
{
    Add(files, name, BuildReplayBytes(f));
}

}  // namespace

std::vector<HostileFile> SeedFiles()
{
    std::vector<HostileFile> files;
    char name[64];
    const ReplayFixture believable = BelievableFixture();
    AddFixture(files, "believable", believable);

    int i = 0;
    // The three low bits of i set the flags, so eight tracks in a row cover every combination. At
    // i = 5 the file is mirrored, not backward, has selector 1 and is named track-05. The
    // increment in the name's line must stay after the flags.
    for (const char* id : TrackIdTable) {
        ReplayFixture f = believable;
        f.trackId = id;
        f.mirrored = i & 1;
        f.backward = (i >> 1) & 1;
        f.timeTableSelector = (i >> 2) & 1;
        snprintf(name, sizeof name, "track-%02d", i++);
        AddFixture(files, name, f);
    }

    const std::vector<unsigned char> full = BuildReplayBytes(believable);
    for (long size : FieldBoundaryCuts()) {
        snprintf(name, sizeof name, "cut-%04ld", size);
        Add(files, name, std::vector<unsigned char>(full.begin(), full.begin() + size));
    }

    Add(files, "all-00", FilledBytes(0x00, Layout::FullSize));
    Add(files, "all-ff", FilledBytes(0xFF, Layout::FullSize));
    Add(files, "random-full", RandomBytes(1, Layout::FullSize));
    Add(files, "random-short", RandomBytes(2, 1000));
    Add(files, "random-long", RandomBytes(3, Layout::FullSize + 517));
    Add(files, "texts-without-nul", TextsWithoutNulBytes());

    // Puts a different odd value in a different gear each time and leaves the others believable.
    // The last two table values are reached only by the loop below, which gives all gears the same
    // value.
    for (int k = 0; k < 8; k++) {
        ReplayFixture f = believable;
        f.gears[k] = OddGearTable[k];
        snprintf(name, sizeof name, "odd-gear-%d", k);
        AddFixture(files, name, f);
    }
    for (size_t v = 0; v < sizeof OddGearTable / sizeof OddGearTable[0]; v++) {
        ReplayFixture f = believable;
        for (int32_t& g : f.gears)
            g = OddGearTable[v];
        snprintf(name, sizeof name, "odd-gears-all-%zu", v);
        AddFixture(files, name, f);
    }

    ReplayFixture times = believable;
    // The second table gets the values in reverse, so record 0 holds -1 and 384000. With six
    // values no record has the same time in both tables, and reading the wrong one is visible.
    for (int k = 0; k < 6; k++) {
        times.records[k].firstTicks = OddTicksTable[k];
        times.records[k].secondTicks = OddTicksTable[5 - k];
    }
    AddFixture(files, "odd-times", times);
    // Reuses the odd times, so the two files differ in the selector alone.
    times.timeTableSelector = -1;
    AddFixture(files, "odd-times-first", times);

    // One file carries all the extremes: flags that are neither 0 nor 1, and limits of the one-,
    // two- and four-byte fields.
    ReplayFixture flags = believable;
    flags.mirrored = 2;
    flags.backward = -1;
    flags.damage = -128;
    flags.automatic = 127;
    flags.laps = INT32_MIN;
    flags.rideHeight = INT16_MIN;
    flags.travel = INT16_MAX;
    flags.toeIn = -1;
    flags.brakeBalance = INT16_MIN;
    flags.stiffness = INT32_MIN;
    flags.downforceLeft = INT32_MAX;
    flags.tirePressureRight = INT32_MIN;
    AddFixture(files, "odd-flags", flags);
    return files;
}
