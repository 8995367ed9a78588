// The gear pass: labels in window order, the error line and the early stop.
#include <gtest/gtest.h>

#include "test_support.h"
#include "shown_text.h"

namespace {

const char ErrorLine[] = "Error in read GearRatio\n";

class GearRatios : public ::testing::Test {
protected:
    void SetUp() override { ResetTestSummary(); }
    TempDir dir;
};

TEST_F(GearRatios, LabelsInWindowOrder)
{
    ReplayFixture f = BelievableFixture();
    // 1st..6th, reverse, final: reverse and final lie before the forward gears
    const int32_t gears[8] = {-32768, -16384, 0, 3276, 16384, 32768, -3276, 29491};
    const char* labels[8] = {"-0.50", "-0.25", "0.00", "0.05", "0.25", "0.50", "-0.05", "0.45"};
    for (int k = 0; k < 8; k++)
        f.gears[k] = gears[k];
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadFixture(dir, f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int k = 0; k < 8; k++)
        EXPECT_STREQ(GearLabel(Summary, k).c_str(), labels[k]) << k;
}

TEST_F(GearRatios, AllZeroGivesEightZeroLabels)
{
    ReplayFixture f = BelievableFixture();
    for (int32_t& g : f.gears)
        g = 0;
    ASSERT_EQ(LoadFixture(dir, f), 0);
    for (int k = 0; k < 8; k++)
        EXPECT_STREQ(GearLabel(Summary, k).c_str(), "0.00") << k;
}

TEST_F(GearRatios, UnknownValueStopsWithErrorLineAndClearsTheRest)
{
    // An earlier file fills every label.
    ReplayFixture first = BelievableFixture();
    for (int32_t& g : first.gears)
        g = 32768;
    ASSERT_EQ(LoadFixture(dir, first), 0);

    struct Case {
        int badGear;
        int32_t value;
    };
    const Case cases[] = {{0, 3277}, {2, 3277}, {6, 1}, {7, 65536}};
    for (const Case& c : cases) {
        ReplayFixture f = BelievableFixture();
        f.gears[c.badGear] = c.value;
        f.driver = "Second";
        testing::internal::CaptureStderr();
        ASSERT_EQ(LoadFixture(dir, f), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ErrorLine) << c.badGear;
        const char* believable[8] = {"0.05", "-0.10", "0.15", "0.00", "-0.25", "0.30", "-0.05", "0.10"};
        for (int k = 0; k < 8; k++) {
            if (k < c.badGear)
                EXPECT_STREQ(GearLabel(Summary, k).c_str(), believable[k]) << c.badGear << " " << k;
            else
                EXPECT_STREQ(GearLabel(Summary, k).c_str(), "") << c.badGear << " " << k;
        }
        // The main and records passes still ran.
        EXPECT_STREQ(Summary.driverName, "Second");
        EXPECT_STREQ(Summary.records[0].name, "Anna Lindqvist");
        // Put every label back for the next case.
        ASSERT_EQ(LoadFixture(dir, first), 0);
    }
}

TEST_F(GearRatios, GearCutByEndOfFileIsUnknown)
{
    // A file that ends inside the 1st gear (3488..3491) would read that
    // gear as 0.00 if zero-filled; it must count as unknown instead.
    struct Case {
        long size;
        int labelled;  // gears that still get a label
    };
    const Case cases[] = {{0, 0}, {3488, 0}, {3490, 0}, {3491, 0}, {3492, 1},
                          {3494, 1}, {3508, 5}, {3511, 5}};
    for (const Case& c : cases) {
        ReplayFixture full = BelievableFixture();
        for (int32_t& g : full.gears)
            g = 0;
        ASSERT_EQ(LoadFixture(dir, full), 0);  // every label "0.00"
        ReplayFixture f = BelievableFixture();
        for (int32_t& g : f.gears)
            g = 16384;
        testing::internal::CaptureStderr();
        ASSERT_EQ(LoadFixture(dir, f, c.size), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ErrorLine) << c.size;
        for (int k = 0; k < 8; k++)
            EXPECT_STREQ(GearLabel(Summary, k).c_str(), k < c.labelled ? "0.25" : "") << c.size << " " << k;
    }
}

TEST_F(GearRatios, FileThatCannotBeOpenedLeavesLabels)
{
    ReplayFixture f = BelievableFixture();
    ASSERT_EQ(LoadFixture(dir, f), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPath(dir.File("missing.rpl")), -1);
    EXPECT_EQ(LoadPath(dir.path()), -1);  // a directory
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(GearLabel(Summary, 0).c_str(), "0.05");
    EXPECT_STREQ(GearLabel(Summary, 7).c_str(), "0.10");
}

}  // namespace
