// The fields of a replay file, one row each: where it lies, how it is
// stored, what the main window calls it and how it shows it. The reader,
// the writers, the comparison, the windows and the byte ranges of the field
// inspector all walk this one table.
#ifndef TARVIK_FIELD_TABLE_H
#define TARVIK_FIELD_TABLE_H

#include <stddef.h>

#include "replay_layout.h"

enum class FieldGroup { Trackinfo, Tuning, GearRatios, Records };

enum class FieldType {
    Int8,
    Int16,
    Int32,
    Fixed16,  // int32 standing for itself / 65536
    Text,     // width single bytes, ended by the first NUL
};

// How the window shows a field's value.
enum class FieldShow {
    TrackName,  // an identifier of TrackTable, shown by its name
    Text,       // a text of the file, as stored
    Number,     // a whole number in decimal
    Direction,  // one of the two flags that give the direction
    Selector,   // picks the time table; not shown
    Slider,     // a tuning slider's position
    GearStep,   // a gear-ratio step label ("-0.15")
    Time,       // a record time ("01:35:62")
    CheckBox,   // a check box: any value but 0 is checked
};

// What a row is to the summary's list of shown fields (the dumps' fields,
// the comparison's rows, the CSV's columns).
enum class FieldRole {
    Shown,   // a field of its own
    Joined,  // shown with the row before of the same name (the backward
             // flag with the mirrored one, the second time table's time
             // with the first's)
    Hidden,  // read, never shown (the time-table selector)
};

struct FieldRow {
    const char* name;   // as the dumps name it: "Track", "Gear 1", "Record 3 Time"
    const char* label;  // the main window's own label for it, or null
    FieldGroup group;
    long offset;        // absolute, in bytes
    int width;          // in bytes
    FieldType type;
    const char* key;    // its key in JSON: "laps", or in an object of
                        // the summary's object, "downforce.left"; a
                        // record's in its object of "records"
    FieldShow show;
    FieldRole role;
    int index;          // the gear (GearTable order), slider, record place
                        // (0 to 7), side (0 left, 1 right), direction flag
                        // (0 mirrored, 1 backward) or time table (0 first)
    size_t slot;        // where the reader stores it in a ReplaySummary
};

// Range-for over the table: for (const FieldRow& row : FieldRows()).
struct FieldRowSpan {
    const FieldRow* first;
    const FieldRow* last;
    const FieldRow* begin() const { return first; }
    const FieldRow* end() const { return last; }
};

FieldRowSpan FieldRows();
int FieldRowCount();

// "int8", "int16", "int32", "fixed16.16" or "text12" (width bytes) into out.
void FormatFieldType(const FieldRow& row, char* out, int size);

// The group's name as the main window's frame or caption has it.
const char* FieldGroupName(FieldGroup group);

#endif
