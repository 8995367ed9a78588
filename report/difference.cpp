#include "difference.h"

#include <string.h>

#include "json_writer.h"
#include "summary_writers.h"
#include "text_encoding.h"

namespace {

void AppendShown(std::string& out, const std::string& cp1252)
{
    AppendCp1252Text(out, cp1252.empty() ? EmptyValueText : cp1252.c_str());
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
                          const std::vector<FieldComparison>& fields)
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
        AppendShown(out, f.a);
        out += " -> ";
        AppendShown(out, f.b);
        if (!f.change.empty()) {
            out += " (";
            out += f.change;
            out += ')';
        }
        out += '\n';
    }
}

void AppendDifferenceJson(std::string& out, const char* pathA, const char* pathB,
                          const std::vector<FieldComparison>& fields)
{
    JsonWriter json;
    json.text.swap(out);
    JsonBeginObject(json, nullptr);
    JsonUtf8String(json, "a", pathA, strlen(pathA));
    JsonUtf8String(json, "b", pathB, strlen(pathB));
    JsonBeginArray(json, "differences");
    for (const FieldComparison& f : fields) {
        if (!f.differs)
            continue;
        JsonBeginObject(json, nullptr);
        JsonString(json, "field", f.name.c_str());
        JsonString(json, "a", f.a.c_str());
        JsonString(json, "b", f.b.c_str());
        JsonString(json, "change", f.change.c_str());
        JsonEndObject(json);
    }
    JsonEndArray(json);
    JsonEndObject(json);
    out.swap(json.text);
}
