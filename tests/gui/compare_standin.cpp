// A stand-in for the replay library's comparison while it is being written
// elsewhere: the fields of compare.h in its order, enough for the window
// tests. Linked into the window tests only.
#include <stdio.h>
#include <stdlib.h>

#include "compare.h"
#include "tuning_slider.h"

namespace {

// The caller may pass a change it has worked out for equal values. It is kept for numeric rows
// whose texts differ and dropped otherwise, so equal rows and text rows leave the column blank.
void Add(std::vector<FieldComparison>& out, const std::string& name, const std::string& a,
         const std::string& b, bool numeric, const std::string& change)
{
    FieldComparison field;
    field.name = name;
    field.a = a;
    field.b = b;
    // The texts as shown are compared, not the raw values: two gears whose labels read the same
    // count as equal.
    field.differs = a != b;
    field.numeric = numeric;
    field.change = field.differs && numeric ? change : "";
    out.push_back(field);
}

// The plus flag writes the sign of positive numbers too: 7 gives "+7", -4 gives "-4". Zero would
// give "+0", but equal values lose their change in Add.
std::string Signed(long value)
{
    char text[32];
    snprintf(text, sizeof text, "%+ld", value);
    return text;
}

void AddNumber(std::vector<FieldComparison>& out, const std::string& name, long a, long b)
{
    Add(out, name, std::to_string(a), std::to_string(b), true, Signed(b - a));
}

// The change comes from the two labels, so it agrees with what the row shows: "0.00" and "0.15"
// give "+0.15".
void AddGear(std::vector<FieldComparison>& out, const std::string& name, const char* a, const char* b)
{
    char text[32];
    double change = atof(b) - atof(a);
    snprintf(text, sizeof text, "%+.2f", change);
    // A blank label on either side makes the row non-numeric. Without that, atof would read the
    // blank as 0 and report a change from nothing.
    Add(out, name, a, b, a[0] && b[0], text);
}

}  // namespace

// The order of these calls is the order of the rows in the result.
std::vector<FieldComparison> CompareSummaries(const ReplaySummary& a, const ReplaySummary& b)
{
    std::vector<FieldComparison> out;
    Add(out, "Track", a.trackName, b.trackName, false, "");
    Add(out, "Driver", a.driverName, b.driverName, false, "");
    Add(out, "Car", a.carName, b.carName, false, "");
    // direction can be null, and building a std::string from null is undefined.
    Add(out, "Direction", a.direction ? a.direction : "", b.direction ? b.direction : "", false, "");
    Add(out, "Laps", a.lapsText, b.lapsText, true, Signed(atol(b.lapsText) - atol(a.lapsText)));
    const char* const gearNames[GearCount] = {"Gear 1", "Gear 2", "Gear 3", "Gear 4",
                                              "Gear 5", "Gear 6", "Gear Reverse", "Gear Final"};
    for (int k = 0; k < GearCount; k++)
        AddGear(out, gearNames[k], a.gearLabels[k], b.gearLabels[k]);
    AddNumber(out, "Downforce Left", a.downforceLeft, b.downforceLeft);
    AddNumber(out, "Downforce Right", a.downforceRight, b.downforceRight);
    AddNumber(out, "Tire Pressure Left", a.tirePressureLeft, b.tirePressureLeft);
    AddNumber(out, "Tire Pressure Right", a.tirePressureRight, b.tirePressureRight);
    for (int k = 0; k < TuningSliderCount; k++) {
        TuningSlider slider = static_cast<TuningSlider>(k);
        // Sliders are compared by the position shown: a brake balance of 62 stands here as 32, and
        // its change from 25 is +7.
        AddNumber(out, TuningCaption(slider), ShownSliderPos(slider, TuningValue(a, slider)),
                  ShownSliderPos(slider, TuningValue(b, slider)));
    }
    AddNumber(out, "Transmission/autom.", a.automaticFlag, b.automaticFlag);
    AddNumber(out, "Damage", a.damageFlag, b.damageFlag);
    for (int k = 0; k < Layout::RecordCount; k++) {
        std::string head = "Record " + std::to_string(k + 1);
        Add(out, head + " Name", a.records[k].name, b.records[k].name, false, "");
        Add(out, head + " Car", a.records[k].car, b.records[k].car, false, "");
        Add(out, head + " Time", a.records[k].timeText, b.records[k].timeText, false, "");
    }
    return out;
}
