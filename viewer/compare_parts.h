// What the compare windows (of two replays and of more) share: the mark of
// a row that differs, the caption's end, the status line's text, the
// field's title, a cell written into their lists and the lists' bold font.
#ifndef TARVIK_COMPARE_PARTS_H
#define TARVIK_COMPARE_PARTS_H

#include <windows.h>

#include <initializer_list>
#include <string>

// NOT EQUAL TO.
extern const wchar_t CompareDiffersMark[];

// An em dash and the program's name.
extern const wchar_t CompareCaptionEnd[];

// The title of the fields' column.
extern const wchar_t CompareFieldTitle[];

// "A compare window holds at most 64 replays".
std::wstring CompareTooManyText();

// "No differences", or "7 of 61 fields differ".
std::wstring CompareStatusText(int differing, int count);

// Copy's two forms of a compare window's texts: Text std::wstring, as
// shown, or std::string, as an ANSI program's paste takes them (a replay's
// text as the file holds it, the program's own texts and the paths in the
// system's code page). A value (one of a replay's texts when fileText):
template <typename Text>
Text CopiedValue(const char* value, bool fileText);
// A text of the program's own, or a path:
template <typename Text>
Text CopiedText(const std::wstring& text);

template <>
std::wstring CopiedValue<std::wstring>(const char* value, bool fileText);
template <>
std::string CopiedValue<std::string>(const char* value, bool fileText);
template <>
std::wstring CopiedText<std::wstring>(const std::wstring& text);
template <>
std::string CopiedText<std::string>(const std::wstring& text);

// Places the list (IDC_COMPARE_LIST) in the window's client area and the
// strip's controls under it, each where the template puts it across, the
// status line (IDC_COMPARE_STATUS) to the right edge.
void PlaceCompareControls(HWND window, std::initializer_list<int> strip);

// Writes a cell: column 0 inserts row, holding field as its parameter; any
// other column sets that subitem of row.
void SetCompareCell(HWND list, int row, int column, const std::wstring& text, LPARAM field);

// The list's font in bold, made from the list's own font (MakeListFont
// chose a face whose bold shows at the list's size); null when it cannot
// be made. The caller deletes it.
HFONT MakeBoldFont(HWND list);

// bold made again from the list's font now (a new code page of replay
// texts may have given the list another face), the one before deleted.
void RenewBoldFont(HWND list, HFONT& bold);

#endif
