// tarvik-dump's JSON writer against the JSON library's own serialisation of
// the same values: escapes, UTF-8 from Windows-1252, the layout, and a
// document written onto the end of a text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// A document goes onto the end of the caller's text exactly as a writer of
// its own text writes it, also when it outgrows the writer's buffer and
// when what is written so far is handed on (and taken away) in the middle.
void WriteLongArrayElements(JsonWriter& json, std::string* out, std::string* handedOn)
{
    for (int k = 0; k < 400; k++) {
        JsonBeginObject(json, nullptr);
        JsonNumber(json, "k", k);
        JsonString(json, "name", "J\xF6rg \"x\"");
        JsonEndObject(json);
        if (k == 200 && handedOn) {
            JsonFlushDocument(json);
            handedOn->swap(*out);
            out->clear();
        }
    }
}

TEST(JsonWriter, DocumentOntoTheEndOfAText)
{
    JsonWriter whole;
    JsonBeginArray(whole, nullptr);
    WriteLongArrayElements(whole, nullptr, nullptr);
    JsonEndArray(whole);
    ASSERT_GT(whole.text.size(), TextBufferSize);

    std::string out = "before\n";
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Array);
    WriteLongArrayElements(json, &out, nullptr);
    JsonEndDocument(json);
    EXPECT_EQ(out, "before\n" + whole.text);

    out = "before\n";
    std::string handedOn;
    JsonWriter halves;
    JsonBeginDocument(halves, out, JsonValue::Array);
    WriteLongArrayElements(halves, &out, &handedOn);
    JsonEndDocument(halves);
    EXPECT_EQ(handedOn.substr(0, 7), "before\n");
    EXPECT_EQ(handedOn.substr(7) + out, whole.text);
    EXPECT_NE(out.find("\"k\": 201"), std::string::npos);
    EXPECT_EQ(handedOn.find("\"k\": 201"), std::string::npos);

    // An object as the outermost value, empty.
    out.clear();
    JsonWriter empty;
    JsonBeginDocument(empty, out, JsonValue::Object);
    JsonEndDocument(empty);
    EXPECT_EQ(out, "{}");
}

// A document written in parts: at every seam between two calls, what the
// writer has written is handed on, and a writer of its own goes on from
// the levels open there (JsonResumeDocument), as another thread writing
// the next part would. The parts joined are the document written whole.
void WriteNestedDocument(std::string& out, size_t seam, std::string* tail)
{
    JsonWriter json;
    JsonWriter rest;
    JsonWriter* w = &json;
    size_t step = 0;
    auto next = [&] {
        if (step++ != seam)
            return;
        JsonFlushDocument(json);
        JsonResumeDocument(rest, *tail, JsonValue::Array, json.depth, json.hasMember);
        w = &rest;
    };
    JsonBeginDocument(json, out, JsonValue::Array);
    for (int b = 0; b < 3; b++) {
        next();
        JsonBeginObject(*w, nullptr);
        next();
        JsonString(*w, "track", b == 1 ? "Schwarzw\xE4ld" : "Alps");
        next();
        JsonBeginArray(*w, "records");
        for (int k = 0; k < b * 2; k++) {
            next();
            JsonBeginObject(*w, nullptr);
            next();
            JsonNumber(*w, "place", k + 1);
            next();
            JsonBeginArray(*w, "replays");
            next();
            JsonUtf8String(*w, nullptr, "a.rpl", 5);
            next();
            JsonEndArray(*w);
            next();
            JsonEndObject(*w);
        }
        next();
        JsonEndArray(*w);
        next();
        JsonEndObject(*w);
    }
    next();
    JsonEndDocument(*w);
}

TEST(JsonWriter, PartsResumedAtAnySeamAreTheDocument)
{
    std::string whole;
    WriteNestedDocument(whole, static_cast<size_t>(-1), nullptr);
    ASSERT_EQ(nlohmann::json::parse(whole).size(), 3u);
    for (size_t seam = 0; seam < 60; seam++) {
        std::string head;
        std::string tail;
        WriteNestedDocument(head, seam, &tail);
        EXPECT_EQ(head + tail, whole) << "seam " << seam;
    }
    // An empty document ended by a writer of its own.
    std::string out;
    JsonWriter begun;
    JsonBeginDocument(begun, out, JsonValue::Array);
    JsonFlushDocument(begun);
    JsonWriter ended;
    const bool none[] = {false};
    JsonResumeDocument(ended, out, JsonValue::Array, 1, none);
    JsonEndDocument(ended);
    EXPECT_EQ(out, "[]");
}

// What the array and member cases write inside: the outermost object a
// document's (its text in out) or an object on its own, and depth - 1
// objects named "in" within it. The library's layout of inner wrapped as
// the writer nests it.
Json WrappedIn(Json inner, int depth)
{
    for (int level = 1; level < depth; level++)
        inner = Json{{"in", inner}};
    return inner;
}

void OpenNested(JsonWriter& json, std::string& out, bool document, int depth)
{
    if (document)
        JsonBeginDocument(json, out, JsonValue::Object);
    else
        JsonBeginObject(json, nullptr);
    for (int level = 1; level < depth; level++)
        JsonBeginObject(json, "in");
}

// Closes what OpenNested opened; out then holds the whole text.
void CloseNested(JsonWriter& json, std::string& out, bool document, int depth)
{
    for (int level = 1; level < depth; level++)
        JsonEndObject(json);
    if (document) {
        JsonEndDocument(json);
    } else {
        JsonEndObject(json);
        out = json.text;
    }
}

// The array calls against the library's layout of the same arrays, inside
// a document (through the writer's buffer, arrays longer than it), outside
// one, and nested deeper than the writer's indents reach.
struct ArrayCase {
    const char* what;
    bool document;
    int depth;   // objects around the arrays
    int length;  // values in each array
};

const ArrayCase ArrayTable[] = {
    {"in a document, longer than the buffer", true, 1, 2000},
    {"in a document, empty", true, 1, 0},
    {"not in a document", false, 2, 30},
    {"deeper than the indents", true, JsonMaxDepth + 2, 40},
};

TEST(JsonWriter, ArraysAreWrittenAsTheLibraryLaysThemOut)
{
    const char* const words[] = {"25", "", "J\xF6rg", "a\"b", "Lancia Stratos", "-"};
    for (const ArrayCase& c : ArrayTable) {
        std::vector<const char*> texts;
        std::vector<const CodePage*> pages;
        std::vector<size_t> numbers;
        Json values = Json::array(), places = Json::array();
        for (int k = 0; k < c.length; k++) {
            const char* word = words[k % 6];
            texts.push_back(word);
            pages.push_back(&ProgramCodePage());
            numbers.push_back(static_cast<size_t>(k) * 977);
            values.push_back(Cp1252ToUtf8(word));
            places.push_back(static_cast<size_t>(k) * 977);
        }
        Json expected = WrappedIn({{"values", values}, {"odd", places}}, c.depth);

        std::string out;
        JsonWriter json;
        OpenNested(json, out, c.document, c.depth);
        JsonTextArray(json, "values", texts.data(), pages.data(), texts.size());
        JsonNumberArray(json, "odd", numbers.data(), numbers.size());
        CloseNested(json, out, c.document, c.depth);
        EXPECT_EQ(out, expected.dump(2)) << c.what;
    }
}

// Objects of members of every kind (numbers, texts that stand as they are
// and texts that need escapes, under keys that stand as they are and keys
// that need escapes, empty and nested objects and arrays) against the
// library's layout of the same objects: inside a document (through the
// writer's buffer, the members falling at every place of its end), outside
// one, and with the records' members on the writer's deepest indent (the
// empty object inside each record then opens the last level it keeps).
struct MemberCase {
    const char* what;
    bool document;
    int depth;  // objects around the array of objects
    int count;  // objects in the array
};

const MemberCase MemberTable[] = {
    {"in a document, longer than the buffer", true, 1, 300},
    {"not in a document", false, 2, 20},
    {"on the deepest indent", true, JsonMaxDepth - 3, 40},
};

TEST(JsonWriter, MembersAreWrittenAsTheLibraryLaysThemOut)
{
    const char* const keys[] = {"place", "a\"b", "stored_name", "\xE9t\xE9", ""};
    const char* const texts[] = {"Lancia Stratos", "J\xF6rg", "", "a\\b", "01:02:51"};
    for (const MemberCase& c : MemberTable) {
        Json records = Json::array();
        for (int k = 0; k < c.count; k++) {
            Json record = Json::object();
            const char* key = keys[k % 5];
            record[Cp1252ToUtf8(key)] = k * 4099 - 7;
            record["name"] = Cp1252ToUtf8(texts[k % 5]);
            record["car"] = Cp1252ToUtf8(texts[(k + 1) % 5]);
            record["none"] = Json::object();
            record["replays"] = Json::array({Cp1252ToUtf8(texts[(k + 2) % 5])});
            record["time"] = Cp1252ToUtf8(texts[(k + 3) % 5]);
            records.push_back(record);
        }
        Json expected = WrappedIn({{"records", records}}, c.depth);

        std::string out;
        JsonWriter json;
        OpenNested(json, out, c.document, c.depth);
        JsonBeginArray(json, "records");
        for (int k = 0; k < c.count; k++) {
            JsonBeginObject(json, nullptr);
            JsonNumber(json, keys[k % 5], k * 4099 - 7);
            JsonText(json, "name", texts[k % 5], ProgramCodePage());
            JsonString(json, "car", texts[(k + 1) % 5]);
            JsonBeginObject(json, "none");
            JsonEndObject(json);
            JsonBeginArray(json, "replays");
            const std::string holder = Cp1252ToUtf8(texts[(k + 2) % 5]);
            JsonUtf8String(json, nullptr, holder.data(), holder.size());
            JsonEndArray(json);
            const std::string time = Cp1252ToUtf8(texts[(k + 3) % 5]);
            JsonUtf8String(json, "time", time.data(), time.size());
            JsonEndObject(json);
        }
        JsonEndArray(json);
        CloseNested(json, out, c.document, c.depth);
        EXPECT_EQ(out, expected.dump(2)) << c.what;
    }
}

// A UTF-8 text with each byte in its middle (a NUL among them), as an
// element of an array and as a member of an object in a document: written
// as the library lays out and replaces the same values.
TEST(JsonWriter, EveryByteOfAUtf8TextInADocument)
{
    for (int byte = 0; byte < 256; byte++) {
        const char text[3] = {'a', static_cast<char>(byte), 'b'};
        const std::string value(text, sizeof text);
        std::string out;
        JsonWriter json;
        JsonBeginDocument(json, out, JsonValue::Array);
        JsonUtf8String(json, nullptr, text, sizeof text);
        JsonBeginObject(json, nullptr);
        JsonUtf8String(json, "name", text, sizeof text);
        JsonEndObject(json);
        JsonEndDocument(json);
        Json expected = Json::array({value, Json::object({{"name", value}})});
        EXPECT_EQ(out, expected.dump(2, ' ', false, Json::error_handler_t::replace)) << byte;
    }
}

}  // namespace
