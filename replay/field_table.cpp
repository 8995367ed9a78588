// The table of a replay's fields, in the order the dumps list them.
#include "field_table.h"

#include <stdio.h>

#include "replay_summary.h"

// Where the reader stores a field in a ReplaySummary.
#define SLOT(member) offsetof(ReplaySummary, member)

namespace {

// Names are as tarvik-dump and the comparison print them; labels as the
// main window's template has them (the record columns' titles are in the
// string table). Texts are Windows-1252.
const FieldRow FieldTable[] = {
    {"Track", "Track", FieldGroup::Trackinfo, Layout::TrackId, Layout::TrackIdWidth, FieldType::Text, "track", FieldShow::TrackName, FieldRole::Shown, 0, SLOT(trackId)},
    {"Driver", "Driver", FieldGroup::Trackinfo, Layout::DriverName, Layout::DriverNameWidth, FieldType::Text, "driver", FieldShow::Text, FieldRole::Shown, 0, SLOT(driverName)},
    {"Car", "Car", FieldGroup::Trackinfo, Layout::CarName, Layout::CarNameWidth, FieldType::Text, "car", FieldShow::Text, FieldRole::Shown, 0, SLOT(carName)},
    {"Direction", "Direction", FieldGroup::Trackinfo, Layout::MirroredFlag, 4, FieldType::Int32, "direction", FieldShow::Direction, FieldRole::Shown, 0, SLOT(mirroredFlag)},
    {"Direction", "Direction", FieldGroup::Trackinfo, Layout::BackwardFlag, 4, FieldType::Int32, "direction", FieldShow::Direction, FieldRole::Joined, 1, SLOT(backwardFlag)},
    {"Laps", "Laps", FieldGroup::Trackinfo, Layout::Laps, 4, FieldType::Int32, "laps", FieldShow::Number, FieldRole::Shown, 0, SLOT(laps)},
    {"Time-table selector", nullptr, FieldGroup::Trackinfo, Layout::TimeTableSelector, 4, FieldType::Int32, "timeTableSelector", FieldShow::Selector, FieldRole::Hidden, 0, SLOT(timeTableSelector)},
    {"Gear 1", "1", FieldGroup::GearRatios, Layout::FirstGear, 4, FieldType::Fixed16, "gearRatios.1", FieldShow::GearStep, FieldRole::Shown, 0, SLOT(gearSteps[0])},
    {"Gear 2", "2", FieldGroup::GearRatios, Layout::FirstGear + 1 * Layout::GearStride, 4, FieldType::Fixed16, "gearRatios.2", FieldShow::GearStep, FieldRole::Shown, 1, SLOT(gearSteps[1])},
    {"Gear 3", "3", FieldGroup::GearRatios, Layout::FirstGear + 2 * Layout::GearStride, 4, FieldType::Fixed16, "gearRatios.3", FieldShow::GearStep, FieldRole::Shown, 2, SLOT(gearSteps[2])},
    {"Gear 4", "4", FieldGroup::GearRatios, Layout::FirstGear + 3 * Layout::GearStride, 4, FieldType::Fixed16, "gearRatios.4", FieldShow::GearStep, FieldRole::Shown, 3, SLOT(gearSteps[3])},
    {"Gear 5", "5", FieldGroup::GearRatios, Layout::FirstGear + 4 * Layout::GearStride, 4, FieldType::Fixed16, "gearRatios.5", FieldShow::GearStep, FieldRole::Shown, 4, SLOT(gearSteps[4])},
    {"Gear 6", "6", FieldGroup::GearRatios, Layout::FirstGear + 5 * Layout::GearStride, 4, FieldType::Fixed16, "gearRatios.6", FieldShow::GearStep, FieldRole::Shown, 5, SLOT(gearSteps[5])},
    {"Gear Reverse", "Reverse", FieldGroup::GearRatios, Layout::ReverseGear, 4, FieldType::Fixed16, "gearRatios.Reverse", FieldShow::GearStep, FieldRole::Shown, 6, SLOT(gearSteps[6])},
    {"Gear Final", "Final", FieldGroup::GearRatios, Layout::FinalDrive, 4, FieldType::Fixed16, "gearRatios.Final", FieldShow::GearStep, FieldRole::Shown, 7, SLOT(gearSteps[7])},
    {"Downforce Left", "Downforce", FieldGroup::Tuning, Layout::DownforceLeft, 4, FieldType::Int32, "downforce.left", FieldShow::Number, FieldRole::Shown, 0, SLOT(downforceLeft)},
    {"Downforce Right", "Downforce", FieldGroup::Tuning, Layout::DownforceRight, 4, FieldType::Int32, "downforce.right", FieldShow::Number, FieldRole::Shown, 1, SLOT(downforceRight)},
    {"Tire Pressure Left", "Tire Pressure", FieldGroup::Tuning, Layout::TirePressureLeft, 4, FieldType::Int32, "tirePressure.left", FieldShow::Number, FieldRole::Shown, 0, SLOT(tirePressureLeft)},
    {"Tire Pressure Right", "Tire Pressure", FieldGroup::Tuning, Layout::TirePressureRight, 4, FieldType::Int32, "tirePressure.right", FieldShow::Number, FieldRole::Shown, 1, SLOT(tirePressureRight)},
    {"Shocks - Ride Height", "Shocks - Ride Height", FieldGroup::Tuning, Layout::RideHeight, 2, FieldType::Int16, "tuning.rideHeight", FieldShow::Slider, FieldRole::Shown, 0, SLOT(rideHeight)},
    {"Shocks - Stiffness", "Shocks - Stiffness", FieldGroup::Tuning, Layout::Stiffness, 4, FieldType::Fixed16, "tuning.stiffness", FieldShow::Slider, FieldRole::Shown, 1, SLOT(stiffness)},
    {"Shocks - Travel", "Shocks - Travel", FieldGroup::Tuning, Layout::Travel, 2, FieldType::Int16, "tuning.travel", FieldShow::Slider, FieldRole::Shown, 2, SLOT(travel)},
    {"Steering - Toe In", "Steering - Toe In", FieldGroup::Tuning, Layout::ToeIn, 2, FieldType::Int16, "tuning.toeIn", FieldShow::Slider, FieldRole::Shown, 3, SLOT(toeIn)},
    {"Brake Balance", "Brake Balance", FieldGroup::Tuning, Layout::BrakeBalance, 2, FieldType::Int16, "tuning.brakeBalance", FieldShow::Slider, FieldRole::Shown, 4, SLOT(brakeBalance)},
    {"Transmission/autom.", "Transmission/autom.", FieldGroup::Trackinfo, Layout::AutomaticFlag, 1, FieldType::Int8, "automaticTransmission", FieldShow::CheckBox, FieldRole::Shown, 0, SLOT(automaticFlag)},
    {"Damage", "Damage", FieldGroup::Trackinfo, Layout::DamageFlag, 1, FieldType::Int8, "damage", FieldShow::CheckBox, FieldRole::Shown, 0, SLOT(damageFlag)},
    {"Record 1 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 0 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 0, SLOT(records[0].name)},
    {"Record 1 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 0 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 0, SLOT(records[0].car)},
    {"Record 1 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 0 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 0, SLOT(records[0].ticks)},
    {"Record 1 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 0 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 0, SLOT(records[0].ticks)},
    {"Record 2 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 1 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 1, SLOT(records[1].name)},
    {"Record 2 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 1 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 1, SLOT(records[1].car)},
    {"Record 2 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 1 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 1, SLOT(records[1].ticks)},
    {"Record 2 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 1 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 1, SLOT(records[1].ticks)},
    {"Record 3 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 2 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 2, SLOT(records[2].name)},
    {"Record 3 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 2 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 2, SLOT(records[2].car)},
    {"Record 3 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 2 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 2, SLOT(records[2].ticks)},
    {"Record 3 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 2 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 2, SLOT(records[2].ticks)},
    {"Record 4 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 3 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 3, SLOT(records[3].name)},
    {"Record 4 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 3 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 3, SLOT(records[3].car)},
    {"Record 4 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 3 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 3, SLOT(records[3].ticks)},
    {"Record 4 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 3 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 3, SLOT(records[3].ticks)},
    {"Record 5 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 4 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 4, SLOT(records[4].name)},
    {"Record 5 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 4 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 4, SLOT(records[4].car)},
    {"Record 5 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 4 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 4, SLOT(records[4].ticks)},
    {"Record 5 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 4 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 4, SLOT(records[4].ticks)},
    {"Record 6 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 5 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 5, SLOT(records[5].name)},
    {"Record 6 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 5 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 5, SLOT(records[5].car)},
    {"Record 6 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 5 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 5, SLOT(records[5].ticks)},
    {"Record 6 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 5 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 5, SLOT(records[5].ticks)},
    {"Record 7 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 6 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 6, SLOT(records[6].name)},
    {"Record 7 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 6 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 6, SLOT(records[6].car)},
    {"Record 7 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 6 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 6, SLOT(records[6].ticks)},
    {"Record 7 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 6 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 6, SLOT(records[6].ticks)},
    {"Record 8 Name", nullptr, FieldGroup::Records, Layout::RecordNames + 7 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.name", FieldShow::Text, FieldRole::Shown, 7, SLOT(records[7].name)},
    {"Record 8 Car", nullptr, FieldGroup::Records, Layout::RecordCars + 7 * Layout::RecordTextWidth, Layout::RecordTextWidth, FieldType::Text, "records.car", FieldShow::Text, FieldRole::Shown, 7, SLOT(records[7].car)},
    {"Record 8 Time", nullptr, FieldGroup::Records, Layout::FirstTimes + 7 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Shown, 7, SLOT(records[7].ticks)},
    {"Record 8 Time", nullptr, FieldGroup::Records, Layout::SecondTimes + 7 * 4, 4, FieldType::Int32, "records.time", FieldShow::Time, FieldRole::Joined, 7, SLOT(records[7].ticks)},
};

#undef SLOT

const char* const FieldGroupNameTable[] = {"Trackinfo", "Tuning", "Gear Ratios", "Records"};

}  // namespace

FieldRowSpan FieldRows()
{
    return FieldRowSpan{FieldTable, FieldTable + FieldRowCount()};
}

int FieldRowCount()
{
    return static_cast<int>(sizeof FieldTable / sizeof FieldTable[0]);
}

void FormatFieldType(const FieldRow& row, char* out, int size)
{
    switch (row.type) {
    case FieldType::Int8:
        snprintf(out, static_cast<size_t>(size), "int8");
        return;
    case FieldType::Int16:
        snprintf(out, static_cast<size_t>(size), "int16");
        return;
    case FieldType::Int32:
        snprintf(out, static_cast<size_t>(size), "int32");
        return;
    case FieldType::Fixed16:
        snprintf(out, static_cast<size_t>(size), "fixed16.16");
        return;
    case FieldType::Text:
        snprintf(out, static_cast<size_t>(size), "text%d", row.width);
        return;
    }
}

const char* FieldGroupName(FieldGroup group)
{
    return FieldGroupNameTable[static_cast<int>(group)];
}
