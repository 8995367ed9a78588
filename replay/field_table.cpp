// The table of a replay's fields, in the order the dumps list them.
#include "field_table.h"

#include <stdio.h>

#include "replay_summary.h"
#include "tuning_slider.h"

// Where the reader stores a field in a ReplaySummary.
#define SLOT(member) offsetof(ReplaySummary, member)

namespace {

// The rows that are not made by a loop, as tarvik-dump lists them: the
// race's, then (after the gears) the tuning's and the flags'. Names are as
// tarvik-dump and the comparison print them; labels as the main window's
// template has them (the record columns' titles are in the string table).
// Texts are Windows-1252.
struct PlainRow {
    const char* name;
    const char* label;
    const char* rangeName;  // or null: the name
    FieldGroup group;
    long offset;
    int width;
    FieldType type;
    const char* key;
    FieldShow show;
    FieldRole role;
    TextLine line;
    JsonForm json;
    CsvRun csv;
    int slider;
    size_t slot;
};

const PlainRow RaceRowTable[] = {
    {"Track", "Track", nullptr, FieldGroup::Trackinfo, Layout::TrackId, Layout::TrackIdWidth, FieldType::Text, "track", FieldShow::TrackName, FieldRole::Shown, TextLine::Own, JsonForm::Text, CsvRun::Trackinfo, -1, SLOT(trackId)},
    {"Driver", "Driver", nullptr, FieldGroup::Trackinfo, Layout::DriverName, Layout::DriverNameWidth, FieldType::Text, "driver", FieldShow::Text, FieldRole::Shown, TextLine::Own, JsonForm::Text, CsvRun::Trackinfo, -1, SLOT(driverName)},
    {"Car", "Car", nullptr, FieldGroup::Trackinfo, Layout::CarName, Layout::CarNameWidth, FieldType::Text, "car", FieldShow::Text, FieldRole::Shown, TextLine::Own, JsonForm::Text, CsvRun::Trackinfo, -1, SLOT(carName)},
    {"Direction", "Direction", "Mirrored flag", FieldGroup::Trackinfo, Layout::MirroredFlag, 4, FieldType::Int32, "direction", FieldShow::Direction, FieldRole::Shown, TextLine::Own, JsonForm::Text, CsvRun::Trackinfo, -1, SLOT(mirroredFlag)},
    {"Direction", "Direction", "Backward flag", FieldGroup::Trackinfo, Layout::BackwardFlag, 4, FieldType::Int32, "direction", FieldShow::Direction, FieldRole::Joined, TextLine::None, JsonForm::None, CsvRun::None, -1, SLOT(backwardFlag)},
    {"Laps", "Laps", nullptr, FieldGroup::Trackinfo, Layout::Laps, 4, FieldType::Int32, "laps", FieldShow::Number, FieldRole::Shown, TextLine::Own, JsonForm::NumberText, CsvRun::Trackinfo, -1, SLOT(laps)},
    {"Time-table selector", nullptr, nullptr, FieldGroup::Trackinfo, Layout::TimeTableSelector, 4, FieldType::Int32, "timeTableSelector", FieldShow::Selector, FieldRole::Hidden, TextLine::None, JsonForm::None, CsvRun::None, -1, SLOT(timeTableSelector)},
};

const PlainRow TuningRowTable[] = {
    {"Downforce Left", "Downforce", nullptr, FieldGroup::Tuning, Layout::DownforceLeft, 4, FieldType::Int32, "downforce.left", FieldShow::Number, FieldRole::Shown, TextLine::PairLeft, JsonForm::Number, CsvRun::Pairs, -1, SLOT(downforceLeft)},
    {"Downforce Right", "Downforce", nullptr, FieldGroup::Tuning, Layout::DownforceRight, 4, FieldType::Int32, "downforce.right", FieldShow::Number, FieldRole::Shown, TextLine::PairRight, JsonForm::Number, CsvRun::Pairs, -1, SLOT(downforceRight)},
    {"Tire Pressure Left", "Tire Pressure", nullptr, FieldGroup::Tuning, Layout::TirePressureLeft, 4, FieldType::Int32, "tirePressure.left", FieldShow::Number, FieldRole::Shown, TextLine::PairLeft, JsonForm::Number, CsvRun::Pairs, -1, SLOT(tirePressureLeft)},
    {"Tire Pressure Right", "Tire Pressure", nullptr, FieldGroup::Tuning, Layout::TirePressureRight, 4, FieldType::Int32, "tirePressure.right", FieldShow::Number, FieldRole::Shown, TextLine::PairRight, JsonForm::Number, CsvRun::Pairs, -1, SLOT(tirePressureRight)},
    {"Shocks - Ride Height", "Shocks - Ride Height", nullptr, FieldGroup::Tuning, Layout::RideHeight, 2, FieldType::Int16, "tuning.rideHeight", FieldShow::Slider, FieldRole::Shown, TextLine::Slider, JsonForm::Slider, CsvRun::Sliders, RideHeightSlider, SLOT(rideHeight)},
    {"Shocks - Stiffness", "Shocks - Stiffness", nullptr, FieldGroup::Tuning, Layout::Stiffness, 4, FieldType::Fixed16, "tuning.stiffness", FieldShow::Slider, FieldRole::Shown, TextLine::Slider, JsonForm::Slider, CsvRun::Sliders, StiffnessSlider, SLOT(stiffness)},
    {"Shocks - Travel", "Shocks - Travel", nullptr, FieldGroup::Tuning, Layout::Travel, 2, FieldType::Int16, "tuning.travel", FieldShow::Slider, FieldRole::Shown, TextLine::Slider, JsonForm::Slider, CsvRun::Sliders, TravelSlider, SLOT(travel)},
    {"Steering - Toe In", "Steering - Toe In", nullptr, FieldGroup::Tuning, Layout::ToeIn, 2, FieldType::Int16, "tuning.toeIn", FieldShow::Slider, FieldRole::Shown, TextLine::Slider, JsonForm::Slider, CsvRun::Sliders, ToeInSlider, SLOT(toeIn)},
    {"Brake Balance", "Brake Balance", nullptr, FieldGroup::Tuning, Layout::BrakeBalance, 2, FieldType::Int16, "tuning.brakeBalance", FieldShow::Slider, FieldRole::Shown, TextLine::Slider, JsonForm::Slider, CsvRun::Sliders, BrakeBalanceSlider, SLOT(brakeBalance)},
    {"Transmission/autom.", "Transmission/autom.", nullptr, FieldGroup::Trackinfo, Layout::AutomaticFlag, 1, FieldType::Int8, "automaticTransmission", FieldShow::CheckBox, FieldRole::Shown, TextLine::Own, JsonForm::Number, CsvRun::Flags, -1, SLOT(automaticFlag)},
    {"Damage", "Damage", nullptr, FieldGroup::Trackinfo, Layout::DamageFlag, 1, FieldType::Int8, "damage", FieldShow::CheckBox, FieldRole::Shown, TextLine::Own, JsonForm::Number, CsvRun::Flags, -1, SLOT(damageFlag)},
};

// The gears in GearTable order, the order the gear pass reads them: the
// window's caption beside each, and where it lies. 1st to 6th gear follow
// each other.
struct GearSpot {
    const char* label;
    long offset;
};

const GearSpot GearTable[GearCount] = {
    {"1", Layout::FirstGear + 0 * Layout::GearStride},
    {"2", Layout::FirstGear + 1 * Layout::GearStride},
    {"3", Layout::FirstGear + 2 * Layout::GearStride},
    {"4", Layout::FirstGear + 3 * Layout::GearStride},
    {"5", Layout::FirstGear + 4 * Layout::GearStride},
    {"6", Layout::FirstGear + 5 * Layout::GearStride},
    {"Reverse", Layout::ReverseGear},
    {"Final", Layout::FinalDrive},
};

// A record's three parts, in the order each record lists them; the time
// has two rows, one in each time table.
constexpr int RecordPartCount = 3;

const char* const RecordPartTable[RecordPartCount] = {"Name", "Car", "Time"};

constexpr int RaceRows = sizeof RaceRowTable / sizeof RaceRowTable[0];
constexpr int TuningRows = sizeof TuningRowTable / sizeof TuningRowTable[0];
constexpr int RecordRows = Layout::RecordCount * (RecordPartCount + 1);
constexpr int RowCount = RaceRows + GearCount + TuningRows + RecordRows;

constexpr int RowNameSize = 32;  // "Record 8 Time (table 2)", "gearRatios.Reverse"

// The table and the texts of the rows made by a loop.
struct BuiltTable {
    FieldRow rows[RowCount];
    char names[RowCount][RowNameSize];
    char rangeNames[RowCount][RowNameSize];
    char keys[GearCount][RowNameSize];
};

FieldRow FromPlain(const PlainRow& p)
{
    return FieldRow{p.name, p.label, p.rangeName ? p.rangeName : p.name, p.group, p.offset, p.width,
                    p.type, p.key, p.show, p.role, p.line, p.json, p.csv, -1, p.slider, -1,
                    RecordPart::None, -1, p.slot};
}

FieldRow GearRow(BuiltTable& t, int n, int gear)
{
    snprintf(t.names[n], RowNameSize, "Gear %s", GearTable[gear].label);
    snprintf(t.keys[gear], RowNameSize, "gearRatios.%s", GearTable[gear].label);
    return FieldRow{t.names[n], GearTable[gear].label, t.names[n], FieldGroup::GearRatios,
                    GearTable[gear].offset, 4, FieldType::Fixed16, t.keys[gear],
                    FieldShow::GearStep, FieldRole::Shown, TextLine::Gears, JsonForm::Text,
                    CsvRun::Gears, gear, -1, -1, RecordPart::None, -1, SLOT(gearSteps) + gear * sizeof(uint8_t)};
}

size_t RecordSlot(int place)
{
    return SLOT(records) + static_cast<size_t>(place) * sizeof(RecordEntry);
}

// Record place's part; for the time, of time table (0 or 1).
FieldRow RecordRow(BuiltTable& t, int n, int place, RecordPart part, int table)
{
    const int k = static_cast<int>(part);
    static const char* const KeyTable[RecordPartCount] = {"records.name", "records.car", "records.time"};
    static const TextLine LineTable[RecordPartCount] = {TextLine::RecordName, TextLine::RecordCar, TextLine::RecordTime};
    static const JsonForm FormTable[RecordPartCount] = {JsonForm::Text, JsonForm::Text, JsonForm::Time};
    snprintf(t.names[n], RowNameSize, "Record %d %s", place + 1, RecordPartTable[k]);
    if (part == RecordPart::Time)
        snprintf(t.rangeNames[n], RowNameSize, "Record %d Time (table %d)", place + 1, table + 1);
    else
        snprintf(t.rangeNames[n], RowNameSize, "%s", t.names[n]);
    // Only the first table's time row stands for the time; the second's is
    // shown with it (the selector picks which one the summary holds).
    bool joined = part == RecordPart::Time && table == 1;
    FieldRow row{t.names[n], nullptr, t.rangeNames[n], FieldGroup::Records, 0, 0, FieldType::Text,
                 KeyTable[k], FieldShow::Text, joined ? FieldRole::Joined : FieldRole::Shown,
                 joined ? TextLine::None : LineTable[k], joined ? JsonForm::None : FormTable[k],
                 joined ? CsvRun::None : CsvRun::Records, -1, -1, place, part, -1, 0};
    switch (part) {
    case RecordPart::Name:
        row.offset = Layout::RecordNames + place * Layout::RecordTextWidth;
        row.width = Layout::RecordTextWidth;
        row.slot = RecordSlot(place) + offsetof(RecordEntry, name);
        break;
    case RecordPart::Car:
        row.offset = Layout::RecordCars + place * Layout::RecordTextWidth;
        row.width = Layout::RecordTextWidth;
        row.slot = RecordSlot(place) + offsetof(RecordEntry, car);
        break;
    default:
        row.offset = (table == 0 ? Layout::FirstTimes : Layout::SecondTimes) + place * 4;
        row.width = 4;
        row.type = FieldType::Int32;
        row.show = FieldShow::Time;
        row.timeTable = table;
        row.slot = RecordSlot(place) + offsetof(RecordEntry, ticks);
        break;
    }
    return row;
}

BuiltTable BuildTable()
{
    BuiltTable t = {};
    int n = 0;
    for (const PlainRow& row : RaceRowTable)
        t.rows[n++] = FromPlain(row);
    for (int gear = 0; gear < GearCount; gear++, n++)
        t.rows[n] = GearRow(t, n, gear);
    for (const PlainRow& row : TuningRowTable)
        t.rows[n++] = FromPlain(row);
    for (int place = 0; place < Layout::RecordCount; place++) {
        for (int part = 0; part < RecordPartCount; part++, n++)
            t.rows[n] = RecordRow(t, n, place, static_cast<RecordPart>(part), 0);
        t.rows[n] = RecordRow(t, n, place, RecordPart::Time, 1);
        n++;
    }
    return t;
}

// Made once, on first use; its texts never move.
const BuiltTable& FieldTable()
{
    static const BuiltTable table = BuildTable();
    return table;
}

#undef SLOT

const char* const FieldGroupNameTable[] = {"Trackinfo", "Tuning", "Gear Ratios", "Records"};

}  // namespace

FieldRowSpan FieldRows()
{
    const BuiltTable& table = FieldTable();
    return FieldRowSpan{table.rows, table.rows + RowCount};
}

int FieldRowCount()
{
    return RowCount;
}

void FormatFieldType(const FieldRow& row, char* out, int size)
{
    // In FieldType's order; a text's width follows its name.
    static const char* const TypeNameTable[] = {"int8", "int16", "int32", "fixed16.16", "text"};
    const char* name = TypeNameTable[static_cast<int>(row.type)];
    if (row.type == FieldType::Text)
        snprintf(out, static_cast<size_t>(size), "%s%d", name, row.width);
    else
        snprintf(out, static_cast<size_t>(size), "%s", name);
}

const char* FieldGroupName(FieldGroup group)
{
    return FieldGroupNameTable[static_cast<int>(group)];
}
