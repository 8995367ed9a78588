// The JSON form of one summary: the field table's rows in order, each
// under its key in its form; a key "object.member" puts the member in an object
// of the summary's, and the records are an array of objects.
#include <string.h>

#include <string>

#include "caption.h"
#include "field_table.h"
#include "json_writer.h"
#include "text_buffer.h"
#include "summary_fields.h"
#include "summary_writers.h"
#include "tuning_slider.h"

namespace {

// Where the writer is: the object open within the summary's (by name,
// empty for none) and, in the records, the place whose object is open.
struct JsonPlace {
    std::string object;
    int place = -1;
};

void CloseObject(JsonWriter& json, JsonPlace& at)
{
    if (at.object.empty())
        return;
    if (at.place >= 0)
        JsonEndObject(json);
    if (at.object == "records")
        JsonEndArray(json);
    else
        JsonEndObject(json);
    // The sliders' scale follows their object.
    if (at.object == "tuning")
        JsonNumber(json, "sliderMax", SliderScale);
    at = JsonPlace{};
}

void AppendRow(JsonWriter& json, JsonPlace& at, const ReplaySummary& s, const FieldRow& row,
               const CodePage& replayTexts)
{
    const char* dot = strchr(row.key, '.');
    size_t objectLength = dot ? static_cast<size_t>(dot - row.key) : 0;
    const char* member = dot ? dot + 1 : row.key;
    if (at.object.compare(0, std::string::npos, row.key, objectLength) != 0) {
        CloseObject(json, at);
        std::string object(row.key, objectLength);
        if (object == "records")
            JsonBeginArray(json, object.c_str());
        else if (!object.empty())
            JsonBeginObject(json, object.c_str());
        at.object = object;
    }
    if (row.place >= 0 && row.place != at.place) {
        if (at.place >= 0)
            JsonEndObject(json);
        JsonBeginObject(json, nullptr);
        JsonNumber(json, "place", row.place + 1);
        at.place = row.place;
    }

    FieldValue value;
    ShownFieldValue(s, row, value);
    switch (row.json) {
    case JsonForm::Slider:
        JsonBeginObject(json, member);
        JsonNumber(json, "value", StoredFieldNumber(s, row));
        JsonNumber(json, "slider", value.number);
        JsonEndObject(json);
        return;
    case JsonForm::Time:
        JsonString(json, member, value.text);
        JsonNumber(json, "ticks", s.records[row.place].ticks);
        return;
    case JsonForm::Number:
        JsonNumber(json, member, value.number);
        return;
    case JsonForm::NumberText:
        JsonString(json, member, value.text);
        return;
    case JsonForm::Text:
        JsonText(json, member, value.text, value.fileText ? replayTexts : ProgramCodePage());
        return;
    case JsonForm::None:
        return;
    }
}

}  // namespace

void AppendSummaryJson(std::string& out, const char* path, const ReplaySummary& s,
                       const CodePage& replayTexts)
{
    char caption[CaptionSize];
    FormatCaption(path, caption);

    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Object);
    JsonUtf8String(json, "file", path, strlen(path));
    JsonUtf8String(json, "caption", caption, strlen(caption));
    JsonString(json, "encoding", replayTexts.name);
    JsonPlace at;
    for (const FieldRow& row : FieldRows()) {
        if (row.json != JsonForm::None)
            AppendRow(json, at, s, row, replayTexts);
    }
    CloseObject(json, at);
    JsonEndDocument(json);
}

std::string FormatSummaryJson(const char* path, const ReplaySummary& s, const CodePage& replayTexts)
{
    std::string out;
    out.reserve(4096);
    AppendSummaryJson(out, path, s, replayTexts);
    return out;
}
