// What the compare windows (of two replays and of more) share: the mark of
// a row that differs, the caption's end, the status line's text, the
// field's title, a cell written into their lists and the lists' bold font.
#ifndef TARVIK_COMPARE_PARTS_H
#define TARVIK_COMPARE_PARTS_H

#include <windows.h>

#include <string>

// NOT EQUAL TO.
extern const wchar_t CompareDiffersMark[];

// An em dash and the program's name.
extern const wchar_t CompareCaptionEnd[];

// The title of the fields' column.
extern const char CompareFieldTitle[];

// "No differences", or "7 of 61 fields differ".
std::wstring CompareStatusText(int differing, int count);

// Writes a cell: column 0 inserts row, holding field as its parameter; any
// other column sets that subitem of row.
void SetCompareCell(HWND list, int row, int column, const std::wstring& text, LPARAM field);

// The list's font in bold, made from the list's own font (MakeListFont
// chose a face whose bold shows at the list's size); null when it cannot
// be made. The caller deletes it.
HFONT MakeBoldFont(HWND list);

#endif
