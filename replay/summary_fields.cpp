// The summary's fields as shown, from the rows of the field table.
#include "summary_fields.h"

#include <string.h>

#include <charconv>

#include "field_reader.h"
#include "gear_steps.h"
#include "record_time.h"
#include "tuning_slider.h"

namespace {

const unsigned char* Slot(const ReplaySummary& s, const FieldRow& row)
{
    return reinterpret_cast<const unsigned char*>(&s) + row.slot;
}

template <typename T>
T Load(const ReplaySummary& s, const FieldRow& row)
{
    T value;
    memcpy(&value, Slot(s, row), sizeof value);
    return value;
}

template <typename T>
void Store(ReplaySummary& s, const FieldRow& row, T value)
{
    memcpy(reinterpret_cast<unsigned char*>(&s) + row.slot, &value, sizeof value);
}

void SetText(FieldValue& out, const char* text, bool fileText)
{
    CopyText(out.text, FieldValueSize, text ? text : "");
    out.fileText = fileText;
    out.hasNumber = false;
    out.number = 0;
}

void SetNumber(FieldValue& out, int64_t number)
{
    std::to_chars_result end = std::to_chars(out.text, out.text + FieldValueSize - 1, number);
    *end.ptr = '\0';
    out.fileText = false;
    out.hasNumber = true;
    out.number = number;
}

}  // namespace

FieldKind ShownFieldKind(const FieldRow& row)
{
    switch (row.show) {
    case FieldShow::Number:
    case FieldShow::CheckBox:
    case FieldShow::Selector:
        return FieldKind::Number;
    case FieldShow::Slider:
        return FieldKind::Slider;
    case FieldShow::GearStep:
        return FieldKind::Gear;
    case FieldShow::Time:
        return FieldKind::Time;
    default:
        return FieldKind::Text;
    }
}

int64_t StoredFieldNumber(const ReplaySummary& s, const FieldRow& row)
{
    if (row.show == FieldShow::GearStep)
        return GearStepOf(s, row.gear);
    switch (row.type) {
    case FieldType::Int8:
        return Load<int8_t>(s, row);
    case FieldType::Int16:
        return Load<int16_t>(s, row);
    case FieldType::Int32:
    case FieldType::Fixed16:
        return Load<int32_t>(s, row);
    default:
        return 0;
    }
}

void StoreFieldNumber(ReplaySummary& s, const FieldRow& row, int32_t value)
{
    switch (row.type) {
    case FieldType::Int8:
        Store(s, row, static_cast<int8_t>(value));
        return;
    case FieldType::Int16:
        Store(s, row, static_cast<int16_t>(value));
        return;
    case FieldType::Int32:
    case FieldType::Fixed16:
        Store(s, row, value);
        return;
    default:
        return;
    }
}

const char* StoredFieldText(const ReplaySummary& s, const FieldRow& row)
{
    return row.type == FieldType::Text ? reinterpret_cast<const char*>(Slot(s, row)) : nullptr;
}

void ShownFieldValue(const ReplaySummary& s, const FieldRow& row, FieldValue& out)
{
    switch (row.show) {
    case FieldShow::TrackName:
        SetText(out, s.trackName, !s.trackKnown);
        return;
    case FieldShow::Text:
        SetText(out, StoredFieldText(s, row), true);
        return;
    case FieldShow::Direction:
        SetText(out, s.direction, false);
        return;
    case FieldShow::Slider: {
        // The row is its slider's: its own stored value is the one shown.
        TuningSlider slider = static_cast<TuningSlider>(row.slider);
        SetNumber(out, ShownSliderPos(slider, static_cast<int32_t>(StoredFieldNumber(s, row))));
        return;
    }
    case FieldShow::GearStep: {
        int step = GearStepOf(s, row.gear);
        SetText(out, GearStepLabel(step), false);
        out.hasNumber = step >= 0;
        out.number = GearStepHundredths(step);
        return;
    }
    case FieldShow::Time: {
        int32_t ticks = s.records[row.place].ticks;
        FormatRecordTime(ticks, out.text, FieldValueSize);
        out.fileText = false;
        out.hasNumber = true;
        out.number = RecordHundredths(ticks);
        return;
    }
    default:
        SetNumber(out, StoredFieldNumber(s, row));
        return;
    }
}
