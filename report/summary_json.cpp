// The JSON form of one summary.
#include <string.h>

#include "caption.h"
#include "json_writer.h"
#include "summary_format.h"
#include "summary_texts.h"
#include "tuning_slider.h"

namespace {

// JSON member names of the five sliders, in TuningSlider order.
const char* const TuningKeyTable[TuningSliderCount] = {
    "rideHeight", "stiffness", "travel", "toeIn", "brakeBalance",
};

}  // namespace

void AppendSummaryJson(std::string& out, const char* path, const ReplaySummary& s)
{
    char caption[CaptionSize];
    FormatCaption(path, caption);

    JsonWriter json;
    json.text.swap(out);
    JsonBeginObject(json, nullptr);
    JsonUtf8String(json, "file", path, strlen(path));
    JsonString(json, "caption", caption);
    for (const SummaryTextRow& row : SummaryTextTable) {
        FieldValue value;
        SummaryFieldValue(s, row.field, value);
        JsonString(json, row.key, value.text);
    }

    JsonBeginObject(json, "gearRatios");
    for (int k = 0; k < GearCount; k++)
        JsonString(json, GearCaption(k), s.gearLabels[k]);
    JsonEndObject(json);

    JsonBeginObject(json, "downforce");
    JsonNumber(json, "left", s.downforceLeft);
    JsonNumber(json, "right", s.downforceRight);
    JsonEndObject(json);
    JsonBeginObject(json, "tirePressure");
    JsonNumber(json, "left", s.tirePressureLeft);
    JsonNumber(json, "right", s.tirePressureRight);
    JsonEndObject(json);

    JsonBeginObject(json, "tuning");
    for (int k = 0; k < TuningSliderCount; k++) {
        TuningSlider slider = static_cast<TuningSlider>(k);
        int32_t value = TuningValue(s, slider);
        JsonBeginObject(json, TuningKeyTable[k]);
        JsonNumber(json, "value", value);
        JsonNumber(json, "slider", ShownSliderPos(slider, value));
        JsonEndObject(json);
    }
    JsonEndObject(json);
    JsonNumber(json, "sliderMax", SliderScale);
    JsonNumber(json, "automaticTransmission", s.automaticFlag);
    JsonNumber(json, "damage", s.damageFlag);

    JsonBeginArray(json, "records");
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& r = s.records[k];
        JsonBeginObject(json, nullptr);
        JsonNumber(json, "place", k + 1);
        JsonString(json, "name", r.name);
        JsonString(json, "car", r.car);
        JsonString(json, "time", r.timeText);
        JsonNumber(json, "ticks", r.ticks);
        JsonEndObject(json);
    }
    JsonEndArray(json);
    JsonEndObject(json);
    out.swap(json.text);
}

std::string FormatSummaryJson(const char* path, const ReplaySummary& s)
{
    std::string out;
    out.reserve(4096);
    AppendSummaryJson(out, path, s);
    return out;
}
