// The main pass: every field it fills, and the choices for values the
// tables do not know.
#include <gtest/gtest.h>

#include "test_support.h"
#include "shown_text.h"

namespace {

// Each test loads one or more fixtures and compares the shared Summary with the values put in.
// Several tests load a plain believable file first and the altered one after it, because a value
// left over from the first load could otherwise pass for a right one. SetUp clears Summary between
// tests; within a test it carries over from load to load, and the tests of replacement and of
// failed opening rely on that.
class ReplayInfo : public ::testing::Test {
protected:
    void SetUp() override { ResetTestSummary(); }
    TempDir dir;
};

TEST_F(ReplayInfo, CompleteFileFillsEveryField)
{
    ASSERT_EQ(LoadFixture(dir, BelievableFixture()), 0);
    EXPECT_STREQ(Summary.trackName, "Schwarzwald");
    EXPECT_STREQ(Summary.driverName, "M.Keller");
    EXPECT_STREQ(Summary.carName, "Lancia Stratos");
    EXPECT_EQ(Direction(), "Forward");
    EXPECT_STREQ(LapsText(Summary).c_str(), "3");
    EXPECT_EQ(Summary.downforceLeft, 12);
    EXPECT_EQ(Summary.downforceRight, 9);
    EXPECT_EQ(Summary.tirePressureLeft, 31);
    EXPECT_EQ(Summary.tirePressureRight, 29);
    EXPECT_EQ(Summary.brakeBalance, 55);
    EXPECT_EQ(Summary.rideHeight, -4);
    EXPECT_EQ(Summary.travel, 6);
    EXPECT_EQ(Summary.toeIn, 2);
    EXPECT_EQ(Summary.stiffness, 72089);
    EXPECT_EQ(Summary.automaticFlag, 0);
    EXPECT_EQ(Summary.damageFlag, 1);
    EXPECT_EQ(Summary.timeTableSelector, 0);
}

TEST_F(ReplayInfo, DirectionFromTheTwoFlags)
{
    struct Case {
        int32_t mirrored, backward;
        const char* text;  // "" for none
    };
    // Just 0 and 1 count, over the full 32 bits. 256 has a zero low byte and -1 is non-zero, so a
    // test of one byte or of plain truth would find a direction where none is expected.
    const Case cases[] = {
        {0, 0, "Forward"}, {0, 1, "Backward"}, {1, 0, "Forward/Mirrored"},
        {1, 1, "Backward/Mirrored"}, {2, 0, ""}, {0, -1, ""}, {1, 256, ""},
        {0x100, 0, ""}, {-1, -1, ""},
    };
    for (const Case& c : cases) {
        // A valid direction first, so a stale one would show.
        ASSERT_EQ(LoadFixture(dir, BelievableFixture()), 0);
        ReplayFixture f = BelievableFixture();
        f.mirrored = c.mirrored;
        f.backward = c.backward;
        ASSERT_EQ(LoadFixture(dir, f), 0);
        EXPECT_EQ(Direction(), c.text) << c.mirrored << "/" << c.backward;
    }
}

TEST_F(ReplayInfo, TrackIdentifierShownAsStoredWhenUnknown)
{
    struct Case {
        // A std::string because one identifier has a NUL inside: as a plain char pointer its 9
        // bytes would end after 4.
        std::string id;
        const char* name;
    };
    const Case cases[] = {
        {"alps", "Alps"},
        {"Alps", "Alps"},                      // no match: the identifier itself
        {"newtrack", "newtrack"},
        {"industrialXY", "industrialXY"},      // 12 bytes, no NUL
        {std::string("alps\0junk", 9), "Alps"},  // the text ends at its NUL
        {"", ""},
        {"\xF4\xE8", "\xF4\xE8"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LoadFixture(dir, BelievableFixture()), 0);  // Schwarzwald
        ReplayFixture f = BelievableFixture();
        f.trackId = c.id;
        ASSERT_EQ(LoadFixture(dir, f), 0);
        EXPECT_STREQ(Summary.trackName, c.name) << c.id;
    }
}

TEST_F(ReplayInfo, FullWidthTextsShowEveryByteAndNothingMore)
{
    // Driver (8) is followed by more bytes in the file, car (15) ends it.
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    // The driver field takes 8 of these 12 bytes. IJKL lands in the bytes behind it and must not
    // show in the name.
    PutText(bytes, 3616, "ABCDEFGHIJKL", 12);  // 4 bytes beyond the field
    PutText(bytes, 4568, "0123456789abcde", 15);
    // The car's 15 bytes from 4568 end the file at 4583. This extra byte would show in a copy that
    // went on until it met a NUL.
    bytes.push_back('X');
    ASSERT_EQ(LoadBytes(dir, bytes), 0);
    EXPECT_STREQ(Summary.driverName, "ABCDEFGH");
    EXPECT_STREQ(Summary.carName, "0123456789abcde");
}

TEST_F(ReplayInfo, LapsAsSignedDecimal)
{
    const int32_t laps[] = {0, 1, 99, -1, INT32_MAX, INT32_MIN};
    const char* texts[] = {"0", "1", "99", "-1", "2147483647", "-2147483648"};
    for (int i = 0; i < 6; i++) {
        ReplayFixture f = BelievableFixture();
        f.laps = laps[i];
        ASSERT_EQ(LoadFixture(dir, f), 0);
        EXPECT_STREQ(LapsText(Summary).c_str(), texts[i]);
    }
}

TEST_F(ReplayInfo, FlagsAreSignedBytes)
{
    ReplayFixture f = BelievableFixture();
    // The byte has to come back sign-extended, as -1 and not 255; the 2 below must stay 2 and not
    // become a plain yes.
    f.damage = -1;
    f.automatic = 2;
    ASSERT_EQ(LoadFixture(dir, f), 0);
    EXPECT_EQ(Summary.damageFlag, -1);
    EXPECT_EQ(Summary.automaticFlag, 2);
}

TEST_F(ReplayInfo, SecondFileReplacesTheFirst)
{
    ReplayFixture a = BelievableFixture();
    // Starts from the fixture's defaults, so what is not set below, such as the records, differs
    // from the believable values in a.
    ReplayFixture b;
    b.trackId = "coastal";
    b.driver = "Z";
    b.car = "Y";
    b.mirrored = 1;
    b.backward = 1;
    b.laps = 7;
    b.downforceLeft = -3;
    b.tirePressureRight = 44;
    b.rideHeight = 20;
    b.automatic = 1;
    b.damage = 0;
    ASSERT_EQ(LoadFixture(dir, a), 0);
    ASSERT_EQ(LoadFixture(dir, b), 0);
    EXPECT_STREQ(Summary.trackName, "C\xF4te d'Azur");
    EXPECT_STREQ(Summary.driverName, "Z");
    EXPECT_STREQ(Summary.carName, "Y");
    EXPECT_EQ(Direction(), "Backward/Mirrored");
    EXPECT_STREQ(LapsText(Summary).c_str(), "7");
    EXPECT_EQ(Summary.downforceLeft, -3);
    EXPECT_EQ(Summary.tirePressureRight, 44);
    EXPECT_EQ(Summary.rideHeight, 20);
    EXPECT_EQ(Summary.automaticFlag, 1);
    EXPECT_EQ(Summary.damageFlag, 0);
    // The first file had a name here and the second has none: an empty text must overwrite too.
    EXPECT_STREQ(Summary.records[0].name, "");
}

TEST_F(ReplayInfo, FileThatCannotBeOpenedLeavesTheSummary)
{
    ASSERT_EQ(LoadFixture(dir, BelievableFixture()), 0);
    ReplaySummary before = Summary;
    EXPECT_EQ(LoadPath(dir.File("missing.rpl")), -1);
    EXPECT_EQ(LoadPath(dir.path()), -1);
    // Compares the whole object, so even one field cleared before the open failed would show.
    EXPECT_EQ(memcmp(&before, &Summary, sizeof Summary), 0);
}

}  // namespace
