#include "dump_format.h"

#include <stdio.h>

#include "caption.h"
#include "json_writer.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

// JSON member names of the five sliders, in TuningSlider order.
const char* const TuningKeyTable[TuningSliderCount] = {
    "rideHeight", "stiffness", "travel", "toeIn", "brakeBalance",
};

std::string Utf8(const char* text)
{
    return Cp1252ToUtf8(text ? text : "");
}

void AppendLine(std::string& out, const char* caption, const std::string& value)
{
    char head[40];
    snprintf(head, sizeof head, "  %-21s ", caption);
    out += head;
    out += value;
    out += '\n';
}

std::string PairText(int32_t left, int32_t right)
{
    char text[64];
    snprintf(text, sizeof text, "left %d, right %d", static_cast<int>(left), static_cast<int>(right));
    return text;
}

}  // namespace

std::string FormatSummaryText(const char* path, const ReplaySummary& s)
{
    char caption[CaptionSize];
    FormatCaption(path, caption);
    // The file name as it was given; only the replay's own texts are
    // Windows-1252.
    std::string out = std::string(path) + "\n";
    AppendLine(out, "Caption:", Utf8(caption));
    AppendLine(out, "Track:", Utf8(s.trackName));
    AppendLine(out, "Driver:", Utf8(s.driverName));
    AppendLine(out, "Car:", Utf8(s.carName));
    AppendLine(out, "Direction:", Utf8(s.direction));
    AppendLine(out, "Laps:", Utf8(s.lapsText));

    std::string gears;
    for (int k = 0; k < GearCount; k++) {
        if (k > 0)
            gears += "  ";
        gears += GearCaption(k);
        gears += ": ";
        gears += s.gearLabels[k][0] ? Utf8(s.gearLabels[k]) : std::string("-");
    }
    AppendLine(out, "Gear Ratios:", gears);
    AppendLine(out, "Downforce:", PairText(s.downforceLeft, s.downforceRight));
    AppendLine(out, "Tire Pressure:", PairText(s.tirePressureLeft, s.tirePressureRight));

    for (int k = 0; k < TuningSliderCount; k++) {
        TuningSlider slider = static_cast<TuningSlider>(k);
        int32_t value = TuningValue(s, slider);
        char text[64];
        snprintf(text, sizeof text, "%d (slider %d of %d)", static_cast<int>(value),
                 ShownSliderPos(slider, value), SliderScale);
        AppendLine(out, (std::string(TuningCaption(slider)) + ":").c_str(), text);
    }
    AppendLine(out, "Transmission/autom.:", std::to_string(s.automaticFlag));
    AppendLine(out, "Damage:", std::to_string(s.damageFlag));

    out += "  Records:\n";
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& r = s.records[k];
        char ticks[32];
        snprintf(ticks, sizeof ticks, "(%d ticks)", static_cast<int>(r.ticks));
        out += "    " + std::to_string(k + 1) + "  " + Utf8(r.name) + " | " + Utf8(r.car) + " | " +
               Utf8(r.timeText) + " " + ticks + "\n";
    }
    return out;
}

std::string FormatSummaryJson(const char* path, const ReplaySummary& s)
{
    char caption[CaptionSize];
    FormatCaption(path, caption);

    JsonWriter json;
    json.text.reserve(4096);
    JsonBeginObject(json, nullptr);
    JsonString(json, "file", path);
    JsonString(json, "caption", caption);
    JsonString(json, "track", s.trackName);
    JsonString(json, "driver", s.driverName);
    JsonString(json, "car", s.carName);
    JsonString(json, "direction", s.direction);
    JsonString(json, "laps", s.lapsText);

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
    return json.text;
}
