#include "json_writer.h"

#include <string.h>

#include <charconv>

#include <nlohmann/json.hpp>

#include "text_encoding.h"

namespace {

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

// Quotes and escapes a Windows-1252 text, as UTF-8.
void AppendQuotedCp1252(std::string& out, const char* cp1252Text)
{
    AppendJsonQuoted(out, Cp1252ToUtf8(cp1252Text));
}

// True when text is printable ASCII without a quote or a backslash: JSON
// writes such a text as it is, between quotes.
bool PlainAscii(const char* text, size_t size)
{
    for (size_t i = 0; i < size; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// Starts a member: the separator from the one before, the indent and, in
// an object, the key. The program's own keys are plain ASCII: the three
// go out in one piece.
void BeginMember(JsonWriter& json, const char* key)
{
    if (json.depth == 0)
        return;
    bool& hasMember = HasMember(json, json.depth - 1);
    const bool after = hasMember;
    hasMember = true;
    char piece[96];
    size_t indent = static_cast<size_t>(2 * json.depth);
    size_t keySize = key ? strlen(key) : 0;
    if (indent + keySize + 6 > sizeof piece || (key && !PlainAscii(key, keySize))) {
        json.text += after ? ",\n" : "\n";
        AppendIndent(json.text, json.depth);
        if (key) {
            AppendQuotedCp1252(json.text, key);
            json.text += ": ";
        }
        return;
    }
    size_t n = 0;
    if (after)
        piece[n++] = ',';
    piece[n++] = '\n';
    memset(piece + n, ' ', indent);
    n += indent;
    if (key) {
        piece[n++] = '"';
        memcpy(piece + n, key, keySize);
        n += keySize;
        piece[n++] = '"';
        piece[n++] = ':';
        piece[n++] = ' ';
    }
    json.text.append(piece, n);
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

// True when text is printable ASCII without a quote or a backslash: JSON
// writes such a text as it is, between quotes.
bool StandsAsItIs(const std::string& text)
{
    return PlainAscii(text.data(), text.size());
}

void AppendJsonQuoted(std::string& out, const std::string& utf8)
{
    if (StandsAsItIs(utf8)) {
        out += '"';
        out += utf8;
        out += '"';
        return;
    }
    // Anything else is quoted and escaped by the JSON library's own
    // serializer; a byte sequence that is not UTF-8 becomes U+FFFD rather
    // than an error.
    out += nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

void JsonText(JsonWriter& json, const char* key, const char* text, const CodePage& page)
{
    BeginMember(json, key);
    std::string utf8;
    AppendDecodedUtf8(utf8, text, page);
    AppendJsonQuoted(json.text, utf8);
}

void JsonUtf8String(JsonWriter& json, const char* key, const char* utf8, size_t size)
{
    BeginMember(json, key);
    if (PlainAscii(utf8, size)) {
        json.text += '"';
        json.text.append(utf8, size);
        json.text += '"';
        return;
    }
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

void JsonNull(JsonWriter& json, const char* key)
{
    BeginMember(json, key);
    json.text += "null";
}
