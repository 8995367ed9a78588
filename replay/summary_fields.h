// The summary's fields as the window shows them, one row of the field
// table each: the rows whose role is Shown, in table order, are the fields
// that tarvik-dump prints, the comparison compares and the CSV's columns.
#ifndef TARVIK_SUMMARY_FIELDS_H
#define TARVIK_SUMMARY_FIELDS_H

#include <stdint.h>

#include "field_table.h"
#include "replay_summary.h"

enum class FieldKind {
    Text,    // a text: no number
    Number,  // a whole number, shown in decimal
    Gear,    // a gear label ("-0.10"), a number in hundredths; empty: unknown
    Slider,  // a tuning slider's position as shown, 0 to SliderScale
    Time,    // a record time ("01:35:62"), a number in hundredths
};

constexpr int FieldValueSize = 40;  // a record's text of 32 bytes and more

struct FieldValue {
    char text[FieldValueSize];  // as the window shows it
    bool fileText;              // text holds the file's bytes (in the code
                                // page of the replay's texts); else it is
                                // the program's own (Windows-1252) or ASCII
    bool hasNumber;             // false for texts and unknown gears
    int64_t number;             // the number it shows, in the units shown
};

// A field of its own in the summary's list (not the backward flag, the
// second time table or the selector).
inline bool IsShownField(const FieldRow& row)
{
    return row.role == FieldRole::Shown;
}

FieldKind ShownFieldKind(const FieldRow& row);

// The row's value in s as the window shows it.
void ShownFieldValue(const ReplaySummary& s, const FieldRow& row, FieldValue& out);

// The number a row of a whole-number type holds in s, as stored (a
// slider's value rather than its position; a gear's RatioOffsetTable
// index or -1).
int64_t StoredFieldNumber(const ReplaySummary& s, const FieldRow& row);

// Stores value into a row of a whole-number type in s, as its type holds
// it (the reader's one store; not for the gears, which store their step).
void StoreFieldNumber(ReplaySummary& s, const FieldRow& row, int32_t value);

// The text a text row holds in s (its slot), or null for other rows.
const char* StoredFieldText(const ReplaySummary& s, const FieldRow& row);

#endif
