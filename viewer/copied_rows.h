// Rows as a window's Copy puts them on the clipboard (the board's entries
// and History, the setup history): a header line of the columns' titles,
// then a line per row, tab-separated, LF ends; a text cell (of a column
// that is not right-aligned) that a spreadsheet would run as a formula
// gets a "'" before it (DefuseCell). In UTF-16, and as the bytes of an
// ANSI program's paste: the replays' texts as the files hold them, the rest
// in the system's code page.
#ifndef TARVIK_COPIED_ROWS_H
#define TARVIK_COPIED_ROWS_H

#include <functional>
#include <string>
#include <vector>

#include "tool_window.h"

struct RecordText;

// A cell as shown, and its bytes when they are a replay's own text (else
// left empty: the text in the system's code page).
struct CopiedCell {
    std::wstring text;
    std::string bytes;
    bool fileBytes = false;
};

// The columns (count of table) and the rows items, each cell from
// cell(item, column), into text and bytes.
void CopiedRows(const ToolColumn* table, int count, const std::vector<int>& items,
                const std::function<CopiedCell(int item, int column)>& cell, std::wstring& text, std::string& bytes);

// A cell of a record's entry (a board's or its History's step): the text
// shown, and the bytes of the record's name (as the folder's aliases show
// it) in its name column or of its car in its car column.
CopiedCell RecordCopiedCell(std::wstring text, const RecordText& record, bool nameColumn, bool carColumn);

#endif
