// Writes COUNT replays with varied values for the bulk timing of
// tarvik-dump: make-replays DIR COUNT
//
// The files are DIR/r00000.rpl, DIR/r00001.rpl, ...; the same COUNT always
// gives the same files. About one file in fifty stores a gear ratio that is
// not a known step, as the odd real replay does.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "fixture_writer.h"
#include "gear_steps.h"
#include "replay_summary.h"
#include "track_table.h"

namespace {

const char* const DriverTable[] = {"M.Keller", "Anna L.", "J.Dupont", "S.Rossi", "T.Haas", "E.Berg"};
const char* const CarTable[] = {"Lancia Stratos", "Peugeot 205 T16", "Audi Quattro", "Ford RS200",
                                "Renault 5 Turbo", "Lancia 037"};

template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N])
{
    return N;
}

// A small fixed-seed generator: the files differ from one another, not
// from one run to the next.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

int Pick(uint32_t& state, int count)
{
    return static_cast<int>(NextRandom(state) % static_cast<uint32_t>(count));
}

ReplayFixture VariedFixture(uint32_t& r)
{
    ReplayFixture f = BelievableFixture();
    f.laps = 1 + Pick(r, 12);
    f.mirrored = Pick(r, 2);
    f.backward = Pick(r, 2);
    // The known tracks and, one time in TrackCount() + 1, an unknown one.
    int track = Pick(r, TrackCount() + 1);
    f.trackId = track < TrackCount() ? TrackIdAt(track) : "prototype";
    f.timeTableSelector = Pick(r, 2);
    for (int k = 0; k < 8; k++) {
        f.records[k].name = DriverTable[Pick(r, CountOf(DriverTable))];
        f.records[k].car = CarTable[Pick(r, CountOf(CarTable))];
        f.records[k].firstTicks = 4000 + Pick(r, 20000);
        f.records[k].secondTicks = 4000 + Pick(r, 20000);
    }
    f.damage = static_cast<int8_t>(Pick(r, 2));
    f.automatic = static_cast<int8_t>(Pick(r, 2));
    for (int k = 0; k < 8; k++)
        f.gears[k] = RatioStepValue(Pick(r, RatioStepCount));
    if (Pick(r, 50) == 0)
        f.gears[Pick(r, 8)] = 12345;
    f.downforceLeft = Pick(r, 40);
    f.downforceRight = Pick(r, 40);
    f.brakeBalance = static_cast<int16_t>(30 + Pick(r, 41));
    f.rideHeight = static_cast<int16_t>(Pick(r, 41) - 20);
    f.travel = static_cast<int16_t>(Pick(r, 61) - 30);
    f.toeIn = static_cast<int16_t>(Pick(r, 11) - 5);
    f.stiffness = 45875 + Pick(r, 52429);
    f.tirePressureLeft = 20 + Pick(r, 20);
    f.tirePressureRight = 20 + Pick(r, 20);
    f.driver = DriverTable[Pick(r, CountOf(DriverTable))];
    f.car = CarTable[Pick(r, CountOf(CarTable))];
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || atol(argv[2]) <= 0) {
        fputs("Usage: make-replays DIR COUNT\n", stderr);
        return 2;
    }
    long count = atol(argv[2]);
    uint32_t state = 20250101u;
    for (long i = 0; i < count; i++) {
        char name[32];
        snprintf(name, sizeof name, "/r%05ld.rpl", i);
        std::string path = std::string(argv[1]) + name;
        if (!WriteReplayFile(path, VariedFixture(state))) {
            fprintf(stderr, "make-replays: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
