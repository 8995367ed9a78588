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

}  // namespace

int CsvColumnCount()
{
    int count = 1;  // File
    for (const FieldRow* row : ColumnRows())
        count += row->csv == CsvRun::Sliders ? 2 : 1;
    return count;
}

void AppendCsvHeader(std::string& out)
{
    TextBuffer header;
    BeginText(header, out);
    PutCsvField(header, "File", 4, nullptr, false);
    for (const FieldRow* row : ColumnRows()) {
        PutChar(header, ',');
        PutCsvField(header, row->name, strlen(row->name), &ProgramCodePage(), false);
        if (row->csv == CsvRun::Sliders) {
            std::string name = row->name;
            name += SliderColumnSuffix;
            PutChar(header, ',');
            PutCsvField(header, name.data(), name.size(), &ProgramCodePage(), false);
        }
    }
    PutBytes(header, Crlf, 2);
    FlushText(header);
}

void AppendSummaryCsvRow(std::string& out, const char* path, const ReplaySummary& s,
                         const CodePage& replayTexts, CsvCells cells)
{
    TextBuffer row;
    BeginText(row, out);
    std::string utf8;
    AppendUtf8Replacing(utf8, path, strlen(path));
    PutCsvField(row, utf8.data(), utf8.size(), nullptr,
                cells == CsvCells::Defused && IsFormulaStart(utf8.data(), utf8.size()));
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
        PutCsvField(row, text, strlen(text), value.fileText ? &replayTexts : &ProgramCodePage(), guard);
    }
    PutBytes(row, Crlf, 2);
    FlushText(row);
}
