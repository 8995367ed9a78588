// The summary's fields in the dump's order: their names, kinds and values.
#include "summary_fields.h"

#include <stdio.h>
#include <stdlib.h>

#include <charconv>

#include "field_reader.h"
#include "tuning_slider.h"

namespace {

const char* const TextNameTable[FirstGearField] = {"Track", "Driver", "Car", "Direction", "Laps"};
const char* const PairNameTable[4] = {
    "Downforce Left", "Downforce Right", "Tire Pressure Left", "Tire Pressure Right",
};
const char* const FlagNameTable[2] = {"Transmission/autom.", "Damage"};
const char* const RecordPartTable[3] = {"Name", "Car", "Time"};

void SetText(FieldValue& out, const char* text)
{
    CopyText(out.text, FieldValueSize, text ? text : "");
    out.hasNumber = false;
    out.number = 0;
}

void SetNumber(FieldValue& out, int64_t number)
{
    std::to_chars_result end = std::to_chars(out.text, out.text + FieldValueSize - 1, number);
    *end.ptr = '\0';
    out.hasNumber = true;
    out.number = number;
}

// A gear label's number in hundredths ("-0.10" is -10); labels are the
// ratio steps' texts, "d.dd" with an optional minus.
int64_t LabelHundredths(const char* label)
{
    bool negative = *label == '-';
    if (negative)
        label++;
    int64_t n = 0;
    for (; *label; label++) {
        if (*label >= '0' && *label <= '9')
            n = n * 10 + (*label - '0');
    }
    return negative ? -n : n;
}

}  // namespace

FieldKind SummaryFieldKind(int field)
{
    if (field == 4 || (field >= FirstPairField && field < FirstSliderField) ||
        (field >= FirstFlagField && field < FirstRecordField))
        return FieldKind::Number;
    if (field >= FirstGearField && field < FirstPairField)
        return FieldKind::Gear;
    if (field >= FirstSliderField && field < FirstFlagField)
        return FieldKind::Slider;
    if (field >= FirstRecordField && field < SummaryFieldCount && (field - FirstRecordField) % 3 == 2)
        return FieldKind::Time;
    return FieldKind::Text;
}

void SummaryFieldName(int field, char* out)
{
    const char* name = "";
    if (field >= 0 && field < FirstGearField) {
        name = TextNameTable[field];
    } else if (field < FirstPairField) {
        snprintf(out, FieldNameSize, "Gear %s", GearCaption(field - FirstGearField));
        return;
    } else if (field < FirstSliderField) {
        name = PairNameTable[field - FirstPairField];
    } else if (field < FirstFlagField) {
        name = TuningCaption(static_cast<TuningSlider>(field - FirstSliderField));
    } else if (field < FirstRecordField) {
        name = FlagNameTable[field - FirstFlagField];
    } else if (field < SummaryFieldCount) {
        int k = field - FirstRecordField;
        snprintf(out, FieldNameSize, "Record %d %s", k / 3 + 1, RecordPartTable[k % 3]);
        return;
    }
    CopyText(out, FieldNameSize, name);
}

void SummaryFieldValue(const ReplaySummary& s, int field, FieldValue& out)
{
    if (field >= FirstGearField && field < FirstPairField) {
        const char* label = s.gearLabels[field - FirstGearField];
        SetText(out, label);
        out.hasNumber = label[0] != '\0';
        out.number = out.hasNumber ? LabelHundredths(label) : 0;
        return;
    }
    if (field >= FirstSliderField && field < FirstFlagField) {
        TuningSlider slider = static_cast<TuningSlider>(field - FirstSliderField);
        SetNumber(out, ShownSliderPos(slider, TuningValue(s, slider)));
        return;
    }
    if (field >= FirstRecordField && field < SummaryFieldCount) {
        int k = field - FirstRecordField;
        const RecordEntry& r = s.records[k / 3];
        if (k % 3 == 0) {
            SetText(out, r.name);
        } else if (k % 3 == 1) {
            SetText(out, r.car);
        } else {
            SetText(out, r.timeText);
            out.hasNumber = true;
            out.number = RecordHundredths(r.ticks);
        }
        return;
    }
    switch (field) {
    case 0:
        SetText(out, s.trackName);
        return;
    case 1:
        SetText(out, s.driverName);
        return;
    case 2:
        SetText(out, s.carName);
        return;
    case 3:
        SetText(out, s.direction);
        return;
    case 4:
        SetText(out, s.lapsText);
        out.hasNumber = true;
        out.number = strtoll(s.lapsText, nullptr, 10);
        return;
    case FirstPairField:
        SetNumber(out, s.downforceLeft);
        return;
    case FirstPairField + 1:
        SetNumber(out, s.downforceRight);
        return;
    case FirstPairField + 2:
        SetNumber(out, s.tirePressureLeft);
        return;
    case FirstPairField + 3:
        SetNumber(out, s.tirePressureRight);
        return;
    case FirstFlagField:
        SetNumber(out, s.automaticFlag);
        return;
    case FirstFlagField + 1:
        SetNumber(out, s.damageFlag);
        return;
    default:
        SetText(out, "");
        return;
    }
}
