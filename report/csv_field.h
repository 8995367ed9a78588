// One field of CSV (RFC 4180), in UTF-8: between quotes when it holds a
// comma, a quote, CR or LF, its quotes doubled; with the formula guard
// (spreadsheet_cell.h) first where a text cell asks for it.
#ifndef TARVIK_CSV_FIELD_H
#define TARVIK_CSV_FIELD_H

#include <stddef.h>

#include <string>

#include "replay_text.h"

struct TextBuffer;

// Puts text (size bytes) as one field: the bytes of page decoded into
// UTF-8, or, with page null, UTF-8 as it is; FormulaGuard before the text
// (inside the quotes) when guard. A field of plain ASCII, as most are,
// goes in as it is after one look at each byte.
void PutCsvField(TextBuffer& out, const char* text, size_t size, const CodePage* page, bool guard);

// One UTF-8 field, quoted when it must be.
void AppendCsvField(std::string& out, const char* utf8, size_t size);

// A header row: each of count UTF-8 titles as a field, comma-separated,
// ended by CRLF.
void AppendCsvTitles(std::string& out, const char* const* titles, size_t count);

#endif
