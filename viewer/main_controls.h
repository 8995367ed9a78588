// The main window's value controls, one for each row of the field table
// that it shows: which control, and how the row's shown value goes in.
#ifndef TARVIK_MAIN_CONTROLS_H
#define TARVIK_MAIN_CONTROLS_H

struct FieldRow;

enum class ControlForm {
    Text,       // a static's text, in the system's code page
    ShownText,  // a static kept in UTF-16: a text the code page may not
                // show (the file's, or a track's name)
    Slider,     // a trackbar's position
    CheckBox,   // checked for any value but 0
    RecordCell, // a cell of the record list: the record's place is the row
};

struct MainControl {
    int id;
    ControlForm form;
    int listRow;     // a record cell's row and column, else -1
    int listColumn;
    bool blankEmpty; // shows nothing while no replay is loaded (the laps,
                     // the record times), where the others show 0
};

// The control that shows row in the main window; false for rows it does
// not show (the joined and hidden ones).
bool FindMainControl(const FieldRow& row, MainControl& out);

// The record list's column of the records' places, which is no field.
constexpr int RecordPlaceColumn = 0;

#endif
