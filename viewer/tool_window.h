// What the list, compare, inspector and board windows share: finding the
// windows of a kind, bringing one to the front, placing a new one beside
// the window that opened it, dialog units and the smallest size, list
// columns from a table fitted to their texts, the filter box's Esc, and
// each window's keys.
#ifndef TARVIK_TOOL_WINDOW_H
#define TARVIK_TOOL_WINDOW_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// --- The windows of a kind ---

// Every top-level window of this thread that holds property (the window's
// state), in the order the system lists them.
std::vector<HWND> WindowsWithProperty(const wchar_t* property);

// Destroys every window that holds property.
void DestroyWindowsWithProperty(const wchar_t* property);

// Brings window to the front, restored first when it is minimised.
void BringToFront(HWND window);

// Places a new window a caption's height below and right of opener; each
// further window from the same opener a step further, so that none lies
// exactly on another tool window; all inside the work area of opener's
// screen. Without an opener the window stays where it is.
void PlaceBesideOpener(HWND window, HWND opener);

// --- Sizes ---

int DialogUnitsX(HWND window, int units);
int DialogUnitsY(HWND window, int units);

// WM_GETMINMAXINFO: the smallest size, in dialog units.
INT_PTR SetMinimumSize(HWND window, MINMAXINFO* info, int width, int height);

// --- Columns ---

struct ToolColumn {
    const wchar_t* title;
    bool right;     // numbers: right-aligned
    int width;      // in dialog units, until fitted
    int mostShare;  // fitted, at most this percent of the list's width
                    // (its title always whole); 0: as wide as its texts
};

// Inserts the columns of table into a report list, full-row selection on.
void InsertColumns(HWND window, HWND list, const ToolColumn* table, int count);

// The digit that is widest in list's font.
wchar_t WidestDigit(HWND list);

// The width a cell needs to show text whole in list's font: the text with
// each digit as wide as widest (so that any time or number of the same
// length fits, however the font sets its digits), and the margins the list
// draws on either side of it.
int CellWidthFor(HWND list, const std::wstring& text, wchar_t widest);

// The width the header needs to show title whole, with room for the sort
// arrow beside it when sortable.
int TitleWidthFor(HWND list, const wchar_t* title, bool sortable);

// Sets each of the count columns of table in list as wide as the widest
// of its title and the texts cell(row, column) of its rows (up to its
// share of the list's width when it has one).
void FitColumnsToCells(HWND list, const ToolColumn* table, int count, int rows,
                       const std::function<std::wstring(int, int)>& cell);

// --- The filter box ---

// Esc: when the filter box has the focus and holds text, empties it and
// returns true (the window stays); false otherwise.
bool EscapeEmptiesFilter(HWND filter);

// --- The menu bar: Edit > Copy and View > Replay texts in each ---

// Fills View > Replay texts in window's menu bar.
void FillToolMenu(HWND window);

// WM_INITMENUPOPUP: the check on the code page of replay texts.
INT_PTR OnToolMenuPopup(HMENU menu);

// --- Keys ---

// The accelerator table id, loaded once for the run.
HACCEL ToolAccelerators(int id);

#endif
