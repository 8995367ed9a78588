// What the list, compare, inspector and board windows share: finding the
// windows of a kind, bringing one to the front, placing a new one beside
// the window that opened it, dialog units and the smallest size, list
// columns from a table fitted to their texts, the filter box's Esc, and
// each window's keys.
#ifndef TARVIK_TOOL_WINDOW_H
#define TARVIK_TOOL_WINDOW_H

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "path_char.h"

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

// Creates the dialog templateId (proc gets state with WM_INITDIALOG),
// places it beside opener and shows it in front; null when it cannot be
// made.
HWND CreateToolDialog(int templateId, DLGPROC proc, LPARAM state, HWND opener);

// What a kind of tool window answers alike: its list's context menu, its
// smallest size (in dialog units), View > Replay texts, Close and the
// close box.
struct ToolKind {
    int listId;
    int popupMenu;  // the list's context menu (0: the lists' own)
    int minimumWidth;
    int minimumHeight;
};

// Answers message for a window of kind when it is one of those: true,
// with the dialog procedure's result.
bool OnToolMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const ToolKind& kind, INT_PTR& result);

// A tool window's dialog procedure: the messages of Kind answered alike,
// the rest by the window's own procedure.
template <const ToolKind& Kind, DLGPROC Own>
INT_PTR CALLBACK ToolDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR answer = FALSE;
    if (OnToolMessage(window, message, wParam, lParam, Kind, answer))
        return answer;
    return Own(window, message, wParam, lParam);
}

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
// share of the list's width when it has one). fitted keeps the widths set
// last: a column the user has given another width since keeps the user's.
void FitColumnsToCells(HWND list, const ToolColumn* table, int count, int rows,
                       const std::function<std::wstring(int, int)>& cell, std::vector<int>& fitted);

// --- The rows of a list ---

// The items selected in list, in order, those below count.
std::vector<int> SelectedItems(HWND list, int count);

// Selects item alone (none when -1), with the focus, and scrolls it into
// view.
void SelectItemAlone(HWND list, int item);

// LVN_GETDISPINFO of a virtual list: text into the item's buffer, cut to
// its size.
void PutItemText(LVITEMW& item, const wchar_t* text);

// Opens path in the main window and brings it to the front; a beep when it
// cannot be loaded.
void OpenInMainWindow(const PathChar* path);

// --- The filter box ---

// The words typed into the filter box filterId of window, folded.
std::vector<std::wstring> FilterWordsOf(HWND window, int filterId);

// Ctrl+F: the focus to the filter box, its text selected.
void FocusFilter(HWND window, int filterId);

// --- Fonts ---

// Gives list, and the controls of window named by others, a font for texts
// of any script (MakeListFont); the font, or null, for the caller to
// delete.
HFONT GiveListFont(HWND window, HWND list, std::initializer_list<int> others);

// Copy in a filter box with the focus: its own selected text, as an edit
// box copies it; true when it was the filter's.
bool CopyFromFilter(HWND filter);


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
