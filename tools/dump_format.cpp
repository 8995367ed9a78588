#include "dump_format.h"

#include <stdio.h>

#include <nlohmann/json.hpp>

#include "caption.h"
#include "text_encoding.h"
#include "tuning_slider.h"

namespace {

// Captions as the main window shows them, in the same order.
const char* const GearCaptionTable[GearCount] = {"1", "2", "3", "4", "5", "6", "Reverse", "Final"};

struct TuningRow {
    TuningSlider slider;
    const char* caption;
    const char* key;
};

const TuningRow TuningTable[TuningSliderCount] = {
    {RideHeightSlider, "Shocks - Ride Height", "rideHeight"},
    {StiffnessSlider, "Shocks - Stiffness", "stiffness"},
    {TravelSlider, "Shocks - Travel", "travel"},
    {ToeInSlider, "Steering - Toe In", "toeIn"},
    {BrakeBalanceSlider, "Brake Balance", "brakeBalance"},
};

int32_t TuningValue(const ReplaySummary& s, TuningSlider slider)
{
    switch (slider) {
    case RideHeightSlider: return s.rideHeight;
    case StiffnessSlider: return s.stiffness;
    case TravelSlider: return s.travel;
    case ToeInSlider: return s.toeIn;
    case BrakeBalanceSlider: return s.brakeBalance;
    default: return 0;
    }
}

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
    std::string out = Utf8(path) + "\n";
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
        gears += GearCaptionTable[k];
        gears += ": ";
        gears += s.gearLabels[k][0] ? Utf8(s.gearLabels[k]) : std::string("-");
    }
    AppendLine(out, "Gear Ratios:", gears);
    AppendLine(out, "Downforce:", PairText(s.downforceLeft, s.downforceRight));
    AppendLine(out, "Tire Pressure:", PairText(s.tirePressureLeft, s.tirePressureRight));

    for (const TuningRow& row : TuningTable) {
        int32_t value = TuningValue(s, row.slider);
        char text[64];
        snprintf(text, sizeof text, "%d (slider %d of %d)", static_cast<int>(value),
                 ShownSliderPos(row.slider, value), SliderScale);
        AppendLine(out, (std::string(row.caption) + ":").c_str(), text);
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
    using Json = nlohmann::ordered_json;
    char caption[CaptionSize];
    FormatCaption(path, caption);

    Json gears = Json::object();
    for (int k = 0; k < GearCount; k++)
        gears[GearCaptionTable[k]] = Utf8(s.gearLabels[k]);

    Json tuning = Json::object();
    for (const TuningRow& row : TuningTable) {
        int32_t value = TuningValue(s, row.slider);
        tuning[row.key] = {{"value", value}, {"slider", ShownSliderPos(row.slider, value)}};
    }

    Json records = Json::array();
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& r = s.records[k];
        records.push_back({{"place", k + 1},
                           {"name", Utf8(r.name)},
                           {"car", Utf8(r.car)},
                           {"time", Utf8(r.timeText)},
                           {"ticks", r.ticks}});
    }

    Json file = {
        {"file", Utf8(path)},
        {"caption", Utf8(caption)},
        {"track", Utf8(s.trackName)},
        {"driver", Utf8(s.driverName)},
        {"car", Utf8(s.carName)},
        {"direction", Utf8(s.direction)},
        {"laps", Utf8(s.lapsText)},
        {"gearRatios", gears},
        {"downforce", {{"left", s.downforceLeft}, {"right", s.downforceRight}}},
        {"tirePressure", {{"left", s.tirePressureLeft}, {"right", s.tirePressureRight}}},
        {"tuning", tuning},
        {"sliderMax", SliderScale},
        {"automaticTransmission", s.automaticFlag},
        {"damage", s.damageFlag},
        {"records", records},
    };
    return file.dump(2);
}
