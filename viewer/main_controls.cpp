// Which control of the main window shows each row of the field table.
#include "main_controls.h"

#include <string.h>

#include "field_table.h"
#include "replay_summary.h"
#include "resource.h"

namespace {

struct NamedControl {
    const char* field;  // the row's name in the field table
    int id;
    ControlForm form;
    bool blankEmpty;
};

// The rows outside the gear labels and the record list, which follow the
// table's gears and records.
const NamedControl NamedControlTable[] = {
    {"Track", IDC_TRACK, ControlForm::ShownText, false},
    {"Driver", IDC_DRIVER, ControlForm::ShownText, false},
    {"Car", IDC_CAR, ControlForm::ShownText, false},
    {"Direction", IDC_DIRECTION, ControlForm::ShownText, false},
    {"Laps", IDC_LAPS, ControlForm::Text, true},
    {"Downforce Left", IDC_DOWNFORCE_LEFT, ControlForm::Text, false},
    {"Downforce Right", IDC_DOWNFORCE_RIGHT, ControlForm::Text, false},
    {"Tire Pressure Left", IDC_TIREPRESSURE_LEFT, ControlForm::Text, false},
    {"Tire Pressure Right", IDC_TIREPRESSURE_RIGHT, ControlForm::Text, false},
    {"Shocks - Ride Height", IDC_RIDEHEIGHT, ControlForm::Slider, false},
    {"Shocks - Stiffness", IDC_STIFFNESS, ControlForm::Slider, false},
    {"Shocks - Travel", IDC_TRAVEL, ControlForm::Slider, false},
    {"Steering - Toe In", IDC_TOEIN, ControlForm::Slider, false},
    {"Brake Balance", IDC_BRAKEBALANCE, ControlForm::Slider, false},
    {"Transmission/autom.", IDC_AUTOMATIC, ControlForm::CheckBox, false},
    {"Damage", IDC_DAMAGE, ControlForm::CheckBox, false},
};

// The gear labels' controls follow the table's gear order: 1st to 6th
// gear, reverse, final drive.
static_assert(IDC_FINAL - IDC_GEAR1 == GearCount - 1, "gear label controls");

// The record list's columns after the place: name, car, time.
const int RecordColumnTable[] = {1, 2, 3};

}  // namespace

bool FindMainControl(const FieldRow& row, MainControl& out)
{
    if (row.role != FieldRole::Shown)
        return false;
    if (row.group == FieldGroup::GearRatios) {
        out = MainControl{IDC_GEAR1 + row.gear, ControlForm::Text, -1, -1, false};
        return true;
    }
    if (row.group == FieldGroup::Records) {
        out = MainControl{IDC_RECORDS, ControlForm::RecordCell, row.place,
                          RecordColumnTable[static_cast<int>(row.part)], row.part == RecordPart::Time};
        return true;
    }
    for (const NamedControl& control : NamedControlTable) {
        if (strcmp(control.field, row.name) == 0) {
            out = MainControl{control.id, control.form, -1, -1, control.blankEmpty};
            return true;
        }
    }
    return false;
}
