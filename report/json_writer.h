// A small JSON writer: objects, arrays, strings and whole numbers, written
// straight into one text, indented by two spaces per level ("key": value,
// members on lines of their own, {} and [] when empty), exactly as the JSON
// library's dump(2) lays out the same values. Texts are given in
// Windows-1252 (the program's own), in a code page (the replay's) or as
// UTF-8 (file names), and written as UTF-8, escaped as the library escapes
// them.
#ifndef TARVIK_JSON_WRITER_H
#define TARVIK_JSON_WRITER_H

#include <stddef.h>

#include <string>

#include "replay_text.h"
#include "text_buffer.h"

constexpr int JsonMaxDepth = 8;

struct JsonWriter {
    std::string text;                   // what is written, unless a document was begun
    int depth = 0;                      // open objects and arrays
    bool hasMember[JsonMaxDepth] = {};  // per level: a member written yet
    // Between JsonBeginDocument and JsonEndDocument, what is written goes
    // through this buffer onto the end of the caller's text.
    bool buffered = false;
    bool outerArray = false;
    TextBuffer buffer;
};

// What a document's outermost value is.
enum class JsonValue { Object, Array };

// Starts a document written onto the end of out, its outermost value open,
// put together in the writer's buffer. JsonEndDocument closes that value
// and hands the rest on: out is whole. Every writer of a document begins
// and ends it so.
void JsonBeginDocument(JsonWriter& json, std::string& out, JsonValue outer);
void JsonEndDocument(JsonWriter& json);

// Hands what is written so far on to out, in the middle of a document.
void JsonFlushDocument(JsonWriter& json);

// Goes on with a document that other writers began, written onto the end
// of out: as if depth levels were open (the outermost a value of outer's
// kind), hasMember[k] telling whether level k has a member yet. Parts of
// one document written so, apart or on several threads, and joined in
// order are the document one writer writes; a part ends with
// JsonFlushDocument (levels left open) or JsonEndDocument.
void JsonResumeDocument(JsonWriter& json, std::string& out, JsonValue outer, int depth, const bool* hasMember);

// key names the member in an object; it is null for an element of an
// array and for the outermost value. Keys are Windows-1252 like texts.
void JsonBeginObject(JsonWriter& json, const char* key);
void JsonEndObject(JsonWriter& json);
void JsonBeginArray(JsonWriter& json, const char* key);
void JsonEndArray(JsonWriter& json);
void JsonString(JsonWriter& json, const char* key, const char* cp1252Text);
void JsonNumber(JsonWriter& json, const char* key, long long value);
void JsonNull(JsonWriter& json, const char* key);
void JsonBool(JsonWriter& json, const char* key, bool value);

// A string member from a NUL-terminated text of page.
void JsonText(JsonWriter& json, const char* key, const char* text, const CodePage& page);

// An array member of count strings, the i-th the NUL-terminated texts[i]
// of *pages[i], and one of count whole numbers: as many JsonText or
// JsonNumber calls between JsonBeginArray and JsonEndArray would write
// them, in one call (an array of a thousand values is written mostly
// element by element in one loop).
void JsonTextArray(JsonWriter& json, const char* key, const char* const* texts, const CodePage* const* pages,
                   size_t count);
void JsonNumberArray(JsonWriter& json, const char* key, const size_t* values, size_t count);

// A string member from UTF-8 bytes (size of them): ill-formed parts become
// U+FFFD, as the library's error_handler_t::replace writes them.
void JsonUtf8String(JsonWriter& json, const char* key, const char* utf8, size_t size);

// Appends a UTF-8 text quoted and escaped as the library's dump() writes a
// string (quote, backslash, \b \f \n \r \t, \u00xx for the other control
// characters; everything else as it is).
void AppendJsonQuoted(std::string& out, const std::string& utf8);

#endif
