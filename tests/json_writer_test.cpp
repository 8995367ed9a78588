// tarvik-dump's JSON writer against the JSON library's own serialisation of
// the same values: escapes, UTF-8 from Windows-1252, and the layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "json_writer.h"
#include "text_encoding.h"

namespace {

using Json = nlohmann::ordered_json;

struct TextCase {
    const char* what;
    const char* cp1252;
};

// A hex escape takes every hex digit that follows it, so a row must not put a digit or a letter
// from a to f straight after one; \xF6 here ends at the r.
const TextCase TextTable[] = {
    {"plain", "Lancia Stratos"},
    {"quote and backslash", "a\"b\\c"},
    {"short escapes", "\b\f\n\r\t"},
    {"other control characters", "\x01\x1F\x0B"},
    {"slash and DEL stay", "/\x7F"},
    {"euro sign and an undefined byte", "\x80\x81\x8D\x9F"},
    {"Latin-1 letters", "J\xF6rg C\xF4te \xFF"},
    {"empty", ""},
};

TEST(JsonWriter, TextsAreWrittenAsTheLibrarySerialisesThem)
{
    for (const TextCase& c : TextTable) {
        JsonWriter json;
        JsonString(json, nullptr, c.cp1252);
        // The library's dump() throws on invalid UTF-8, so the expected side is converted first,
        // while JsonString gets the Windows-1252 bytes as they are.
        EXPECT_EQ(json.text, Json(Cp1252ToUtf8(c.cp1252)).dump()) << c.what;
    }
}

TEST(JsonWriter, LayoutIsTheLibrarysTwoSpaceIndent)
{
    JsonWriter json;
    JsonBeginObject(json, nullptr);
    JsonString(json, "name", "x\ty");
    JsonNumber(json, "ticks", -2147483648LL);
    JsonBeginObject(json, "empty");
    JsonEndObject(json);
    JsonBeginArray(json, "records");
    JsonBeginObject(json, nullptr);
    JsonNumber(json, "place", 1);
    JsonString(json, "car", "Audi \"Quattro\"");
    JsonEndObject(json);
    // A keyless empty container as an array element, beside the keyed "empty" object above;
    // dump(2) writes them as [] and {}.
    JsonBeginArray(json, nullptr);
    JsonEndArray(json);
    JsonEndArray(json);
    JsonBeginObject(json, "last");
    JsonNumber(json, "zero", 0);
    JsonEndObject(json);
    JsonEndObject(json);

    // ordered_json keeps insertion order, so the keys must stand in the order of the calls above;
    // sorted keys would put "empty" first.
    Json expected = {
        {"name", "x\ty"},
        {"ticks", -2147483648LL},
        {"empty", Json::object()},
        {"records", Json::array({Json{{"place", 1}, {"car", "Audi \"Quattro\""}}, Json::array()})},
        {"last", Json{{"zero", 0}}},
    };
    EXPECT_EQ(json.text, expected.dump(2));
}

}  // namespace
