// Text cells that a spreadsheet would run as a formula. A spreadsheet takes
// a cell that starts with '=', '+', '-', '@', a tab or a carriage return
// for a formula (or shows "#NAME?"), quoted or not, and so it does after
// leading spaces. Such a text cell gets a "'" before it, as OWASP's advice
// on CSV injection has it: the spreadsheet then shows the text, without
// the "'". Only text cells go through here (the replay's texts and file
// names, after they were decoded); number cells (laps, "-0.10", "-4") are
// never changed.
#ifndef TARVIK_SPREADSHEET_CELL_H
#define TARVIK_SPREADSHEET_CELL_H

#include <stddef.h>

#include <string>

// The mark put before a cell that would be a formula.
constexpr char FormulaGuard = '\'';

// Whether a text cell (UTF-8, or UTF-16 for the windows' Copy) starts, after
// any spaces, with one of the characters that make a formula.
bool IsFormulaStart(const char* text, size_t size);
bool IsFormulaStart(const wchar_t* text, size_t size);

// Puts FormulaGuard before the cell when IsFormulaStart.
void DefuseCell(std::string& utf8);
void DefuseCell(std::wstring& text);

#endif
