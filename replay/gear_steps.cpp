// Gear-ratio steps and the gears' captions and offsets.
#include "gear_steps.h"

#include "field_table.h"

namespace {

struct RatioRow {
    int32_t stored;  // label's number * 65536, truncated toward zero
    const char* label;
    int hundredths;  // the label's number in hundredths
};

// Steps of 0.05 from -0.50 to +0.50, searched in this order.
const RatioRow RatioOffsetTable[RatioStepCount] = {
    {-3276, "-0.05", -5},   {-6553, "-0.10", -10},  {-9830, "-0.15", -15},
    {-13107, "-0.20", -20}, {-16384, "-0.25", -25}, {-19660, "-0.30", -30},
    {-22937, "-0.35", -35}, {-26214, "-0.40", -40}, {-29491, "-0.45", -45},
    {-32768, "-0.50", -50}, {0, "0.00", 0},         {3276, "0.05", 5},
    {6553, "0.10", 10},     {9830, "0.15", 15},     {13107, "0.20", 20},
    {16384, "0.25", 25},    {19660, "0.30", 30},    {22937, "0.35", 35},
    {26214, "0.40", 40},    {29491, "0.45", 45},    {32768, "0.50", 50},
};

bool IsStep(int index)
{
    return index >= 0 && index < RatioStepCount;
}

// The field table's row of gear k (GearTable order), or null.
const FieldRow* GearRow(int gear)
{
    for (const FieldRow& row : FieldRows()) {
        if (row.gear == gear)
            return &row;
    }
    return nullptr;
}

}  // namespace

int FindRatioOffset(int32_t value)
{
    for (int i = 0; i < RatioStepCount; i++) {
        if (RatioOffsetTable[i].stored == value)
            return i;
    }
    return -1;
}

int32_t RatioStepValue(int index)
{
    return IsStep(index) ? RatioOffsetTable[index].stored : 0;
}

const char* GearStepLabel(int index)
{
    return IsStep(index) ? RatioOffsetTable[index].label : "";
}

int64_t GearStepHundredths(int index)
{
    return IsStep(index) ? RatioOffsetTable[index].hundredths : 0;
}

const char* GearCaption(int gear)
{
    const FieldRow* row = GearRow(gear);
    return row ? row->label : "";
}

long GearOffset(int gear)
{
    const FieldRow* row = GearRow(gear);
    return row ? row->offset : -1;
}
