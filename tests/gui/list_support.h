// Reading the list window back in the test process: its rows through
// list-view messages, its header, its status bar; waiting for its scan;
// keys through the program's own loop step; wide-named fixture files.
#ifndef TARVIK_LIST_SUPPORT_H
#define TARVIK_LIST_SUPPORT_H

#include <windows.h>

#include <string>
#include <vector>

#include "fixture_writer.h"

HWND ListRowsControl();
int ListRowCount();
std::wstring ListCell(int row, int column);
// Every row's text of column, top to bottom.
std::vector<std::wstring> ListColumn(int column);
std::wstring ListStatus();
std::wstring ListColumnTitle(int column);
// The header's sort arrow of column: HDF_SORTUP, HDF_SORTDOWN or 0.
int ListSortArrow(int column);
// The row that is selected, or -1.
int ListSelectedRow();

// Runs the program's loop until the list's scan ends; false at the limit.
bool WaitForListScan();

// Clicks column's header as the mouse would.
void ClickListHeader(int column);

// Selects row (and gives it the focus state).
void SelectListRow(int row);

// A key press (down and up) to window through the program's loop step,
// with the given modifier keys (VK_CONTROL, VK_SHIFT) held.
void PressKey(HWND window, UINT key, std::vector<UINT> held = {});

// Puts text into the filter box as typing would (its change notification).
void TypeFilter(const std::wstring& text);

// A UTF-16 path from an ANSI one, and back (for names the code page holds).
std::wstring Wide(const std::string& text);

// Writes the fixture's bytes to a UTF-16 path.
bool WriteWideReplay(const std::wstring& path, const ReplayFixture& fixture);
bool WriteWideBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// The text of a visible tooltip of this thread, or "".
std::wstring ShownTooltipText();

// Points the mouse at the middle of a cell of a report list, as the mouse
// would, and waits for a tooltip to show (up to two seconds): its text,
// or "" when none showed.
std::wstring TooltipOverCell(HWND list, int row, int column);

#endif
