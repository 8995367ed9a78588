#include "json_writer.h"

#include <stdio.h>

#include <charconv>

#include "text_encoding.h"

namespace {

// Two-character escapes; the other control characters become \u00xx.
struct EscapeRow {
    unsigned char byte;
    const char* text;
};

const EscapeRow EscapeTable[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
    {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
};

void AppendEscaped(std::string& out, unsigned char byte)
{
    for (const EscapeRow& row : EscapeTable) {
        if (row.byte == byte) {
            out += row.text;
            return;
        }
    }
    char code[8];
    snprintf(code, sizeof code, "\\u%04x", byte);
    out += code;
}

void AppendQuoted(std::string& out, const char* cp1252Text)
{
    out += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252Text); *p; p++) {
        if (*p < 0x20 || *p == '"' || *p == '\\')
            AppendEscaped(out, *p);
        else
            AppendCp1252AsUtf8(out, *p);
    }
    out += '"';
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
