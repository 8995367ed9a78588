// Gear pass: the eight gear-ratio adjustments, as labels.
#include "field_reader.h"
#include "replay_summary.h"

namespace {

struct GearRow {
    long offset;
    const char* caption;  // as the window shows it beside the label
};

// The gears in the order they are read and shown (summary label k is row k).
// Reverse and final drive lie before the forward gears and are read last.
const GearRow GearTable[GearCount] = {
    {Layout::FirstGear, "1"},
    {Layout::FirstGear + Layout::GearStride, "2"},
    {Layout::FirstGear + 2 * Layout::GearStride, "3"},
    {Layout::FirstGear + 3 * Layout::GearStride, "4"},
    {Layout::FirstGear + 4 * Layout::GearStride, "5"},
    {Layout::FirstGear + 5 * Layout::GearStride, "6"},
    {Layout::ReverseGear, "Reverse"},
    {Layout::FinalDrive, "Final"},
};

struct RatioRow {
    int32_t stored;  // label's number * 65536, truncated toward zero
    const char* label;
};

// Steps of 0.05 from -0.50 to +0.50, searched in this order.
const RatioRow RatioOffsetTable[RatioStepCount] = {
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
    for (int i = 0; i < RatioStepCount; i++) {
        if (RatioOffsetTable[i].stored == value)
            return i;
    }
    return -1;
}

const char* RatioStepLabel(int index)
{
    return index >= 0 && index < RatioStepCount ? RatioOffsetTable[index].label : "";
}

int32_t RatioStepValue(int index)
{
    return index >= 0 && index < RatioStepCount ? RatioOffsetTable[index].stored : 0;
}

const char* GearCaption(int gear)
{
    return gear >= 0 && gear < GearCount ? GearTable[gear].caption : "";
}

long GearOffset(int gear)
{
    return gear >= 0 && gear < GearCount ? GearTable[gear].offset : -1;
}

void ReadGearRatios(const ReplayBytes& bytes, ReplaySummary& out)
{
    out.gearStop = GearStop{false, 0, 0};
    for (int k = 0; k < GearCount; k++) {
        bool complete = false;
        int32_t value = ReadInt32At(bytes, GearTable[k].offset, &complete);
        int index = complete ? FindRatioOffset(value) : -1;
        if (index < 0) {
            out.gearStop = GearStop{true, k, value};
            // This gear and the later ones have no label from this file:
            // clear them rather than show an earlier file's ratios.
            for (int rest = k; rest < GearCount; rest++)
                out.gearLabels[rest][0] = '\0';
            return;
        }
        CopyText(out.gearLabels[k], GearLabelSize, RatioOffsetTable[index].label);
    }
}
