// Code-to-text tables: track names, record times, gear-ratio labels.
#include <gtest/gtest.h>
#include <limits.h>

#include "gear_steps.h"
#include "record_time.h"
#include "replay_summary.h"
#include "track_table.h"

namespace {

struct TrackCase {
    const char* id;
    const char* name;  // null: no row
};

// The rows without a name differ from real ids only by case, a trailing space or a missing digit,
// or are empty. The literal for foothills is split because a hex escape takes in every hex digit
// that follows, and the e of "es" is one.
const TrackCase TrackCaseTable[] = {
    {"alps", "Alps"},
    {"Forest", "Schwarzwald"},
    {"foothills", "Pyr\xE8n\xE8" "es"},
    {"castle", "Auvergne"},
    {"farmland", "Normandie"},
    {"canyon", "Corsica"},
    {"coastal", "C\xF4te d'Azur"},
    {"industrial", "Zone Industrielle"},
    {"AutoBahn", "Autobahn"},
    {"monaco1", "Monte Carlo Circuit 1"},
    {"monaco2", "Monte Carlo Circuit 2"},
    {"monaco3", "Monte Carlo Circuit 3"},
    {"monaco4", "Monte Carlo Circuit 4"},
    {"monaco5", "Monte Carlo Circuit 5"},
    {"Alps", nullptr},
    {"forest", nullptr},
    {"Autobahn", nullptr},
    {"alps ", nullptr},
    {"monaco", nullptr},
    {"", nullptr},
};

TEST(TrackTable, ExactCaseSensitiveMatch)
{
    for (const TrackCase& c : TrackCaseTable) {
        const char* name = FindTrackName(c.id);
        // A missing row must give a null pointer, not an empty string, so the two outcomes need
        // different checks.
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.id;
        else
            EXPECT_STREQ(name, c.name) << c.id;
    }
}

TEST(TrackTable, NamesAreWindows1252Bytes)
{
    // The accented letters are single bytes: o-circumflex 0xF4, e-grave 0xE8.
    EXPECT_EQ(strlen(FindTrackName("coastal")), 11u);
    EXPECT_EQ(static_cast<unsigned char>(FindTrackName("coastal")[1]), 0xF4);
    const char* pyrenees = FindTrackName("foothills");
    EXPECT_EQ(strlen(pyrenees), 8u);
    EXPECT_EQ(static_cast<unsigned char>(pyrenees[3]), 0xE8);
    EXPECT_EQ(static_cast<unsigned char>(pyrenees[5]), 0xE8);
}

struct TimeCase {
    int32_t ticks;
    const char* text;
};

// The expected texts follow from 64 ticks per second, with the hundredths truncated toward zero.
// For 5910 ticks, 5910 / 64 is 92.34375 seconds, shown as 01:32:34. Minutes are not wrapped into
// hours and may take more than two digits.
const TimeCase TimeCaseTable[] = {
    {0, "00:00:00"},
    {3, "00:00:04"},          // 4.6875 hundredths, truncated
    {64, "00:01:00"},
    {100, "00:01:56"},        // 156.25 hundredths
    {64 * 60, "01:00:00"},
    {64 * 60 * 100, "100:00:00"},
    {5910, "01:32:34"},
    {-3, "-00:00:04"},
    {-100, "-00:01:56"},
    {INT32_MAX, "559240:31:98"},   // hundredths no longer fit an int32
    {INT32_MIN, "-559240:32:00"},
};

TEST(FormatRecordTime, MinutesSecondsHundredths)
{
    for (const TimeCase& c : TimeCaseTable) {
        char text[TimeTextSize];
        FormatRecordTime(c.ticks, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.ticks;
    }
}

// The full text would be "100:00:00"; six bytes leave room for five characters and the terminator.
TEST(FormatRecordTime, SmallBufferIsCutAndTerminated)
{
    char text[6] = "xxxxx";
    FormatRecordTime(64 * 60 * 100, text, sizeof text);
    EXPECT_STREQ(text, "100:0");
}

struct RatioCase {
    int32_t stored;
    int index;
};

// Stored values are 16.16 fixed point, in steps of 0.05 truncated toward zero: 0.05 * 65536 is
// 3276.8, stored as 3276. Indexes 0 to 9 run from -0.05 down to -0.5, 10 is zero, and 11 to 20 run
// from 0.05 up to 0.5. A value one off a step gives -1, as no nearest match is taken.
const RatioCase RatioCaseTable[] = {
    {-3276, 0},   {-6553, 1},   {-9830, 2},   {-13107, 3},  {-16384, 4},  {-19660, 5},
    {-22937, 6},  {-26214, 7},  {-29491, 8},  {-32768, 9},  {0, 10},      {3276, 11},
    {6553, 12},   {9830, 13},   {13107, 14},  {16384, 15},  {19660, 16},  {22937, 17},
    {26214, 18},  {29491, 19},  {32768, 20},
    {3277, -1},   // 0.05 rounded rather than truncated
    {-3277, -1},  {1, -1},      {-1, -1},     {32769, -1},  {-32769, -1},
    {65536, -1},  {INT32_MIN, -1}, {INT32_MAX, -1},
};

TEST(RatioOffsetTable, ExactLookup)
{
    for (const RatioCase& c : RatioCaseTable)
        EXPECT_EQ(FindRatioOffset(c.stored), c.index) << c.stored;
}

}  // namespace
