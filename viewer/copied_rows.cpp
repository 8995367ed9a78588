// Rows as Copy puts them on the clipboard (copied_rows.h).
#include "copied_rows.h"

#include "board_source.h"
#include "list_aliases.h"
#include "records_board.h"
#include "spreadsheet_cell.h"
#include "wide_text.h"

#include <utility>

// Builds a table's clipboard text in UTF-16 and in bytes side by side, appending to what text and
// bytes already hold. Rows follow the order of items, and RecordCopiedCell makes the cells whose
// bytes come from a record instead of from the shown text.
void CopiedRows(const ToolColumn* table, int count, const std::vector<int>& items,
                const std::function<CopiedCell(int item, int column)>& cell, std::wstring& text, std::string& bytes)
{
    for (int column = 0; column < count; column++) {
        text += table[column].title;
        bytes += WideToAnsi(table[column].title);
        text += column + 1 < count ? L'\t' : L'\n';
        bytes += column + 1 < count ? '\t' : '\n';
    }
    for (int item : items) {
        for (int column = 0; column < count; column++) {
            CopiedCell copied = cell(item, column);
            std::string cellBytes = copied.fileBytes ? copied.bytes : WideToAnsi(copied.text);
            // Each form is guarded by itself, as cellBytes is already made; a right-aligned column
            // is left alone, so -5 there stays -5.
            if (!table[column].right) {
                DefuseCell(copied.text);
                DefuseCell(cellBytes);
            }
            text += copied.text;
            bytes += cellBytes;
            text += column + 1 < count ? L'\t' : L'\n';
            bytes += column + 1 < count ? '\t' : '\n';
        }
    }
}

CopiedCell RecordCopiedCell(std::wstring text, const RecordText& record, bool nameColumn, bool carColumn)
{
    CopiedCell cell;
    cell.text = std::move(text);
    cell.fileBytes = nameColumn || carColumn;
    // The name wins if both flags are set; with neither, bytes stays empty and CopiedRows converts
    // the text.
    if (nameColumn)
        cell.bytes = ShownRecordNameBytes(ListFolderAliases(), record.name);
    else if (carColumn)
        cell.bytes = record.car;
    return cell;
}
