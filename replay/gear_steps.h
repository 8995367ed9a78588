// Gear-ratio adjustments: the 21 steps of 0.05 from -0.50 to +0.50 that the
// game stores (RatioOffsetTable), and the gears in the order the gear pass
// reads and the window shows them (GearTable).
#ifndef TARVIK_GEAR_STEPS_H
#define TARVIK_GEAR_STEPS_H

#include <stdint.h>

constexpr int RatioStepCount = 21;

// Index 0 to 20 of the RatioOffsetTable row whose stored value is value,
// or -1.
int FindRatioOffset(int32_t value);

// The stored value of a step; its label ("-0.15", "0.00", "0.30"), "" for
// -1 or any index that is not a step; its number in hundredths (-15).
int32_t RatioStepValue(int index);
const char* GearStepLabel(int index);
int64_t GearStepHundredths(int index);

// The gears in GearTable order (0 to 7): the caption the window shows
// beside each ("1" to "6", "Reverse", "Final") and its offset in the file.
const char* GearCaption(int gear);
long GearOffset(int gear);

#endif
