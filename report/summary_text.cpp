// The plain-text form of one summary.
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "caption.h"
#include "summary_fields.h"
#include "summary_format.h"
#include "summary_texts.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

// "  Caption:" and the spaces that pad it to the value's column.
void AppendHead(std::string& out, const char* caption)
{
    char head[40];
    int n = snprintf(head, sizeof head, "  %-21s ", caption);
    out.append(head, n > 0 ? static_cast<size_t>(n) : 0);
}

void AppendTextLine(std::string& out, const char* caption, const char* cp1252Value)
{
    AppendHead(out, caption);
    AppendCp1252Text(out, cp1252Value);
    out += '\n';
}

// "  Name:  value" of one field of the summary's field table.
void AppendFieldLine(std::string& out, const ReplaySummary& s, int field)
{
    char caption[FieldNameSize + 1];
    SummaryFieldName(field, caption);
    strcat(caption, ":");
    FieldValue value;
    SummaryFieldValue(s, field, value);
    AppendTextLine(out, caption, value.text);
}

void AppendNumber(std::string& out, long long value)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

void AppendPairLine(std::string& out, const char* caption, int32_t left, int32_t right)
{
    AppendHead(out, caption);
    out += "left ";
    AppendNumber(out, left);
    out += ", right ";
    AppendNumber(out, right);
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
    AppendTextLine(out, "Caption:", windowCaption);
    for (const SummaryTextRow& row : SummaryTextTable)
        AppendFieldLine(out, s, row.field);

    AppendHead(out, "Gear Ratios:");
    for (int k = 0; k < GearCount; k++) {
        if (k > 0)
            out += "  ";
        out += GearCaption(k);
        out += ": ";
        AppendCp1252Text(out, s.gearLabels[k][0] ? s.gearLabels[k] : UnknownGearText);
    }
    out += '\n';
    AppendPairLine(out, "Downforce:", s.downforceLeft, s.downforceRight);
    AppendPairLine(out, "Tire Pressure:", s.tirePressureLeft, s.tirePressureRight);

    for (int k = 0; k < TuningSliderCount; k++) {
        TuningSlider slider = static_cast<TuningSlider>(k);
        int32_t value = TuningValue(s, slider);
        char head[40];
        snprintf(head, sizeof head, "%s:", TuningCaption(slider));
        AppendHead(out, head);
        AppendNumber(out, value);
        out += " (slider ";
        AppendNumber(out, ShownSliderPos(slider, value));
        out += " of ";
        AppendNumber(out, SliderScale);
        out += ")\n";
    }
    for (int field = FirstFlagField; field < FirstRecordField; field++)
        AppendFieldLine(out, s, field);

    out += "  Records:\n";
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& r = s.records[k];
        out += "    ";
        AppendNumber(out, k + 1);
        out += "  ";
        AppendCp1252Text(out, r.name);
        out += " | ";
        AppendCp1252Text(out, r.car);
        out += " | ";
        AppendCp1252Text(out, r.timeText);
        out += " (";
        AppendNumber(out, r.ticks);
        out += " ticks)\n";
    }
}

std::string FormatSummaryText(const char* path, const ReplaySummary& s)
{
    std::string out;
    AppendSummaryText(out, path, s);
    return out;
}
