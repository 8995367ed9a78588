// Fields placed by hand at their offsets: byte-exact little-endian reads,
// including the int32 fields at offsets that are not multiples of four.
#include <gtest/gtest.h>

#include "test_support.h"
#include "shown_text.h"

namespace {

// One number's place in the file and the summary field that must receive it. Exactly one of the
// three member pointers is set, and its type matches width: int32 for 4, int16 for 2, int8 for 1.
struct FieldCase {
    long offset;
    int width;        // 1, 2 or 4
    int32_t stored;
    int32_t ReplaySummary::*int32Field;
    int16_t ReplaySummary::*int16Field;
    int8_t ReplaySummary::*int8Field;
};

// 0x100 at offset 172 is stored as 00 01 00 00, so reading its first byte alone would give 0.
const FieldCase FieldCaseTable[] = {
    {3514, 4, 0x7F3A1B2C, &ReplaySummary::downforceRight, nullptr, nullptr},
    {3518, 4, -123456789, &ReplaySummary::downforceLeft, nullptr, nullptr},
    {3554, 4, 0x01020304, &ReplaySummary::tirePressureRight, nullptr, nullptr},
    {3558, 4, -2, &ReplaySummary::tirePressureLeft, nullptr, nullptr},
    {3544, 4, 98304, &ReplaySummary::stiffness, nullptr, nullptr},
    {172, 4, 0x00000100, &ReplaySummary::timeTableSelector, nullptr, nullptr},
    {3522, 2, -30000, nullptr, &ReplaySummary::brakeBalance, nullptr},
    {3526, 2, 0x1234, nullptr, &ReplaySummary::rideHeight, nullptr},
    {3530, 2, -27, nullptr, &ReplaySummary::travel, nullptr},
    {3534, 2, 5, nullptr, &ReplaySummary::toeIn, nullptr},
    {1604, 1, -128, nullptr, nullptr, &ReplaySummary::damageFlag},
    {3248, 1, 127, nullptr, nullptr, &ReplaySummary::automaticFlag},
};

TEST(Layout, NumbersAtTheirOffsets)
{
    TempDir dir;
    for (const FieldCase& c : FieldCaseTable) {
        ResetTestSummary();
        // Every other byte 0xA5 so that a read at the wrong offset or width
        // shows; only this field holds the value under test.
        std::vector<unsigned char> bytes(4583, 0xA5);
        // Going through unsigned gives the two's complement bytes, low byte first: -30000 becomes
        // 0xFFFF8AD0, and width 2 stores D0 at 3522 and 8A at 3523.
        uint32_t v = static_cast<uint32_t>(c.stored);
        for (int i = 0; i < c.width; i++)
            bytes[c.offset + i] = static_cast<unsigned char>(v >> (8 * i));
        testing::internal::CaptureStderr();
        ASSERT_EQ(LoadBytes(dir, bytes), 0);
        testing::internal::GetCapturedStderr();
        // The narrower fields widen with their sign, so an int8 of -128 equals the stored -128.
        int32_t got = c.int32Field ? Summary.*c.int32Field
                      : c.int16Field ? Summary.*c.int16Field
                                     : Summary.*c.int8Field;
        EXPECT_EQ(got, c.stored) << "offset " << c.offset;
    }
}

TEST(Layout, TextsAtTheirOffsets)
{
    TempDir dir;
    ResetTestSummary();
    std::vector<unsigned char> bytes(4583, 0);
    PutText(bytes, 92, "canyon", 12);
    PutText(bytes, 3616, "Driver 1", 8);
    PutText(bytes, 4568, "Car name 15 chr", 15);
    // Fills the file's last 15 bytes, 4568 to 4582, leaving no room for a terminator; the driver
    // name fills its 8 bytes likewise.
    PutText(bytes, 240 + 32 * 7, "eighth", 32);
    PutText(bytes, 496 + 32 * 7, "eighth car", 32);
    // The last of eight times, ending where the names start at 240. 64 ticks of 1/64 s are one
    // second, shown as 00:01:00.
    PutInt32(bytes, 208 + 4 * 7, 64);
    PutInt32(bytes, 8, 12);
    PutInt32(bytes, 68, 1);
    PutInt32(bytes, 72, 0);
    PutInt32(bytes, 3476, 32768);  // final drive
    PutInt32(bytes, 3480, -32768); // reverse
    ASSERT_EQ(LoadBytes(dir, bytes), 0);
    EXPECT_STREQ(Summary.trackName, "Corsica");
    EXPECT_STREQ(Summary.driverName, "Driver 1");
    EXPECT_STREQ(Summary.carName, "Car name 15 chr");
    EXPECT_STREQ(Summary.records[7].name, "eighth");
    EXPECT_STREQ(Summary.records[7].car, "eighth car");
    EXPECT_STREQ(TimeText(Summary.records[7]).c_str(), "00:01:00");
    EXPECT_STREQ(LapsText(Summary).c_str(), "12");
    EXPECT_EQ(Direction(), "Forward/Mirrored");
    // Labels 6 and 7 run against the file order: 6 is reverse from 3480, -32768 / 65536 = -0.50,
    // and 7 is the final drive from 3476.
    EXPECT_STREQ(GearLabel(Summary, 6).c_str(), "-0.50");
    EXPECT_STREQ(GearLabel(Summary, 7).c_str(), "0.50");
}

}  // namespace
