// Two summaries side by side, field by field, in the order tarvik-dump
// prints them, each named as the main window labels it.
#ifndef TARVIK_COMPARE_H
#define TARVIK_COMPARE_H

#include <string>
#include <vector>

#include "field_table.h"
#include "replay_summary.h"

struct FieldComparison {
    std::string name;  // "Track", "Gear 4", "Brake Balance", "Record 1 Time", ...
    std::string a;     // the value as the main window shows it
    std::string b;
    bool aFileText;    // a holds the file's bytes (a replay text), not the
    bool bFileText;    // program's own Windows-1252 text; so for b
    bool differs;
    bool numeric;        // the field is a number: change is given when it differs
    bool text;           // the field is a text (FieldKind::Text): the Copy of
                         // the compare window guards a and b as text cells
    std::string change;  // B - A in the units shown ("+14", "-0.10",
                         // "+00:01:25"); empty when equal or not a number
};

// The fields, in this order: Track, Driver, Car, Direction, Laps; Gear 1 to
// Gear 6, Gear Reverse, Gear Final (labels, change in ratio steps: "+0.15");
// Downforce Left, Downforce Right, Tire Pressure Left, Tire Pressure Right;
// the five sliders by their captions ("Shocks - Ride Height", ..., "Brake
// Balance"; the slider position as shown, 0 to 40); "Transmission/autom."
// and "Damage" (0 or 1, as tarvik-dump prints them); then for each record k
// = 1 to 8 "Record k Name", "Record k Car", "Record k Time" (the time text;
// change as a signed time, "+00:01:25").
std::vector<FieldComparison> CompareSummaries(const ReplaySummary& a, const ReplaySummary& b);

// One field of CompareSummaries: the shown row's values in a and b.
FieldComparison CompareSummaryField(const ReplaySummary& a, const ReplaySummary& b, const FieldRow& row);

#endif
