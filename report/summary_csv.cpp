#include "summary_csv.h"

#include <string.h>

#include <charconv>

#include "field_table.h"
#include "spreadsheet_cell.h"
#include "summary_fields.h"
#include "summary_writers.h"
#include "text_encoding.h"

namespace {

// The columns after File: runs of the field table's shown rows, each run
// the rows of one kind in table order. A slider gives two columns, its
// value and then its position.
enum class ColumnRun {
    Trackinfo,  // Track, Driver, Car, Direction, Laps
    Pairs,      // Downforce and Tire Pressure, Left and Right
    Sliders,
    Gears,
    Flags,      // Transmission/autom., Damage
    Records,
};

const ColumnRun CsvColumnTable[] = {
    ColumnRun::Trackinfo, ColumnRun::Pairs, ColumnRun::Sliders,
    ColumnRun::Gears,     ColumnRun::Flags, ColumnRun::Records,
};

ColumnRun RunOf(const FieldRow& row)
{
    switch (row.show) {
    case FieldShow::Slider:
        return ColumnRun::Sliders;
    case FieldShow::GearStep:
        return ColumnRun::Gears;
    case FieldShow::CheckBox:
        return ColumnRun::Flags;
    default:
        break;
    }
    if (row.group == FieldGroup::Records)
        return ColumnRun::Records;
    return row.group == FieldGroup::Tuning ? ColumnRun::Pairs : ColumnRun::Trackinfo;
}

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
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row))
            count += row.show == FieldShow::Slider ? 2 : 1;
    }
    return count;
}

void AppendCsvHeader(std::string& out)
{
    AppendCsvField(out, "File", 4);
    for (ColumnRun run : CsvColumnTable) {
        for (const FieldRow& row : FieldRows()) {
            if (!IsShownField(row) || RunOf(row) != run)
                continue;
            out += ',';
            AppendTextField(out, row.name, ProgramCodePage());
            if (run == ColumnRun::Sliders) {
                std::string name = row.name;
                name += SliderColumnSuffix;
                out += ',';
                AppendTextField(out, name.c_str(), ProgramCodePage());
            }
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
    for (ColumnRun run : CsvColumnTable) {
        for (const FieldRow& row : FieldRows()) {
            if (!IsShownField(row) || RunOf(row) != run)
                continue;
            if (run == ColumnRun::Sliders) {
                char digits[24];
                std::to_chars_result end =
                    std::to_chars(digits, digits + sizeof digits, StoredFieldNumber(s, row));
                out += ',';
                out.append(digits, end.ptr);
            }
            FieldValue value;
            ShownFieldValue(s, row, value);
            const char* text = value.text;
            if (row.show == FieldShow::GearStep && !value.text[0])
                text = EmptyValueText;
            out += ',';
            const CodePage& page = value.fileText ? replayTexts : ProgramCodePage();
            if (ShownFieldKind(row) == FieldKind::Text) {
                // A text cell: decoded as the text form has it (UTF-8),
                // then guarded unless raw cells are asked for.
                std::string cell;
                AppendDecodedUtf8(cell, text, page);
                if (cells == CsvCells::Defused)
                    DefuseCell(cell);
                AppendCsvField(out, cell.data(), cell.size());
                continue;
            }
            AppendTextField(out, text, page);
        }
    }
    out += Crlf;
}
