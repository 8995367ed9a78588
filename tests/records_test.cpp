// The records pass: which time table, names and cars, time texts.
#include <gtest/gtest.h>

#include "test_support.h"
#include "shown_text.h"

namespace {

// Each test changes a believable fixture, loads it through a temporary file and compares the
// shared Summary with the fixture's own values. The load is asserted to return 0 before Summary is
// read, and SetUp resets Summary so that nothing from an earlier test can satisfy a check.
class Records : public ::testing::Test {
protected:
    void SetUp() override { ResetTestSummary(); }
    TempDir dir;
};

TEST_F(Records, SelectorPicksTheTimeTable)
{
    // 0 picks secondTicks and everything else firstTicks. The last value has three zero low bytes,
    // so a selector narrowed to 8 or 16 bits would pick the wrong table.
    const int32_t selectors[] = {0, 1, -1, 0x01000000};
    for (int32_t selector : selectors) {
        ReplayFixture f = BelievableFixture();
        f.timeTableSelector = selector;
        ASSERT_EQ(LoadFixture(dir, f), 0);
        for (int k = 0; k < 8; k++) {
            const FixtureRecord& r = f.records[k];
            int32_t ticks = selector != 0 ? r.firstTicks : r.secondTicks;
            EXPECT_EQ(Summary.records[k].ticks, ticks) << selector << " " << k;
            char text[TimeTextSize];
            FormatRecordTime(ticks, text, sizeof text);
            EXPECT_STREQ(TimeText(Summary.records[k]).c_str(), text);
            // Names and cars do not move with the selector.
            EXPECT_EQ(Summary.records[k].name, r.name);
            EXPECT_EQ(Summary.records[k].car, r.car);
        }
    }
}

TEST_F(Records, BelievableTimes)
{
    ASSERT_EQ(LoadFixture(dir, BelievableFixture()), 0);
    // At 64 ticks a second, 6120 ticks are 95.625 s; the hundredths are cut, not rounded.
    EXPECT_STREQ(TimeText(Summary.records[0]).c_str(), "01:35:62");  // 6120 ticks
    EXPECT_STREQ(TimeText(Summary.records[7]).c_str(), "01:43:28");  // 6610 ticks
}

TEST_F(Records, FullWidthNamesAndCars)
{
    ReplayFixture f = BelievableFixture();
    for (int k = 0; k < 8; k++) {
        f.records[k].name = std::string(32, static_cast<char>('A' + k));
        f.records[k].car = std::string(32, static_cast<char>('a' + k));
    }
    ASSERT_EQ(LoadFixture(dir, f), 0);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(Summary.records[k].name, std::string(32, static_cast<char>('A' + k)));
        EXPECT_EQ(Summary.records[k].car, std::string(32, static_cast<char>('a' + k)));
    }
}

}  // namespace
