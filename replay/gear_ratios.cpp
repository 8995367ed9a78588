// Gear pass: the eight gear-ratio adjustments, as labels.
#include <stdio.h>

#include "field_reader.h"
#include "replay_summary.h"

namespace {

// The gears in the order they are read and shown (summary label k is row k).
// Reverse and final drive lie before the forward gears and are read last.
const long GearTable[GearCount] = {
    Layout::FirstGear,
    Layout::FirstGear + Layout::GearStride,
    Layout::FirstGear + 2 * Layout::GearStride,
    Layout::FirstGear + 3 * Layout::GearStride,
    Layout::FirstGear + 4 * Layout::GearStride,
    Layout::FirstGear + 5 * Layout::GearStride,
    Layout::ReverseGear,
    Layout::FinalDrive,
};

struct RatioRow {
    int32_t stored;  // label's number * 65536, truncated toward zero
    const char* label;
};

// Steps of 0.05 from -0.50 to +0.50, searched in this order.
const RatioRow RatioOffsetTable[] = {
    {-3276, "-0.05"},  {-6553, "-0.10"},  {-9830, "-0.15"},  {-13107, "-0.20"},
    {-16384, "-0.25"}, {-19660, "-0.30"}, {-22937, "-0.35"}, {-26214, "-0.40"},
    {-29491, "-0.45"}, {-32768, "-0.50"}, {0, "0.00"},       {3276, "0.05"},
    {6553, "0.10"},    {9830, "0.15"},    {13107, "0.20"},   {16384, "0.25"},
    {19660, "0.30"},   {22937, "0.35"},   {26214, "0.40"},   {29491, "0.45"},
    {32768, "0.50"},
};

}  // namespace

int FindRatioOffset(int32_t value)
{
    int count = static_cast<int>(sizeof RatioOffsetTable / sizeof RatioOffsetTable[0]);
    for (int i = 0; i < count; i++) {
        if (RatioOffsetTable[i].stored == value)
            return i;
    }
    return -1;
}

int ReadGearRatios(const char* path)
{
    ReplayBytes bytes;
    if (!ReadReplayBytes(path, bytes))
        return -1;
    for (int k = 0; k < GearCount; k++) {
        bool complete = false;
        int32_t value = ReadInt32At(bytes, GearTable[k], &complete);
        int index = complete ? FindRatioOffset(value) : -1;
        if (index < 0) {
            fputs("Error in read GearRatio\n", stderr);
            // This gear and the later ones have no label from this file:
            // clear them rather than show an earlier file's ratios.
            for (int rest = k; rest < GearCount; rest++)
                Summary.gearLabels[rest][0] = '\0';
            return 0;
        }
        CopyText(Summary.gearLabels[k], GearLabelSize, RatioOffsetTable[index].label);
    }
    return 0;
}
