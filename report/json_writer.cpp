#include "json_writer.h"

#include <charconv>

#include "text_encoding.h"

namespace {

// What the JSON library writes for the bytes below 0x20.
const char* const ShortEscapeTable[0x20] = {
    "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
    "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
    "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
    "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
};

// What the JSON library writes for a byte, or null when it stands as it is.
const char* EscapeOf(unsigned char byte)
{
    if (byte < 0x20)
        return ShortEscapeTable[byte];
    if (byte == '"')
        return "\\\"";
    if (byte == '\\')
        return "\\\\";
    return nullptr;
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

// Quotes and escapes a Windows-1252 text as UTF-8. Only ASCII bytes are
// escaped, and the UTF-8 form of a byte above 0x7F holds no ASCII byte, so
// each byte is escaped or converted on its own.
void AppendQuotedCp1252(std::string& out, const char* cp1252Text)
{
    out += '"';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(cp1252Text);
    while (*p) {
        const unsigned char* run = p;
        while (*p && *p < 0x80 && !EscapeOf(*p))
            p++;
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (!*p)
            break;
        if (*p < 0x80)
            out += EscapeOf(*p);
        else
            AppendCp1252AsUtf8(out, *p);
        p++;
    }
    out += '"';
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
        AppendQuotedCp1252(json.text, key);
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

void AppendJsonQuoted(std::string& out, const std::string& utf8)
{
    out += '"';
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        const char* run = p;
        const char* escape = nullptr;
        while (p < end && !(escape = EscapeOf(static_cast<unsigned char>(*p))))
            p++;
        out.append(run, static_cast<size_t>(p - run));
        if (p < end) {
            out += escape;
            p++;
        }
    }
    out += '"';
}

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
    AppendQuotedCp1252(json.text, cp1252Text ? cp1252Text : "");
}

void JsonUtf8String(JsonWriter& json, const char* key, const char* utf8, size_t size)
{
    BeginMember(json, key);
    std::string text;
    AppendUtf8Replacing(text, utf8, size);
    AppendJsonQuoted(json.text, text);
}

void JsonNumber(JsonWriter& json, const char* key, long long value)
{
    BeginMember(json, key);
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    json.text.append(digits, end.ptr);
}
