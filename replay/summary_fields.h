// The fields of a summary one by one, in the order tarvik-dump prints them,
// each named as the main window labels it and valued as the window shows
// it. The comparison and the writers' columns are made from this one list.
#ifndef TARVIK_SUMMARY_FIELDS_H
#define TARVIK_SUMMARY_FIELDS_H

#include <stdint.h>

#include "replay_summary.h"

enum class FieldKind {
    Text,    // a text of the file: no number
    Number,  // a whole number, shown in decimal
    Gear,    // a gear label ("-0.10"), a number in hundredths; empty: unknown
    Slider,  // a tuning slider's position as shown, 0 to SliderScale
    Time,    // a record time ("01:35:62"), a number in hundredths
};

// Track, Driver, Car, Direction, Laps; Gear 1 .. Gear Final; Downforce and
// Tire Pressure Left and Right; the five sliders; Transmission/autom.,
// Damage; Record 1 Name, Record 1 Car, Record 1 Time, ... Record 8 Time.
constexpr int SummaryFieldCount = 5 + GearCount + 4 + 5 + 2 + 3 * Layout::RecordCount;

// The first field of each group, for callers that lay groups out apart.
constexpr int FirstGearField = 5;
constexpr int FirstPairField = FirstGearField + GearCount;  // Downforce Left
constexpr int FirstSliderField = FirstPairField + 4;        // in TuningSlider order
constexpr int FirstFlagField = FirstSliderField + 5;
constexpr int FirstRecordField = FirstFlagField + 2;

constexpr int FieldNameSize = 32;   // "Shocks - Ride Height" and the like
constexpr int FieldValueSize = 40;  // a record's text of 32 bytes and more

struct FieldValue {
    char text[FieldValueSize];  // as the window shows it (Windows-1252)
    bool hasNumber;             // false for texts and unknown gears
    int64_t number;             // the number it shows, in the units shown
};

FieldKind SummaryFieldKind(int field);

// Writes the field's name into out (FieldNameSize bytes).
void SummaryFieldName(int field, char* out);

// The field's value in s.
void SummaryFieldValue(const ReplaySummary& s, int field, FieldValue& out);

#endif
