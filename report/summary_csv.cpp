#include "summary_csv.h"

#include <string.h>

#include <charconv>

#include "summary_fields.h"
#include "summary_format.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

enum class ColumnSource {
    File,         // the path as given
    Field,        // a summary field, as SummaryFieldValue gives it
    SliderValue,  // the stored value of the slider that field shows
};

struct CsvColumn {
    ColumnSource source;
    int first;  // the first field of the run
    int count;  // fields in the run
};

// Runs of columns in the order they are written. A slider field gives two
// columns, its value and then its position.
const CsvColumn CsvColumnTable[] = {
    {ColumnSource::File, 0, 1},
    {ColumnSource::Field, 0, FirstGearField},
    {ColumnSource::Field, FirstPairField, 4},
    {ColumnSource::SliderValue, FirstSliderField, TuningSliderCount},
    {ColumnSource::Field, FirstGearField, GearCount},
    {ColumnSource::Field, FirstFlagField, 2},
    {ColumnSource::Field, FirstRecordField, 3 * Layout::RecordCount},
};

// What a slider's position column adds to the slider's name.
const char SliderColumnSuffix[] = " slider";

const char Crlf[] = "\r\n";

// A Windows-1252 text as a UTF-8 field. The bytes that call for quotes are
// ASCII, and the UTF-8 form of a byte above 0x7F holds no ASCII byte.
void AppendCp1252Field(std::string& out, const char* cp1252)
{
    bool quote = strpbrk(cp1252, ",\"\r\n") != nullptr;
    if (quote)
        out += '"';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252);
    while (*p) {
        const unsigned char* run = p;
        while (*p && *p < 0x80 && *p != '"')
            p++;
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (!*p)
            break;
        if (*p == '"')
            out += "\"\"";
        else
            AppendCp1252AsUtf8(out, *p);
        p++;
    }
    if (quote)
        out += '"';
}

void AppendSeparator(std::string& out, bool& first)
{
    if (!first)
        out += ',';
    first = false;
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
    int count = 0;
    for (const CsvColumn& run : CsvColumnTable)
        count += run.source == ColumnSource::SliderValue ? 2 * run.count : run.count;
    return count;
}

void AppendCsvHeader(std::string& out)
{
    bool first = true;
    for (const CsvColumn& run : CsvColumnTable) {
        if (run.source == ColumnSource::File) {
            AppendSeparator(out, first);
            AppendCsvField(out, "File", 4);
            continue;
        }
        for (int field = run.first; field < run.first + run.count; field++) {
            char name[FieldNameSize + sizeof SliderColumnSuffix];
            SummaryFieldName(field, name);
            AppendSeparator(out, first);
            AppendCp1252Field(out, name);
            if (run.source == ColumnSource::SliderValue) {
                strcat(name, SliderColumnSuffix);
                AppendSeparator(out, first);
                AppendCp1252Field(out, name);
            }
        }
    }
    out += Crlf;
}

void AppendSummaryCsvRow(std::string& out, const char* path, const ReplaySummary& s)
{
    bool first = true;
    for (const CsvColumn& run : CsvColumnTable) {
        if (run.source == ColumnSource::File) {
            std::string utf8;
            AppendUtf8Replacing(utf8, path, strlen(path));
            AppendSeparator(out, first);
            AppendCsvField(out, utf8.data(), utf8.size());
            continue;
        }
        for (int field = run.first; field < run.first + run.count; field++) {
            FieldValue value;
            if (run.source == ColumnSource::SliderValue) {
                TuningSlider slider = static_cast<TuningSlider>(field - FirstSliderField);
                char digits[24];
                std::to_chars_result end =
                    std::to_chars(digits, digits + sizeof digits, TuningValue(s, slider));
                AppendSeparator(out, first);
                out.append(digits, end.ptr);
            }
            SummaryFieldValue(s, field, value);
            const char* text = value.text;
            if (SummaryFieldKind(field) == FieldKind::Gear && !value.text[0])
                text = UnknownGearText;
            AppendSeparator(out, first);
            AppendCp1252Field(out, text);
        }
    }
    out += Crlf;
}
