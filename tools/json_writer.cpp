#include "json_writer.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "text_encoding.h"

namespace {

// A text as a JSON string: converted to UTF-8, then escaped by the JSON
// library's own serializer, so that no escaping rule is written here. One
// serializer serves every text: making one costs more than the escaping.
void AppendQuoted(std::string& out, const char* cp1252Text)
{
    static std::string escaped;
    static nlohmann::detail::serializer<nlohmann::json> escaper(
        nlohmann::detail::output_adapter<char>(escaped), ' ');
    escaped.clear();
    escaper.dump(nlohmann::json(Cp1252ToUtf8(cp1252Text)), false, false, 0);
    out += escaped;
}

// Slot of hasMember for an open level; levels deeper than JsonMaxDepth
// share the last slot rather than run past it.
bool& HasMember(JsonWriter& json, int level)
{
    return json.hasMember[level < JsonMaxDepth ? level : JsonMaxDepth - 1];
}

void AppendIndent(std::string& out, int depth)
{
    out.append(static_cast<size_t>(2 * depth), ' ');
}

// Starts a member: the separator from the one before, the indent and, in
// an object, the key.
void BeginMember(JsonWriter& json, const char* key)
{
    if (json.depth == 0)
        return;
    bool& hasMember = HasMember(json, json.depth - 1);
    json.text += hasMember ? ",\n" : "\n";
    hasMember = true;
    AppendIndent(json.text, json.depth);
    if (key) {
        AppendQuoted(json.text, key);
        json.text += ": ";
    }
}

void Open(JsonWriter& json, const char* key, char bracket)
{
    BeginMember(json, key);
    json.text += bracket;
    HasMember(json, json.depth) = false;
    json.depth++;
}

void Close(JsonWriter& json, char bracket)
{
    if (json.depth == 0)
        return;
    json.depth--;
    if (HasMember(json, json.depth)) {
        json.text += '\n';
        AppendIndent(json.text, json.depth);
    }
    json.text += bracket;
}

}  // namespace

void JsonBeginObject(JsonWriter& json, const char* key)
{
    Open(json, key, '{');
}

void JsonEndObject(JsonWriter& json)
{
    Close(json, '}');
}

void JsonBeginArray(JsonWriter& json, const char* key)
{
    Open(json, key, '[');
}

void JsonEndArray(JsonWriter& json)
{
    Close(json, ']');
}

void JsonString(JsonWriter& json, const char* key, const char* cp1252Text)
{
    BeginMember(json, key);
    AppendQuoted(json.text, cp1252Text ? cp1252Text : "");
}

void JsonNumber(JsonWriter& json, const char* key, long long value)
{
    BeginMember(json, key);
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    json.text.append(digits, end.ptr);
}
