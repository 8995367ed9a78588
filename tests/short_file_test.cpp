// Files that end before their last field: what the file does not hold reads
// as zero bytes, never as a value left from an earlier file.
#include <string.h>

#include <gtest/gtest.h>

#include "replay_file.h"
#include "test_support.h"
#include "shown_text.h"

namespace {

class ShortFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTestSummary();
        // A different complete file first, so a stale value would show.
        ReplayFixture other = BelievableFixture();
        other.trackId = "alps";
        other.mirrored = 1;
        for (int k = 0; k < 8; k++)
            other.records[k] = {"Old", "Old car", 1000, 1000};
        ASSERT_EQ(LoadFixture(dir, other), 0);
    }
    TempDir dir;
};

TEST_F(ShortFile, EmptyFileReadsAsZeros)
{
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadBytes(dir, {}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in read GearRatio\n");
    EXPECT_STREQ(Summary.trackName, "");
    EXPECT_STREQ(Summary.driverName, "");
    EXPECT_STREQ(Summary.carName, "");
    EXPECT_EQ(Direction(), "Forward");  // both flags read as 0
    EXPECT_STREQ(LapsText(Summary).c_str(), "0");
    for (int k = 0; k < 8; k++) {
        EXPECT_STREQ(GearLabel(Summary, k).c_str(), "");
        EXPECT_STREQ(Summary.records[k].name, "");
        EXPECT_STREQ(Summary.records[k].car, "");
        EXPECT_STREQ(TimeText(Summary.records[k]).c_str(), "00:00:00");
        EXPECT_EQ(Summary.records[k].ticks, 0);
    }
    EXPECT_EQ(Summary.stiffness, 0);
    EXPECT_EQ(Summary.downforceLeft, 0);
    EXPECT_EQ(Summary.damageFlag, 0);
}

TEST_F(ShortFile, FieldCutByTheEndKeepsItsFirstBytes)
{
    ReplayFixture f = BelievableFixture();
    f.downforceRight = 0x11223344;  // 3514..3517
    f.car = "Lancia Stratos";
    // Cut after two bytes of the downforce: the low two bytes stay.
    ASSERT_EQ(LoadFixture(dir, f, 3516), 0);
    EXPECT_EQ(Summary.downforceRight, 0x3344);
    EXPECT_EQ(Summary.downforceLeft, 0);
    EXPECT_STREQ(Summary.carName, "");
    EXPECT_STREQ(Summary.driverName, "");
    // Everything before the cut is read as usual.
    EXPECT_STREQ(Summary.trackName, "Schwarzwald");
    EXPECT_STREQ(Summary.records[0].name, "Anna Lindqvist");
    EXPECT_EQ(Summary.damageFlag, 1);

    // Cut inside the car name: the bytes that are there.
    ASSERT_EQ(LoadFixture(dir, f, 4568 + 6), 0);
    EXPECT_STREQ(Summary.carName, "Lancia");
    EXPECT_STREQ(Summary.driverName, "M.Keller");
}

TEST_F(ShortFile, CutInsideTheRecordNames)
{
    ReplayFixture f = BelievableFixture();
    // 240 + 32 * 2 + 4: record 2's name keeps 4 bytes, later ones are empty
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadFixture(dir, f, 240 + 64 + 4), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Summary.records[1].name, "M.Keller");
    EXPECT_STREQ(Summary.records[2].name, "J. D");
    EXPECT_STREQ(Summary.records[3].name, "");
    EXPECT_STREQ(Summary.records[0].car, "");
    EXPECT_EQ(Summary.records[0].ticks, 6120);
    EXPECT_STREQ(Summary.trackName, "Schwarzwald");
}

}  // namespace

// The bytes of a replay held in memory read as the file's one read reads a
// file that holds them: empty, cut inside a field, whole, and longer than
// the bytes that hold every field.
TEST(ReplayBytesInMemory, ReadAsTheFileOfTheSameBytesReads)
{
    TempDir dir;
    std::vector<unsigned char> whole = BuildReplayBytes(BelievableFixture());
    whole.resize(static_cast<size_t>(Layout::FullSize) + 300, 0xA5);
    const size_t SizeTable[] = {0, 1, 3516, static_cast<size_t>(Layout::FullSize) - 1,
                                static_cast<size_t>(Layout::FullSize), whole.size()};
    for (size_t size : SizeTable) {
        std::vector<unsigned char> held(whole.begin(), whole.begin() + static_cast<long>(size));
        std::string path = dir.File("held.rpl");
        ASSERT_TRUE(WriteBytes(path, held));
        ReplayBytes fromFile;
        memset(&fromFile, 0x5A, sizeof fromFile);
        ASSERT_EQ(ReadReplayFile(TestPath(path).c_str(), fromFile).status, LoadStatus::Loaded) << size;
        ReplayBytes fromMemory;
        memset(&fromMemory, 0x5A, sizeof fromMemory);
        ReplayBytesOf(held.data(), held.size(), fromMemory);
        EXPECT_EQ(fromMemory.length, fromFile.length) << size;
        EXPECT_EQ(memcmp(fromMemory.data, fromFile.data, sizeof fromFile.data), 0) << size;
    }
}
