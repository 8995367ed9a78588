// A folder's replays in time: dates as text, timelines of a driver's
// setups, progressions of the fastest records and First seen, from pools
// of fixtures with dates.
#include <gtest/gtest.h>

#include <limits.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "history_format.h"
#include "replay_date.h"
#include "replay_history.h"
#include "test_support.h"

namespace {

struct DateCase {
    int64_t seconds;
    const char* text;
};

const DateCase DateCaseTable[] = {
    {1777659725, "2026-05-01T18:22:05Z"},
    {0, "1970-01-01T00:00:00Z"},
    {-1, "1969-12-31T23:59:59Z"},
    {315532799, "1979-12-31T23:59:59Z"},
    {1709208000, "2024-02-29T12:00:00Z"},
    {951825600, "2000-02-29T12:00:00Z"},
    {-11644473600LL, "1601-01-01T00:00:00Z"},
    {-62135596800LL, "0001-01-01T00:00:00Z"},
    {253402300799LL, "9999-12-31T23:59:59Z"},
    {-62135596801LL, DateOutOfRangeText},
    {253402300800LL, DateOutOfRangeText},
    {INT64_MIN, DateOutOfRangeText},
    {INT64_MAX, DateOutOfRangeText},
};

TEST(ReplayDate, UtcTextOrOutOfRange)
{
    for (const DateCase& c : DateCaseTable) {
        char text[ReplayDateSize + 8];
        bool written = FormatReplayDate(c.seconds, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.seconds;
        EXPECT_EQ(written, std::string(c.text) != DateOutOfRangeText) << c.seconds;
        EXPECT_EQ(IsWrittenDate(c.seconds), written) << c.seconds;
    }
}

// A replay of a driver and car on a track, with its date, its brake balance
// and second gear, and records (name, ticks) in its first places.
struct Race {
    const char* driver;
    const char* car;
    const char* track;
    int mirrored;
    int64_t date;
    int16_t brakeBalance;
    int32_t gear2;
    std::vector<std::pair<std::string, int32_t>> records;
};

ReplayFixture FixtureOf(const Race& race)
{
    ReplayFixture f = BelievableFixture();
    f.driver = race.driver;
    f.car = race.car;
    f.trackId = race.track;
    f.mirrored = race.mirrored;
    f.backward = 0;
    f.brakeBalance = race.brakeBalance;
    f.gears[1] = race.gear2;
    for (int k = 0; k < 8; k++) {
        bool given = k < static_cast<int>(race.records.size());
        std::string name = given ? race.records[k].first : "";
        int32_t ticks = given ? race.records[k].second : 0;
        f.records[k] = FixtureRecord{name, given ? "Ford RS200" : "", ticks, ticks};
    }
    return f;
}

HistoryPool PoolOf(const std::vector<Race>& races)
{
    HistoryPool pool;
    for (const Race& race : races)
        PoolHistoryReplay(pool, SummaryOfFixture(FixtureOf(race)), race.date);
    return pool;
}

const int32_t Minus010 = -6553;  // gear step "-0.10"
const int32_t Plus005 = 3276;    // "0.05"

// Anna's setups on the forest track, saved out of the order of their dates;
// others' replays beside them.
const std::vector<Race> AnnaRaceTable = {
    /* 0 */ {"Anna L.", "Ford", "Forest", 0, 300, 64, Plus005, {{"Bob", 5000}, {"Anna L.", 5500}}},
    /* 1 */ {"Anna L.", "Ford", "Forest", 0, 100, 55, Minus010, {{"Bob", 5000}}},
    /* 2 */ {"Anna L.", "Ford", "Forest", 0, 200, 55, Minus010, {{"Anna L.", 5600}, {"Anna L.", 5459}}},
    /* 3 */ {"Anna L.", "Ford", "Forest", 0, 200, 60, Minus010, {{"Anna L.", 5459}}},
    /* 4 */ {"Anna L.", "Lancia", "Forest", 0, 150, 55, Minus010, {{"Anna L.", 5000}}},
    /* 5 */ {"Bob", "Ford", "Forest", 0, 50, 55, Minus010, {{"Bob", 4000}}},
    /* 6 */ {"Anna L.", "Ford", "Forest", 1, 10, 55, Minus010, {{"Anna L.", 4000}}},
    /* 7 */ {"anna l.", "Ford", "Forest", 0, 10, 55, Minus010, {{"anna l.", 4000}}},
};

struct EntrySeen {
    uint32_t replay;
    bool hasBest;
    int32_t ticks;
    bool newBest;
    bool operator==(const EntrySeen& o) const
    {
        return replay == o.replay && hasBest == o.hasBest && (!hasBest || ticks == o.ticks) && newBest == o.newBest;
    }
};

void PrintTo(const EntrySeen& e, std::ostream* os)
{
    *os << "{replay " << e.replay << ", best " << e.hasBest << " " << e.ticks << ", new " << e.newBest << "}";
}

std::vector<EntrySeen> Seen(const Timeline& t)
{
    std::vector<EntrySeen> seen;
    for (const TimelineEntry& e : t.entries)
        seen.push_back(EntrySeen{e.replay, e.hasBest, e.bestTicks, e.newBest});
    return seen;
}

std::string ChangesLine(const HistoryPool& pool, uint32_t before, uint32_t after)
{
    std::string line;
    AppendChangesLine(line, HistoryChanges(pool, before, after), ProgramCodePage());
    return line;
}

TEST(SetupHistory, ByDateThenNameWithTheDriversBestAndNewBests)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    // Replays 2 and 3 share a date: natural order, here the pool's, then
    // by a rank that puts 3 first.
    std::vector<EntrySeen> expected = {
        {1, false, 0, false}, {2, true, 5459, true}, {3, true, 5459, false}, {0, true, 5500, false}};
    EXPECT_EQ(Seen(TimelineOf(pool, 0, HistoryWiden(), {}, {})), expected);
    std::vector<uint32_t> rank = {0, 1, 3, 2, 4, 5, 6, 7};
    std::vector<EntrySeen> ranked = {
        {1, false, 0, false}, {3, true, 5459, true}, {2, true, 5459, false}, {0, true, 5500, false}};
    EXPECT_EQ(Seen(TimelineOf(pool, 2, HistoryWiden(), rank, {})), ranked);
    // Any replay of the timeline gives it.
    EXPECT_EQ(Seen(TimelineOf(pool, 1, HistoryWiden(), {}, {})), expected);
}

TEST(SetupHistory, WidenedToAnyCarOrAnyDriver)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    HistoryWiden anyCar;
    anyCar.anyCar = true;
    Timeline cars = TimelineOf(pool, 0, anyCar, {}, {});
    std::vector<EntrySeen> expectedCars = {
        {1, false, 0, false}, {4, true, 5000, true}, {2, true, 5459, false}, {3, true, 5459, false},
        {0, true, 5500, false}};
    EXPECT_EQ(Seen(cars), expectedCars);
    EXPECT_EQ(cars.car, HistoryAnyText);
    EXPECT_EQ(pool.drivers[cars.driver], "Anna L.");

    // Of any driver: each replay's Best is its own driver's; "anna l." is
    // another driver (bytes compared), the mirrored track another timeline.
    HistoryWiden anyDriver;
    anyDriver.anyDriver = true;
    std::vector<EntrySeen> expectedDrivers = {
        {7, true, 4000, true}, {5, true, 4000, false}, {1, false, 0, false}, {2, true, 5459, false},
        {3, true, 5459, false}, {0, true, 5500, false}};
    EXPECT_EQ(Seen(TimelineOf(pool, 0, anyDriver, {}, {})), expectedDrivers);
    HistoryWiden both;
    both.anyCar = both.anyDriver = true;
    EXPECT_EQ(TimelineOf(pool, 0, both, {}, {}).entries.size(), 7u);
    EXPECT_EQ(TimelineOf(pool, 6, both, {}, {}).entries.size(), 1u);
}

TEST(SetupHistory, ChangesAsTheDiffShowsThemWithoutTheRecords)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    // 1 -> 2: records differ, nothing of the setup does.
    EXPECT_EQ(ChangesLine(pool, 1, 2), "");
    // In --diff's order of the fields, with its changes.
    EXPECT_EQ(ChangesLine(pool, 2, 0), "Gear 2 -0.10 \xE2\x86\x92 0.05, Brake Balance 25 \xE2\x86\x92 34");
    std::vector<FieldComparison> changes = HistoryChanges(pool, 2, 0);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].change, "+0.15");
    EXPECT_EQ(changes[1].change, "+9");
    // Widened, the driver and car are changes too, the file's texts decoded.
    EXPECT_EQ(ChangesLine(pool, 1, 4), "Car Ford \xE2\x86\x92 Lancia");
    EXPECT_EQ(ChangesLine(pool, 5, 0), "Driver Bob \xE2\x86\x92 Anna L., Gear 2 -0.10 \xE2\x86\x92 0.05, "
                                      "Brake Balance 25 \xE2\x86\x92 34");
}

// Changes are of what the window shows: stored values that differ but show
// the same (brake balances below the slider's travel, a gear past the one
// that stopped the gear pass) are none; one that shows otherwise is.
TEST(SetupHistory, ChangesOfWhatShowsNotOfTheStoredBytes)
{
    HistoryPool pool = PoolOf({
        {"A", "Ford", "Forest", 0, 1, 10, Minus010, {}},
        {"A", "Ford", "Forest", 0, 2, 20, Minus010, {}},
        {"A", "Ford", "Forest", 0, 3, 20, 12345, {}},
        {"A", "Ford", "Forest", 0, 4, 20, 54321, {}},
    });
    EXPECT_EQ(ChangesLine(pool, 0, 1), "");
    EXPECT_EQ(ChangesLine(pool, 1, 2), "Gear 2 -0.10 \xE2\x86\x92 -, Gear 3 0.15 \xE2\x86\x92 -, "
                                      "Gear 4 0.00 \xE2\x86\x92 -, Gear 5 -0.25 \xE2\x86\x92 -, "
                                      "Gear 6 0.30 \xE2\x86\x92 -, Gear Reverse -0.05 \xE2\x86\x92 -, "
                                      "Gear Final 0.10 \xE2\x86\x92 -");
    EXPECT_EQ(ChangesLine(pool, 2, 3), "");
    // Each pair as the comparison of the summaries themselves has it.
    for (uint32_t a = 0; a < 4; a++) {
        for (uint32_t b = 0; b < 4; b++) {
            std::vector<std::string> expected;
            ReplaySummary x;
            ReplaySummary y;
            RestoreHistorySummary(pool, a, x);
            RestoreHistorySummary(pool, b, y);
            for (const FieldComparison& f : CompareSummaries(x, y)) {
                if (f.differs && f.name.compare(0, 7, "Record ") != 0)
                    expected.push_back(f.name);
            }
            std::vector<std::string> names;
            for (const FieldComparison& f : HistoryChanges(pool, a, b))
                names.push_back(f.name);
            EXPECT_EQ(names, expected) << a << " " << b;
        }
    }
}

TEST(SetupHistory, TheSummaryKeptIsTheReplaysButForItsRecords)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    for (uint32_t i = 0; i < AnnaRaceTable.size(); i++) {
        ReplaySummary original = SummaryOfFixture(FixtureOf(AnnaRaceTable[i]));
        ReplaySummary kept;
        RestoreHistorySummary(pool, i, kept);
        for (const FieldComparison& f : CompareSummaries(original, kept)) {
            bool record = f.name.compare(0, 7, "Record ") == 0;
            EXPECT_EQ(f.differs, record && !f.a.empty() && f.a != "00:00:00") << i << " " << f.name;
        }
    }
}

TEST(SetupHistory, CopiesOnceUnderTheirFirstFileAndReplaysLeftOut)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    // 3 is a copy of 2 (whatever its date), 0 is gone.
    std::vector<uint32_t> firstOf = {BoardLeftOut, 1, 2, 2, 4, 5, 6, 7};
    std::vector<EntrySeen> expected = {{1, false, 0, false}, {2, true, 5459, true}};
    EXPECT_EQ(Seen(TimelineOf(pool, 3, HistoryWiden(), {}, firstOf)), expected);
    EXPECT_EQ(Seen(TimelineOf(pool, 0, HistoryWiden(), {}, firstOf)), expected);
}

TEST(SetupHistory, AnEmptyDriverHasNoBest)
{
    HistoryPool pool = PoolOf({{"", "Ford", "Forest", 0, 5, 55, 0, {{"", 100}, {"X", 200}}},
                               {"", "Ford", "Forest", 0, 6, 55, 0, {{"X", 150}}}});
    std::vector<EntrySeen> expected = {{0, false, 0, false}, {1, false, 0, false}};
    EXPECT_EQ(Seen(TimelineOf(pool, 1, HistoryWiden(), {}, {})), expected);
}

TEST(SetupHistory, EveryTimelineInBoardOrderThenDriversAndCarsAsBytes)
{
    HistoryPool pool = PoolOf(AnnaRaceTable);
    std::vector<Timeline> all = AllTimelines(pool, {}, {});
    std::vector<std::string> keys;
    size_t replays = 0;
    for (const Timeline& t : all) {
        keys.push_back(std::string(PooledTrackName(pool.records, t.key.track)) + "/" +
                       BoardDirectionText(t.key.direction) + "/" + pool.drivers[t.driver] + "/" + pool.cars[t.car]);
        replays += t.entries.size();
    }
    std::vector<std::string> expected = {
        "Schwarzwald/Forward/Anna L./Ford", "Schwarzwald/Forward/Anna L./Lancia", "Schwarzwald/Forward/Bob/Ford",
        "Schwarzwald/Forward/anna l./Ford", "Schwarzwald/Forward/Mirrored/Anna L./Ford"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(replays, AnnaRaceTable.size());
    EXPECT_EQ(Seen(all[0]), Seen(TimelineOf(pool, 0, HistoryWiden(), {}, {})));
}

struct StepSeen {
    uint32_t replay;
    std::string name;
    int32_t ticks;
    bool hasGain;
    int64_t gain;
    bool operator==(const StepSeen& o) const
    {
        return replay == o.replay && name == o.name && ticks == o.ticks && hasGain == o.hasGain &&
               (!hasGain || gain == o.gain);
    }
};

void PrintTo(const StepSeen& s, std::ostream* os)
{
    *os << "{replay " << s.replay << ", " << s.name << " " << s.ticks << ", gain " << s.hasGain << " " << s.gain << "}";
}

std::vector<StepSeen> StepsOf(const Progression& p)
{
    std::vector<StepSeen> seen;
    for (const ProgressionStep& s : p.steps)
        seen.push_back(StepSeen{s.replay, s.text->name, s.ticks, s.hasGain, s.gainTicks});
    return seen;
}

TEST(RecordProgression, AStepEachTimeAReplayHoldsAFasterRecordThanAnyBefore)
{
    // Any driver's replays hold the track's records; an empty name is an
    // empty place; equal times are no step.
    HistoryPool pool = PoolOf({
        {"A", "Ford", "Forest", 0, 40, 55, 0, {{"Old", 6000}, {"Older", 6100}}},
        {"B", "Ford", "Forest", 0, 10, 55, 0, {{"First", 7000}}},
        {"C", "Ford", "Forest", 0, 20, 55, 0, {{"", 10}, {"Same", 7000}}},
        {"D", "Ford", "Forest", 0, 50, 55, 0, {{"Slow", 9000}}},
        {"E", "Ford", "Forest", 0, 60, 55, 0, {{"Fast", 5000}, {"Faster", 4988}}},
        {"F", "Ford", "Forest", 1, 5, 55, 0, {{"Mirror", 100}}},
        {"G", "Ford", "Forest", 0, 45, 55, 0, {}},
    });
    std::vector<Progression> all = AllProgressions(pool, {}, {});
    ASSERT_EQ(all.size(), 2u);
    std::vector<StepSeen> expected = {{1, "First", 7000, false, 0}, {0, "Old", 6000, true, 1000},
                                      {4, "Faster", 4988, true, 1012}};
    EXPECT_EQ(StepsOf(all[0]), expected);
    EXPECT_EQ(all[0].replays, 6u);
    EXPECT_EQ(StepsOf(all[1]), (std::vector<StepSeen>{{5, "Mirror", 100, false, 0}}));
    EXPECT_EQ(StepsOf(ProgressionOf(pool, all[0].key, {}, {})), expected);
    // Without replay 1 (a copy of 2, which holds the same), the first step
    // is replay 2's.
    std::vector<uint32_t> firstOf = {0, 2, 2, 3, 4, 5, 6};
    EXPECT_EQ(StepsOf(ProgressionOf(pool, all[0].key, {}, firstOf))[0], (StepSeen{2, "Same", 7000, false, 0}));
}

TEST(RecordProgression, FirstSeenIsTheEarliestHoldersDate)
{
    HistoryPool pool = PoolOf({
        {"A", "Ford", "Forest", 0, 40, 55, 0, {{"Bob", 5000}}},
        {"B", "Ford", "Forest", 0, 30, 55, 0, {{"Bob", 5000}, {"Eve", 6000}}},
        {"C", "Ford", "Forest", 0, 30, 55, 0, {{"Bob", 5000}}},
    });
    std::vector<RecordBoard> boards = MergeRecordBoards(pool.records, {}, {});
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(boards[0].entries.size(), 2u);
    EXPECT_EQ(FirstHolder(pool, boards[0], boards[0].entries[0], {}), 1u);
    EXPECT_EQ(FirstHolder(pool, boards[0], boards[0].entries[0], {0, 2, 1}), 2u);
    EXPECT_EQ(pool.replays[FirstHolder(pool, boards[0], boards[0].entries[1], {})].date, 30);
    EXPECT_EQ(ProgressionOf(pool, boards[0].key, {}, {}).steps.size(), 1u);
}

}  // namespace
