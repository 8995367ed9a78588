#include "json_writer.h"

#include <string.h>

#include <charconv>

#include <nlohmann/json.hpp>

#include "text_encoding.h"

namespace {

// Writes bytes to the writer's text, through its buffer when it has one.
void Put(JsonWriter& json, const char* bytes, size_t size)
{
    if (json.buffered)
        PutBytes(json.buffer, bytes, size);
    else
        json.text.append(bytes, size);
}

void Put(JsonWriter& json, char c)
{
    if (json.buffered)
        PutChar(json.buffer, c);
    else
        json.text += c;
}

// Slot of hasMember for an open level; levels deeper than JsonMaxDepth
// share the last slot rather than run past it.
bool& HasMember(JsonWriter& json, int level)
{
    return json.hasMember[level < JsonMaxDepth ? level : JsonMaxDepth - 1];
}

void PutIndent(JsonWriter& json, int depth)
{
    for (int k = 0; k < depth; k++)
        Put(json, "  ", 2);
}

// True when the NUL-terminated text is printable ASCII without a quote or
// a backslash (its length in length): JSON writes such a text as it is,
// between quotes, and its Windows-1252 bytes are its UTF-8 ones.
bool StandsAsItIs(const char* text, size_t& length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (; *p; p++) {
        if (*p < 0x20 || *p > 0x7E || *p == '"' || *p == '\\')
            return false;
    }
    length = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(text));
    return true;
}

// Quotes and escapes a Windows-1252 text, as UTF-8. Most texts (keys,
// numbers, names) stand as they are and go straight in.
void PutQuotedCp1252(JsonWriter& json, const char* cp1252Text)
{
    size_t length = 0;
    if (StandsAsItIs(cp1252Text, length)) {
        Put(json, '"');
        Put(json, cp1252Text, length);
        Put(json, '"');
        return;
    }
    std::string quoted;
    AppendJsonQuoted(quoted, Cp1252ToUtf8(cp1252Text));
    Put(json, quoted.data(), quoted.size());
}

// A member's separator from the one before and the indent of the deepest
// level, in one piece: ",\n" and two spaces a level.
const char MemberLead[] = ",\n                ";
static_assert(sizeof MemberLead - 3 == 2 * JsonMaxDepth, "an indent for every level");

// Room for size more bytes at the end of the writer's buffer (what it
// holds handed on first when they would not fit); null when nothing is
// buffered or size is more than the buffer holds.
char* Room(JsonWriter& json, size_t size)
{
    if (!json.buffered || size > TextBufferSize)
        return nullptr;
    if (json.buffer.used + size > TextBufferSize)
        FlushText(json.buffer);
    return json.buffer.data + json.buffer.used;
}

// A member of an object (key given) or an element of an array (key null)
// at most JsonMaxDepth deep whose key and value (size bytes, between quotes
// when quoted) stand as they are, written in one piece with its separator,
// indent and key: an array of a thousand values or an object of records
// is mostly these. False, with nothing written, where it does not apply.
bool PutValue(JsonWriter& json, const char* key, const char* value, size_t size, bool quoted)
{
    if (json.depth == 0 || json.depth > JsonMaxDepth)
        return false;
    size_t keySize = 0;
    if (key && !StandsAsItIs(key, keySize))
        return false;
    bool& hasMember = HasMember(json, json.depth - 1);
    const size_t leadSize = (hasMember ? 2 : 1) + static_cast<size_t>(2 * json.depth);
    const size_t keyPart = key ? keySize + 4 : 0;  // the key between quotes, and ": "
    const size_t quotes = quoted ? 2 : 0;
    // The lead copied whole, a fixed size (a few stores rather than a call),
    // and only its part for this depth kept.
    const size_t leadCopy = sizeof MemberLead - 1;
    char* p = Room(json, leadCopy + keyPart + size + quotes);
    if (!p)
        return false;
    memcpy(p, hasMember ? MemberLead : MemberLead + 1, leadCopy);
    p += leadSize;
    if (key) {
        *p++ = '"';
        memcpy(p, key, keySize);
        p += keySize;
        memcpy(p, "\": ", 3);
        p += 3;
    }
    if (quoted)
        *p++ = '"';
    memcpy(p, value, size);
    p += size;
    if (quoted)
        *p = '"';
    json.buffer.used += leadSize + keyPart + size + quotes;
    hasMember = true;
    return true;
}

// Starts a member: the separator from the one before, the indent and, in
// an object, the key.
void BeginMember(JsonWriter& json, const char* key)
{
    if (json.depth == 0)
        return;
    bool& hasMember = HasMember(json, json.depth - 1);
    if (json.depth <= JsonMaxDepth) {
        size_t indent = static_cast<size_t>(2 * json.depth);
        if (hasMember)
            Put(json, MemberLead, 2 + indent);
        else
            Put(json, MemberLead + 1, 1 + indent);
    } else {
        Put(json, hasMember ? ",\n" : "\n", hasMember ? 2 : 1);
        PutIndent(json, json.depth);
    }
    hasMember = true;
    if (key) {
        size_t length = 0;
        if (StandsAsItIs(key, length)) {
            Put(json, '"');
            Put(json, key, length);
            Put(json, "\": ", 3);
            return;
        }
        PutQuotedCp1252(json, key);
        Put(json, ": ", 2);
    }
}

void Open(JsonWriter& json, const char* key, char bracket)
{
    if (!PutValue(json, key, &bracket, 1, false)) {
        BeginMember(json, key);
        Put(json, bracket);
    }
    HasMember(json, json.depth) = false;
    json.depth++;
}

void Close(JsonWriter& json, char bracket)
{
    if (json.depth == 0)
        return;
    json.depth--;
    if (HasMember(json, json.depth)) {
        // The line break, the indent and the bracket in one piece.
        const size_t indent = static_cast<size_t>(2 * json.depth);
        const size_t leadCopy = sizeof MemberLead - 2;
        char* p = json.depth <= JsonMaxDepth ? Room(json, leadCopy + 1) : nullptr;
        if (p) {
            memcpy(p, MemberLead + 1, leadCopy);
            p[1 + indent] = bracket;
            json.buffer.used += 1 + indent + 1;
            return;
        }
        Put(json, '\n');
        PutIndent(json, json.depth);
    }
    Put(json, bracket);
}

}  // namespace

// True when text is printable ASCII without a quote or a backslash: JSON
// writes such a text as it is, between quotes.
bool StandsAsItIs(const std::string& text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
            return false;
    }
    return true;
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

void JsonBeginDocument(JsonWriter& json, std::string& out, JsonValue outer)
{
    BeginText(json.buffer, out);
    json.buffered = true;
    json.outerArray = outer == JsonValue::Array;
    Open(json, nullptr, json.outerArray ? '[' : '{');
}

void JsonEndDocument(JsonWriter& json)
{
    Close(json, json.outerArray ? ']' : '}');
    FlushText(json.buffer);
    json.buffered = false;
}

void JsonFlushDocument(JsonWriter& json)
{
    FlushText(json.buffer);
}

void JsonResumeDocument(JsonWriter& json, std::string& out, JsonValue outer, int depth, const bool* hasMember)
{
    BeginText(json.buffer, out);
    json.buffered = true;
    json.outerArray = outer == JsonValue::Array;
    json.depth = depth;
    for (int k = 0; k < depth; k++)
        HasMember(json, k) = hasMember[k];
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
    PutQuotedCp1252(json, cp1252Text ? cp1252Text : "");
}

void JsonText(JsonWriter& json, const char* key, const char* text, const CodePage& page)
{
    size_t length = 0;
    const bool asItIs = StandsAsItIs(text ? text : "", length);
    if (asItIs && PutValue(json, key, text ? text : "", length, true))
        return;
    BeginMember(json, key);
    if (asItIs) {
        Put(json, '"');
        Put(json, text, length);
        Put(json, '"');
        return;
    }
    std::string utf8;
    AppendDecodedUtf8(utf8, text, page);
    std::string quoted;
    AppendJsonQuoted(quoted, utf8);
    Put(json, quoted.data(), quoted.size());
}

void JsonTextArray(JsonWriter& json, const char* key, const char* const* texts, const CodePage* const* pages,
                   size_t count)
{
    JsonBeginArray(json, key);
    for (size_t i = 0; i < count; i++) {
        const char* text = texts[i] ? texts[i] : "";
        size_t length = 0;
        if (!StandsAsItIs(text, length) || !PutValue(json, nullptr, text, length, true))
            JsonText(json, nullptr, text, *pages[i]);
    }
    JsonEndArray(json);
}

void JsonNumberArray(JsonWriter& json, const char* key, const size_t* values, size_t count)
{
    JsonBeginArray(json, key);
    for (size_t i = 0; i < count; i++) {
        char digits[24];
        std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, values[i]);
        const size_t size = static_cast<size_t>(end.ptr - digits);
        if (!PutValue(json, nullptr, digits, size, false)) {
            BeginMember(json, nullptr);
            Put(json, digits, size);
        }
    }
    JsonEndArray(json);
}

namespace {

// The same test over size bytes (a text that may hold a NUL, which does
// not stand as it is).
bool BytesStandAsTheyAre(const char* bytes, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; i++) {
        if (p[i] < 0x20 || p[i] > 0x7E || p[i] == '"' || p[i] == '\\')
            return false;
    }
    return true;
}

}  // namespace

void JsonUtf8String(JsonWriter& json, const char* key, const char* utf8, size_t size)
{
    // Most texts (file names, names, cars) are printable ASCII: written as
    // they are, with no copy.
    if (BytesStandAsTheyAre(utf8, size)) {
        if (PutValue(json, key, utf8, size, true))
            return;
        BeginMember(json, key);
        Put(json, '"');
        Put(json, utf8, size);
        Put(json, '"');
        return;
    }
    BeginMember(json, key);
    std::string text;
    AppendUtf8Replacing(text, utf8, size);
    std::string quoted;
    AppendJsonQuoted(quoted, text);
    Put(json, quoted.data(), quoted.size());
}

void JsonNumber(JsonWriter& json, const char* key, long long value)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    const size_t size = static_cast<size_t>(end.ptr - digits);
    if (PutValue(json, key, digits, size, false))
        return;
    BeginMember(json, key);
    Put(json, digits, size);
}

void JsonNull(JsonWriter& json, const char* key)
{
    BeginMember(json, key);
    Put(json, "null", 4);
}

void JsonBool(JsonWriter& json, const char* key, bool value)
{
    BeginMember(json, key);
    Put(json, value ? "true" : "false", value ? 4 : 5);
}
