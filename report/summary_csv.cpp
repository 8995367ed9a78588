#include "summary_csv.h"

#include <string.h>

#include <vector>

#include "field_table.h"
#include "spreadsheet_cell.h"
#include "summary_fields.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

// The columns after File: the field table's runs in this order, each run
// its rows in table order. A slider gives two columns, its value and then
// its position.
const CsvRun CsvColumnTable[] = {
    CsvRun::Trackinfo, CsvRun::Pairs, CsvRun::Sliders, CsvRun::Gears, CsvRun::Flags, CsvRun::Records,
};

// What a slider's position column adds to the slider's name.
const char SliderColumnSuffix[] = " slider";

const char Crlf[] = "\r\n";

// A text of page as a UTF-8 field.
void AppendTextField(std::string& out, const char* text, const CodePage& page)
{
    std::string utf8;
    AppendDecodedUtf8(utf8, text, page);
    AppendCsvField(out, utf8.data(), utf8.size());
}

// The shown rows in the order of their columns: CsvColumnTable's runs,
// each in table order. Made once, from the table.
const std::vector<const FieldRow*>& ColumnRows()
{
    static const std::vector<const FieldRow*> rows = [] {
        std::vector<const FieldRow*> order;
        for (CsvRun run : CsvColumnTable) {
            for (const FieldRow& row : FieldRows()) {
                if (row.csv == run)
                    order.push_back(&row);
            }
        }
        return order;
    }();
    return rows;
}

// What a byte of a Windows-1252 text is to a CSV field.
enum : unsigned char {
    PlainByte = 0,
    EndByte = 1,     // the NUL after the text
    QuotedByte = 2,  // a comma, CR or LF: the field is quoted
    QuoteByte = 6,   // '"': the field is quoted and the quote doubled
    HighByte = 4,    // 0x80 and above: converted to UTF-8
};

struct ByteClasses {
    unsigned char of[256];
};

const ByteClasses& CsvByteClasses()
{
    static const ByteClasses classes = [] {
        ByteClasses c = {};
        c.of[0] = EndByte;
        c.of[static_cast<unsigned char>(',')] = QuotedByte;
        c.of[static_cast<unsigned char>('\r')] = QuotedByte;
        c.of[static_cast<unsigned char>('\n')] = QuotedByte;
        c.of[static_cast<unsigned char>('"')] = QuoteByte;
        for (int b = 0x80; b < 0x100; b++)
            c.of[b] = HighByte;
        return c;
    }();
    return classes;
}

// A text of page as a UTF-8 field, into a row's buffer, with the formula
// guard before it when guard. A text of plain bytes, as most are, goes in
// as it is after one look at each byte.
void PutTextField(TextBuffer& out, const char* cp1252, const CodePage& page, bool guard)
{
    const unsigned char* of = CsvByteClasses().of;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(cp1252);
    unsigned char seen = 0;
    const unsigned char* end = text;
    for (; *end; end++)
        seen |= of[*end];
    if (seen == PlainByte) {
        if (guard)
            PutChar(out, FormulaGuard);
        PutBytes(out, cp1252, static_cast<size_t>(end - text));
        return;
    }
    bool quote = (seen & QuotedByte) != 0;
    if (quote)
        PutChar(out, '"');
    if (guard)
        PutChar(out, FormulaGuard);
    for (const unsigned char* p = text; p < end;) {
        const unsigned char* run = p;
        while (p < end && of[*p] != QuoteByte && of[*p] != HighByte)
            p++;
        PutBytes(out, reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (p == end)
            break;
        if (*p == '"') {
            PutBytes(out, "\"\"", 2);
        } else {
            char utf8[CodePageUtf8Max];
            PutBytes(out, utf8, CodePageByteAsUtf8(page, *p, utf8));
        }
        p++;
    }
    if (quote)
        PutChar(out, '"');
}

}  // namespace

void AppendCsvField(std::string& out, const char* utf8, size_t size)
{
    bool quote = false;
    for (size_t i = 0; i < size && !quote; i++)
        quote = utf8[i] == ',' || utf8[i] == '"' || utf8[i] == '\r' || utf8[i] == '\n';
    if (!quote) {
        out.append(utf8, size);
        return;
    }
    out += '"';
    for (size_t i = 0; i < size; i++) {
        if (utf8[i] == '"')
            out += '"';
        out += utf8[i];
    }
    out += '"';
}

int CsvColumnCount()
{
    int count = 1;  // File
    for (const FieldRow* row : ColumnRows())
        count += row->csv == CsvRun::Sliders ? 2 : 1;
    return count;
}

void AppendCsvHeader(std::string& out)
{
    AppendCsvField(out, "File", 4);
    for (const FieldRow* row : ColumnRows()) {
        out += ',';
        AppendTextField(out, row->name, ProgramCodePage());
        if (row->csv == CsvRun::Sliders) {
            std::string name = row->name;
            name += SliderColumnSuffix;
            out += ',';
            AppendTextField(out, name.c_str(), ProgramCodePage());
        }
    }
    out += Crlf;
}

void AppendSummaryCsvRow(std::string& out, const char* path, const ReplaySummary& s,
                         const CodePage& replayTexts, CsvCells cells)
{
    std::string utf8;
    AppendUtf8Replacing(utf8, path, strlen(path));
    if (cells == CsvCells::Defused)
        DefuseCell(utf8);
    AppendCsvField(out, utf8.data(), utf8.size());
    TextBuffer row;
    BeginText(row, out);
    for (const FieldRow* field : ColumnRows()) {
        if (field->csv == CsvRun::Sliders) {
            PutChar(row, ',');
            PutNumber(row, StoredFieldNumber(s, *field));
        }
        FieldValue value;
        ShownFieldValue(s, *field, value);
        const char* text = value.text;
        if (field->show == FieldShow::GearStep && !value.text[0])
            text = EmptyValueText;
        PutChar(row, ',');
        // A text cell that a spreadsheet would run as a formula is guarded
        // unless raw cells are asked for; the characters that make one are
        // ASCII in every code page, so the stored bytes tell.
        bool guard = cells == CsvCells::Defused && ShownFieldKind(*field) == FieldKind::Text &&
                     IsFormulaStart(text, strlen(text));
        PutTextField(row, text, value.fileText ? replayTexts : ProgramCodePage(), guard);
    }
    PutBytes(row, Crlf, 2);
    FlushText(row);
}
