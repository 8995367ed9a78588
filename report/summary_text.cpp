// The plain-text form of one summary: the field table's rows in order,
// each as its line says (the gear ratios on one line, each left/right pair
// on one, a line per slider and per record).
#include "caption.h"
#include "field_table.h"
#include "summary_fields.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

// The column where a line's value starts: "  " and a caption of 21.
constexpr size_t CaptionColumn = 21;

// "  Caption:" and the spaces that pad it to the value's column (at least
// one), as "  %-21s " writes it.
void PutHead(TextBuffer& out, const char* caption, size_t length)
{
    PutBytes(out, "  ", 2);
    PutBytes(out, caption, length);
    PutRepeated(out, ' ', length < CaptionColumn ? CaptionColumn - length + 1 : 1);
}

// The head of a line named name: "  Name:" padded.
void PutNamedHead(TextBuffer& out, const char* name)
{
    size_t length = strlen(name);
    PutBytes(out, "  ", 2);
    PutBytes(out, name, length);
    PutChar(out, ':');
    length++;
    PutRepeated(out, ' ', length < CaptionColumn ? CaptionColumn - length + 1 : 1);
}

// One shown row's part of the text, as its line says.
void PutRow(TextBuffer& out, const ReplaySummary& s, const FieldRow& row, const TextForm& form)
{
    FieldValue value;
    ShownFieldValue(s, row, value);
    switch (row.line) {
    case TextLine::Gears:
        if (row.gear == 0)
            PutNamedHead(out, FieldGroupName(row.group));
        else
            PutBytes(out, "  ", 2);
        PutText(out, row.label);
        PutBytes(out, ": ", 2);
        PutFormText(out, value.text[0] ? value.text : EmptyValueText, false, form);
        if (row.gear == GearCount - 1)
            PutChar(out, '\n');
        return;
    case TextLine::Slider:
        // The row's own stored value: the one its slider shows.
        PutNamedHead(out, row.name);
        PutNumber(out, StoredFieldNumber(s, row));
        PutText(out, " (slider ");
        PutNumber(out, value.number);
        PutBytes(out, " of ", 4);
        PutNumber(out, SliderScale);
        PutBytes(out, ")\n", 2);
        return;
    case TextLine::PairLeft:
        PutNamedHead(out, row.label);
        PutBytes(out, "left ", 5);
        PutText(out, value.text);
        return;
    case TextLine::PairRight:
        PutBytes(out, ", right ", 8);
        PutText(out, value.text);
        PutChar(out, '\n');
        return;
    case TextLine::RecordName:
        if (row.place == 0) {
            PutBytes(out, "  ", 2);
            PutText(out, FieldGroupName(row.group));
            PutBytes(out, ":\n", 2);
        }
        PutBytes(out, "    ", 4);
        PutNumber(out, row.place + 1);
        PutBytes(out, "  ", 2);
        PutFormText(out, value.text, value.fileText, form);
        return;
    case TextLine::RecordCar:
        PutBytes(out, " | ", 3);
        PutFormText(out, value.text, value.fileText, form);
        return;
    case TextLine::RecordTime:
        PutBytes(out, " | ", 3);
        PutText(out, value.text);
        PutBytes(out, " (", 2);
        PutNumber(out, s.records[row.place].ticks);
        PutText(out, " ticks)\n");
        return;
    case TextLine::Own:
        PutNamedHead(out, row.name);
        PutFormText(out, value.text, value.fileText, form);
        PutChar(out, '\n');
        return;
    case TextLine::None:
        return;
    }
}

}  // namespace

void AppendSummaryText(std::string& out, const char* path, const ReplaySummary& s,
                       const TextForm& form)
{
    char windowCaption[CaptionSize];
    FormatCaption(path, windowCaption);
    TextBuffer text;
    BeginText(text, out);
    // The file name as it was given.
    PutText(text, path);
    PutChar(text, '\n');
    // The caption is made of the file name as given, so it is not converted
    // either.
    PutHead(text, "Caption:", 8);
    PutText(text, windowCaption);
    PutChar(text, '\n');
    for (const FieldRow& row : FieldRows()) {
        PutRow(text, s, row, form);
    }
    FlushText(text);
}

std::string FormatSummaryText(const char* path, const ReplaySummary& s, const TextForm& form)
{
    std::string out;
    AppendSummaryText(out, path, s, form);
    return out;
}
