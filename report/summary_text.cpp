// The plain-text form of one summary: the field table's shown rows in
// order, the gear ratios on one line, each left/right pair on one, a
// line per slider and per record.
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "caption.h"
#include "field_table.h"
#include "summary_fields.h"
#include "summary_format.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

// The column where a line's value starts: "  " and a caption of 21.
constexpr size_t CaptionColumn = 21;

// "  Caption:" and the spaces that pad it to the value's column (at least
// one), as "  %-21s " writes it; without printf, which the dumps of many
// files would spend much of their time in.
void AppendHead(std::string& out, const char* caption)
{
    size_t length = strlen(caption);
    out += "  ";
    out.append(caption, length);
    out.append(length < CaptionColumn ? CaptionColumn - length + 1 : 1, ' ');
}

// The head of a line named name: "  Name:" padded.
void AppendNamedHead(std::string& out, const char* name)
{
    size_t length = strlen(name);
    out += "  ";
    out.append(name, length);
    out += ':';
    length++;
    out.append(length < CaptionColumn ? CaptionColumn - length + 1 : 1, ' ');
}

void AppendNumber(std::string& out, long long value)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// One shown row's part of the text. Rows of one line follow each other in
// the table: the first gear opens the gear line and the last ends it; the
// left of a pair opens its line and the right ends it; a record's name
// opens its line and its time ends it.
void AppendRow(std::string& out, const ReplaySummary& s, const FieldRow& row)
{
    FieldValue value;
    ShownFieldValue(s, row, value);
    switch (row.show) {
    case FieldShow::GearStep:
        if (row.index == 0)
            AppendNamedHead(out, FieldGroupName(row.group));
        else
            out += "  ";
        out += row.label;
        out += ": ";
        AppendCp1252Text(out, value.text[0] ? value.text : UnknownGearText);
        if (row.index == GearCount - 1)
            out += '\n';
        return;
    case FieldShow::Slider: {
        TuningSlider slider = static_cast<TuningSlider>(row.index);
        AppendNamedHead(out, row.name);
        AppendNumber(out, TuningValue(s, slider));
        out += " (slider ";
        AppendNumber(out, value.number);
        out += " of ";
        AppendNumber(out, SliderScale);
        out += ")\n";
        return;
    }
    default:
        break;
    }
    if (row.group == FieldGroup::Tuning) {  // a left/right pair
        if (row.index == 0) {
            AppendNamedHead(out, row.label);
            out += "left ";
        } else {
            out += ", right ";
        }
        out += value.text;
        if (row.index == 1)
            out += '\n';
        return;
    }
    if (row.group == FieldGroup::Records) {
        const RecordEntry& r = s.records[row.index];
        if (row.show == FieldShow::Time) {
            out += " | ";
            out += value.text;
            out += " (";
            AppendNumber(out, r.ticks);
            out += " ticks)\n";
            return;
        }
        if (strcmp(row.key, "records.name") == 0) {
            if (row.index == 0) {
                out += "  ";
                out += FieldGroupName(row.group);
                out += ":\n";
            }
            out += "    ";
            AppendNumber(out, row.index + 1);
            out += "  ";
        } else {
            out += " | ";
        }
        AppendCp1252Text(out, value.text);
        return;
    }
    AppendNamedHead(out, row.name);
    AppendCp1252Text(out, value.text);
    out += '\n';
}

}  // namespace

void AppendSummaryText(std::string& out, const char* path, const ReplaySummary& s)
{
    char windowCaption[CaptionSize];
    FormatCaption(path, windowCaption);
    // The file name as it was given; only the replay's own texts are
    // Windows-1252.
    out += path;
    out += '\n';
    // The caption is made of the file name as given, so it is not converted
    // either.
    AppendHead(out, "Caption:");
    out += windowCaption;
    out += '\n';
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row))
            AppendRow(out, s, row);
    }
}

std::string FormatSummaryText(const char* path, const ReplaySummary& s)
{
    std::string out;
    AppendSummaryText(out, path, s);
    return out;
}
