// Writes the replays that the Kaitai check parses beside tarvik-seeds' files:
// make-kaitai-fixtures DIR (DIR/sweep-NN.rpl). Each file differs from its
// neighbours in every field: across the series every gear takes every ratio
// step, every track and direction comes up, the selector is zero, one and
// other values, the tuning values run past both ends of their sliders, and
// the texts hold every byte from 0x01 to 0xFF, some filling their width.
#include <stdio.h>

#include <string>

#include "fixture_writer.h"

namespace {

const int SweepCount = 84;

// The 21 stored ratio steps, -0.50 to +0.50 in 16.16, truncated toward zero.
const int32_t RatioStepTable[21] = {
    -32768, -29491, -26214, -22937, -19660, -16384, -13107, -9830, -6553, -3276, 0,
    3276, 6553, 9830, 13107, 16384, 19660, 22937, 26214, 29491, 32768,
};

const char* const TrackIdTable[] = {
    "alps", "Forest", "foothills", "castle", "farmland", "canyon", "coastal",
    "industrial", "AutoBahn", "monaco1", "monaco2", "monaco3", "monaco4", "monaco5",
    "Monaco1", "AUTOBAHN", "alps\x01", "",
};
const int TrackIdCount = sizeof TrackIdTable / sizeof TrackIdTable[0];

const int32_t SelectorTable[] = {0, 1, -1, 2, 65536, INT32_MIN};
const int SelectorCount = sizeof SelectorTable / sizeof SelectorTable[0];

// width bytes (or fewer when short) running through 0x01..0xFF from start.
std::string ByteRun(int start, int width, bool full)
{
    std::string text;
    int length = full ? width : width - 1 - start % 5;
    for (int j = 0; j < length; j++)
        text += static_cast<char>(1 + (start + j) % 255);
    return text;
}

ReplayFixture SweepFixture(int i)
{
    ReplayFixture f = BelievableFixture();
    f.laps = i % 7 == 6 ? -i : i + 1;
    f.mirrored = i % 2;
    f.backward = (i / 2) % 2;
    if (i % 11 == 10)
        f.mirrored = 2;
    if (i % 13 == 12)
        f.backward = -1;
    f.trackId = TrackIdTable[i % TrackIdCount];
    f.timeTableSelector = SelectorTable[i % SelectorCount];
    for (int k = 0; k < 8; k++) {
        f.records[k].name = ByteRun(i * 61 + k * 32, 32, (i + k) % 3 == 0);
        f.records[k].car = ByteRun(i * 61 + k * 32 + 128, 32, (i + k) % 4 == 0);
        f.records[k].firstTicks = 3000 + 97 * i + 13 * k;
        f.records[k].secondTicks = 9000 + 89 * i + 17 * k;
        // 1/64 s steps around a minute and a sign change
        if (i % 9 == 8)
            f.records[k].firstTicks = -(i * 8 + k);
    }
    f.damage = static_cast<int8_t>(i % 3 == 2 ? -i : i % 2);
    f.automatic = static_cast<int8_t>(i % 5 == 4 ? i : (i / 3) % 2);
    // Every gear a different step in each file; every step in every gear.
    for (int k = 0; k < 8; k++)
        f.gears[k] = RatioStepTable[(i + 5 * k) % 21];
    f.downforceLeft = 100 + i;
    f.downforceRight = -200 - 3 * i;
    f.tirePressureLeft = 20 + i % 17;
    f.tirePressureRight = 40 - i % 23;
    f.brakeBalance = static_cast<int16_t>(25 + i);
    f.rideHeight = static_cast<int16_t>(-24 + i * 48 / SweepCount);
    f.travel = static_cast<int16_t>(-34 + i * 68 / SweepCount);
    f.toeIn = static_cast<int16_t>(-7 + i * 14 / SweepCount);
    f.stiffness = 40000 + i * 777;  // 0.61 to 1.59 in 16.16
    f.driver = ByteRun(i * 7 + 200, 8, i % 4 == 1);
    f.car = ByteRun(i * 11 + 60, 15, i % 4 == 2);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("Usage: make-kaitai-fixtures DIR\n", stderr);
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 0; i < SweepCount; i++) {
        char name[32];
        snprintf(name, sizeof name, "/sweep-%02d.rpl", i);
        if (!WriteReplayFile(dir + name, SweepFixture(i))) {
            fprintf(stderr, "make-kaitai-fixtures: cannot write '%s%s'\n", dir.c_str(), name);
            return 1;
        }
    }
    printf("make-kaitai-fixtures: %d files in %s\n", SweepCount, dir.c_str());
    return 0;
}
