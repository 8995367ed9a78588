#include "difference.h"

#include <string.h>

#include "json_writer.h"
#include "summary_writers.h"
#include "text_encoding.h"

namespace {

void AppendShown(std::string& out, const std::string& text, bool fileText, const CodePage& replayTexts)
{
    if (text.empty())
        out += EmptyValueText;
    else
        AppendDecodedUtf8(out, text.c_str(), fileText ? replayTexts : ProgramCodePage());
}

bool AnyDiffers(const std::vector<FieldComparison>& fields)
{
    for (const FieldComparison& f : fields) {
        if (f.differs)
            return true;
    }
    return false;
}

}  // namespace

void AppendDifferenceText(std::string& out, const char* pathA, const char* pathB,
                          const std::vector<FieldComparison>& fields, const CodePage& replayTexts)
{
    out += "Differences between ";
    out += pathA;
    out += " and ";
    out += pathB;
    out += AnyDiffers(fields) ? ":\n" : ": none\n";
    for (const FieldComparison& f : fields) {
        if (!f.differs)
            continue;
        AppendCp1252Text(out, f.name.c_str());
        out += ": ";
        AppendShown(out, f.a, f.aFileText, replayTexts);
        out += " -> ";
        AppendShown(out, f.b, f.bFileText, replayTexts);
        if (!f.change.empty()) {
            out += " (";
            out += f.change;
            out += ')';
        }
        out += '\n';
    }
}

void AppendDifferenceJson(std::string& out, const char* pathA, const char* pathB,
                          const std::vector<FieldComparison>& fields, const CodePage& replayTexts)
{
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Object);
    JsonUtf8String(json, "a", pathA, strlen(pathA));
    JsonUtf8String(json, "b", pathB, strlen(pathB));
    JsonString(json, "encoding", replayTexts.name);
    JsonBeginArray(json, "differences");
    for (const FieldComparison& f : fields) {
        if (!f.differs)
            continue;
        JsonBeginObject(json, nullptr);
        JsonString(json, "field", f.name.c_str());
        JsonText(json, "a", f.a.c_str(), f.aFileText ? replayTexts : ProgramCodePage());
        JsonText(json, "b", f.b.c_str(), f.bFileText ? replayTexts : ProgramCodePage());
        JsonString(json, "change", f.change.c_str());
        JsonEndObject(json);
    }
    JsonEndArray(json);
    JsonEndDocument(json);
}
