// A small JSON writer for tarvik-dump: objects, arrays, strings and whole
// numbers, written straight into one text, indented by two spaces per
// level ("key": value, members on lines of their own, {} and [] when
// empty). Texts are given in Windows-1252 and written as UTF-8, quoted and
// escaped by the JSON library.
#ifndef TARVIK_JSON_WRITER_H
#define TARVIK_JSON_WRITER_H

#include <string>

constexpr int JsonMaxDepth = 8;

struct JsonWriter {
    std::string text;
    int depth = 0;                    // open objects and arrays
    bool hasMember[JsonMaxDepth] = {};  // per level: a member written yet
};

// key names the member in an object; it is null for an element of an
// array and for the outermost value.
void JsonBeginObject(JsonWriter& json, const char* key);
void JsonEndObject(JsonWriter& json);
void JsonBeginArray(JsonWriter& json, const char* key);
void JsonEndArray(JsonWriter& json);
void JsonString(JsonWriter& json, const char* key, const char* cp1252Text);
void JsonNumber(JsonWriter& json, const char* key, long long value);

#endif
