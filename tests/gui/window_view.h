// The main dialog as a test sees it: every control's value read back, from
// this process or from tarvik.exe's; the differences between two readings;
// and what the window must show for the files the tests load.
#ifndef TARVIK_WINDOW_VIEW_H
#define TARVIK_WINDOW_VIEW_H

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "replay_summary.h"

using Row = std::array<std::string, 4>;  // place, name, car, time

// Everything the main dialog shows, by control identifier.
struct WindowView {
    std::string caption;
    std::map<int, std::string> texts;  // every value field
    std::map<int, int> sliders;        // TBM_GETPOS
    std::map<int, int> checks;         // BM_GETCHECK
    std::vector<Row> rows;             // the cells of the first RowReadLimit rows
    int rowCount = 0;                  // as read: how many rows the list holds
};

// A list holding more rows than a window ever should is counted, not read
// through.
constexpr int RowReadLimit = 16;

// Reads every control of dialog, which may belong to another process.
WindowView ReadView(HWND dialog);

// The controls of got (a reading) that differ from want, one line each;
// empty when the window shows exactly want. want's rows are all its rows.
std::string ViewDiff(const WindowView& want, const WindowView& got);

// A text for a message: bytes outside printable ASCII as \xHH.
std::string Shown(const std::string& text);

// The gear labels in the order the gear pass fills them, with where each
// gear lies in the file.
struct GearControl {
    int id;
    long offset;
};
extern const GearControl GearControlTable[GearCount];

// "Tarvik : [name]".
std::string Caption(const std::string& name);

// Started without a file: caption "Tarvik", every field empty, every slider
// at 0, both checks clear, no rows.
WindowView InitialView();

// A path that exists but cannot be read: the start-of-run summary under the
// path's caption. Texts empty, numbers 0, eight rows holding their place.
WindowView ResetView(const std::string& caption);

// A 0-byte file: every field reads as zero bytes.
WindowView EmptyFileView(const std::string& caption);

// The fixture writer's believable file.
WindowView BelievableView(const std::string& caption);

// Every byte 0xFF.
WindowView AllFFView(const std::string& caption);

// TextsWithoutNulBytes(): every text fills its field without a NUL.
WindowView TextsWithoutNulView(const std::string& caption);

#endif
