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

// How a row goes out in the dump's text form.
enum class TextLine {
    Own,         // a line of its own: "  Laps:  3"
    Gears,       // a part of the one gear line, "1: -0.10", the first
                 // gear opening it and the last ending it
    PairLeft,    // opens a left/right line: "  Downforce:  left 12"
    PairRight,   // ends it: ", right 14"
    Slider,      // "  Brake Balance:  25 (slider 10 of 40)"
    RecordName,  // opens a record's line: "    3  name" (the first
                 // record under a line "  Records:")
    RecordCar,   // " | car"
    RecordTime,  // ends it: " | 01:35:62 (6102 ticks)"
    None,        // not in the text: a joined or hidden row
};

// How a row goes out in JSON, under its key.
enum class JsonForm {
    Text,        // a string: a text of the file's or of the program's
    NumberText,  // a whole number as a string, as the window shows it
    Number,      // a whole number
    Slider,      // an object: its stored "value" and its "slider" position
    Time,        // the time as a string, then its "ticks"
    None,        // not in JSON: a joined or hidden row
};

// The run of CSV columns a row's column belongs to: the columns after
// File are these runs in this order, each run its rows in table order.
enum class CsvRun {
    Trackinfo,  // Track, Driver, Car, Direction, Laps
    Pairs,      // Downforce and Tire Pressure, Left and Right
    Sliders,    // two columns a slider: its value, then its position
    Gears,
    Flags,      // Transmission/autom., Damage
    Records,
    None,       // no column: a joined or hidden row
};

// Which of a record's parts a row is.
enum class RecordPart { Name, Car, Time, None };

struct FieldRow {
    const char* name;   // as the dumps name it: "Track", "Gear 1", "Record 3 Time"
    const char* label;  // the main window's own label for it, or null
    const char* rangeName;  // its name among the file's bytes where two
                            // rows share name ("Mirrored flag",
                            // "Record 3 Time (table 1)"), else name
    FieldGroup group;
    long offset;        // absolute, in bytes
    int width;          // in bytes
    FieldType type;
    const char* key;    // its key in JSON: "laps", or in an object of
                        // the summary's object, "downforce.left"; a
                        // record's in its object of "records"
    FieldShow show;
    FieldRole role;
    TextLine line;
    JsonForm json;
    CsvRun csv;
    int gear;       // its place in GearTable (0 to 7), or -1
    int slider;     // its TuningSlider, or -1
    int place;      // a record's place (0 to 7), or -1
    RecordPart part;  // a record's part, or None
    int timeTable;  // a record time's table (0 the first, 1 the second), or -1
    size_t slot;    // where the reader stores it in a ReplaySummary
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
