// Where each value lies in a replay file (.rpl).
//
// Every offset is absolute, in bytes from the start of the file. Integers are
// little-endian two's complement; 16.16 values are int32 divided by 65536;
// texts are fixed-width single-byte runs ended by their first NUL (a field
// without a NUL uses its whole width). Nothing else in the file is read.
#ifndef TARVIK_REPLAY_LAYOUT_H
#define TARVIK_REPLAY_LAYOUT_H

namespace Layout {

// Race
constexpr long Laps = 8;              // int32
constexpr long MirroredFlag = 68;     // int32: 1 mirrored, 0 not
constexpr long BackwardFlag = 72;     // int32: 1 backward, 0 forward
constexpr long TrackId = 92;          // text[12], an identifier of TrackTable
constexpr int TrackIdWidth = 12;
constexpr long TimeTableSelector = 172;  // int32: nonzero picks FirstTimes

// Track records: record k is the time at (FirstTimes or SecondTimes) + 4k,
// the name at RecordNames + 32k and the car at RecordCars + 32k.
constexpr int RecordCount = 8;
constexpr long FirstTimes = 176;   // int32[8], 1/64 s
constexpr long SecondTimes = 208;  // int32[8], 1/64 s
constexpr long RecordNames = 240;  // text[32] x 8
constexpr long RecordCars = 496;   // text[32] x 8
constexpr int RecordTextWidth = 32;

// Flags
constexpr long DamageFlag = 1604;        // int8
constexpr long AutomaticFlag = 3248;     // int8, automatic transmission

// Gear-ratio adjustments, 16.16 (read in GearTable order)
constexpr long FinalDrive = 3476;
constexpr long ReverseGear = 3480;
constexpr long FirstGear = 3488;  // 1st to 6th gear follow every 4 bytes
constexpr long GearStride = 4;

// Tuning. Four int32 fields lie at odd offsets: every read is byte-exact.
constexpr long DownforceRight = 3514;     // int32
constexpr long DownforceLeft = 3518;      // int32
constexpr long BrakeBalance = 3522;       // int16
constexpr long RideHeight = 3526;         // int16
constexpr long Travel = 3530;             // int16
constexpr long ToeIn = 3534;              // int16
constexpr long Stiffness = 3544;          // int32, 16.16
constexpr long TirePressureRight = 3554;  // int32
constexpr long TirePressureLeft = 3558;   // int32

// Driver and car
constexpr long DriverName = 3616;  // text[8]
constexpr int DriverNameWidth = 8;
constexpr long CarName = 4568;     // text[15]
constexpr int CarNameWidth = 15;

// One byte past the last field read: a file this long holds every field.
constexpr long FullSize = CarName + CarNameWidth;

}  // namespace Layout

#endif
