// Reads tarvik-dump --fields output back, text and JSON, and checks it
// against the bytes of the file it was made from: the ranges follow each
// other from 0 to Layout::FullSize in the field table's order, and their
// bytes are the file's first bytes (zeros past its end). Each check
// returns "" when it holds, else what is wrong.
#ifndef TARVIK_FIELD_DUMP_CHECK_H
#define TARVIK_FIELD_DUMP_CHECK_H

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "field_ranges.h"
#include "hex_digit.h"
#include "replay_layout.h"

// The Layout::FullSize bytes read from a file whose first bytes are head:
// those, then zeros.
inline std::vector<unsigned char> BytesRead(const std::vector<unsigned char>& head)
{
    std::vector<unsigned char> read(static_cast<size_t>(Layout::FullSize), 0);
    // The loop ends at the shorter of the two, so bytes of head past Layout::FullSize are ignored
    // and a short head leaves the zeros in place.
    for (size_t k = 0; k < head.size() && k < read.size(); k++)
        read[k] = head[k];
    return read;
}

// The ranges of the field table, made once.
inline const std::vector<FieldRange>& TableRanges()
{
    static const std::vector<FieldRange> ranges = FieldRanges();
    return ranges;
}

// A member's value as the parser meets it: a scalar, or an object or array
// (Nested, its content not kept).
struct JsonScalar {
    enum class Kind { Missing, Null, Boolean, Integer, Other, Text, Nested };
    Kind kind = Kind::Missing;
    long long integer = 0;
    bool truth = false;
    std::string text;
};

inline std::ostream& operator<<(std::ostream& out, const JsonScalar& v)
{
    switch (v.kind) {
    case JsonScalar::Kind::Missing: return out << "(missing)";
    case JsonScalar::Kind::Null: return out << "null";
    case JsonScalar::Kind::Boolean: return out << (v.truth ? "true" : "false");
    case JsonScalar::Kind::Integer: return out << v.integer;
    case JsonScalar::Kind::Text: return out << '"' << v.text << '"';
    default: return out << "(not a scalar)";
    }
}

inline bool IsInteger(const JsonScalar& v, long long want)
{
    return v.kind == JsonScalar::Kind::Integer && v.integer == want;
}

inline bool IsText(const JsonScalar& v, const char* want)
{
    return v.kind == JsonScalar::Kind::Text && v.text == want;
}

// Whether v is the text of size bytes as lower-case hex digits, two a byte.
inline bool IsLowerHexOf(const JsonScalar& v, const unsigned char* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    if (v.kind != JsonScalar::Kind::Text || v.text.size() != 2 * size)
        return false;
    for (size_t k = 0; k < size; k++) {
        if (v.text[2 * k] != digits[bytes[k] >> 4] || v.text[2 * k + 1] != digits[bytes[k] & 0xF])
            return false;
    }
    return true;
}

// Checks one file's object of --fields --json as the JSON parser reads it
// (nlohmann's SAX interface), range by range, without making a document of
// it: the members of the object and of each range are kept until its end,
// then checked; a range out of place stops the reading.
struct FieldsJsonCheck {
    using Json = nlohmann::json;
    const std::vector<unsigned char>& read;  // the Layout::FullSize bytes read
    long fileSize;
    std::ostringstream why;
    bool stopped = false;  // a check stopped the reading; why says why

    int depth = 0;            // 1 inside the object, 3 inside a range
    std::string member;       // the member being read, at depth 1 or 3
    JsonScalar size, unread;  // the object's members
    bool rangesArray = false;
    size_t rangeCount = 0;
    bool inRanges = false;
    JsonScalar offset, rangeSize, field, type, value, shown, hex, pastEnd;  // the range's
    long at = 0;  // the byte after the last range

    FieldsJsonCheck(const std::vector<unsigned char>& bytes, long bytesInFile) : read(bytes), fileSize(bytesInFile) {}

    // Where the value that comes now goes, or null.
    JsonScalar* Target()
    {
        if (depth == 1) {
            if (member == "size")
                return &size;
            if (member == "unread")
                return &unread;
        } else if (depth == 3 && inRanges) {
            JsonScalar* const slots[] = {&offset, &rangeSize, &field, &type, &value, &shown, &hex, &pastEnd};
            const char* const names[] = {"offset", "size", "field", "type", "value", "shown", "hex", "past_end"};
            for (size_t k = 0; k < sizeof slots / sizeof slots[0]; k++) {
                if (member == names[k])
                    return slots[k];
            }
        }
        return nullptr;
    }
    bool Scalar(JsonScalar::Kind kind, long long integer = 0, bool truth = false, const std::string* text = nullptr)
    {
        if (depth == 0 || (depth == 2 && inRanges)) {
            why << (depth == 0 ? "not an object with ranges\n" : "a range that is not an object\n");
            return Stop();
        }
        if (JsonScalar* v = Target()) {
            v->kind = kind;
            v->integer = integer;
            v->truth = truth;
            if (text)
                v->text.assign(*text);
        }
        return true;
    }
    bool null() { return Scalar(JsonScalar::Kind::Null); }
    bool boolean(bool b) { return Scalar(JsonScalar::Kind::Boolean, 0, b); }
    bool number_integer(Json::number_integer_t n) { return Scalar(JsonScalar::Kind::Integer, n); }
    bool number_unsigned(Json::number_unsigned_t n)
    {
        if (n > static_cast<Json::number_unsigned_t>(LLONG_MAX))
            return Scalar(JsonScalar::Kind::Other);
        return Scalar(JsonScalar::Kind::Integer, static_cast<long long>(n));
    }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(JsonScalar::Kind::Other); }
    bool string(std::string& text) { return Scalar(JsonScalar::Kind::Text, 0, false, &text); }
    bool binary(Json::binary_t&) { return Scalar(JsonScalar::Kind::Other); }
    bool key(std::string& name)
    {
        member.assign(name);
        return true;
    }
    bool start_object(size_t)
    {
        if (depth == 0 || (depth == 2 && inRanges)) {
            depth++;
            if (depth == 3) {
                for (JsonScalar* v : {&offset, &rangeSize, &field, &type, &value, &shown, &hex, &pastEnd})
                    v->kind = JsonScalar::Kind::Missing;
            }
            return true;
        }
        if (!Scalar(JsonScalar::Kind::Nested))
            return false;
        depth++;
        return true;
    }
    bool end_object()
    {
        if (depth == 3 && inRanges)
            return EndRange();
        depth--;
        return true;
    }
    bool start_array(size_t)
    {
        if (depth == 1 && member == "ranges") {
            rangesArray = true;
            inRanges = true;
        } else if (!Scalar(JsonScalar::Kind::Nested)) {
            return false;
        }
        depth++;
        return true;
    }
    bool end_array()
    {
        depth--;
        if (depth == 1)
            inRanges = false;
        return true;
    }
    bool parse_error(size_t place, const std::string&, const nlohmann::detail::exception& e)
    {
        why << "does not parse at byte " << place << ": " << e.what() << "\n";
        return false;
    }

    bool Stop()
    {
        stopped = true;
        return false;
    }
    bool EndRange()
    {
        depth--;
        const std::vector<FieldRange>& ranges = TableRanges();
        size_t k = rangeCount++;
        if (k >= ranges.size()) {
            why << "ranges: more than " << ranges.size() << "\n";
            return Stop();
        }
        const FieldRange& want = ranges[k];
        if (offset.kind != JsonScalar::Kind::Integer || rangeSize.kind != JsonScalar::Kind::Integer ||
            offset.integer != at || rangeSize.integer <= 0 || offset.integer + rangeSize.integer > Layout::FullSize) {
            why << "range " << k << " at " << offset << " size " << rangeSize << ", next byte " << at << "\n";
            return Stop();
        }
        long start = static_cast<long>(offset.integer);
        long count = static_cast<long>(rangeSize.integer);
        at = start + count;
        if (start != want.offset || count != want.size)
            why << "range " << k << ": not the table's range\n";
        if (want.row ? !IsText(field, want.row->name) : field.kind != JsonScalar::Kind::Null)
            why << "range " << k << ": field " << field << "\n";
        if (!want.row && (!IsText(type, "bytes") || value.kind != JsonScalar::Kind::Null ||
                          shown.kind != JsonScalar::Kind::Null))
            why << "range " << k << ": an unknown range with a type, value or shown text\n";
        if (!IsLowerHexOf(hex, read.data() + start, static_cast<size_t>(count)))
            why << "range " << k << ": hex " << hex << " is not the bytes read\n";
        if (pastEnd.kind != JsonScalar::Kind::Boolean || pastEnd.truth != (at > fileSize))
            why << "range " << k << ": past_end " << pastEnd << "\n";
        return true;
    }
};

// One file's object of --fields --json as text, for a file of fileSize
// bytes whose first bytes (at least the first Layout::FullSize of them, or
// all) are head: parsed back and checked, "" when it holds.
inline std::string CheckFieldsJsonText(const std::string& json, const std::vector<unsigned char>& head,
                                       long fileSize)
{
    const std::vector<unsigned char> read = BytesRead(head);
    FieldsJsonCheck check(read, fileSize);
    bool parsed = nlohmann::json::sax_parse(json, &check);
    if (check.stopped)
        return check.why.str();
    if (!parsed)
        return "does not parse: " + check.why.str();
    if (!check.rangesArray)
        return "not an object with ranges";
    std::ostringstream& why = check.why;
    if (!IsInteger(check.size, fileSize))
        why << "size " << check.size << ", want " << fileSize << "\n";
    long unread = fileSize > Layout::FullSize ? fileSize - Layout::FullSize : 0;
    if (!IsInteger(check.unread, unread))
        why << "unread " << check.unread << ", want " << unread << "\n";
    if (check.rangeCount != TableRanges().size())
        return "ranges: " + std::to_string(check.rangeCount) + ", want " + std::to_string(TableRanges().size());
    if (check.at != Layout::FullSize)
        why << "the ranges end at " << check.at << "\n";
    return why.str();
}

// The same of the object parsed already.
inline std::string CheckFieldsJson(const nlohmann::json& object, const std::vector<unsigned char>& head,
                                   long fileSize)
{
    if (!object.is_object())
        return "not an object with ranges";
    return CheckFieldsJsonText(object.dump(), head, fileSize);
}

// For a file held in memory as a whole, whose length is then also its size.
inline std::string CheckFieldsJson(const nlohmann::json& object, const std::vector<unsigned char>& file)
{
    return CheckFieldsJson(object, file, static_cast<long>(file.size()));
}

// The lines of text, each without its '\n'.
inline std::vector<std::string_view> SplitLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The byte of the two hex digits at at in line, or -1.
inline int HexPairAt(std::string_view line, size_t at)
{
    if (at + 2 > line.size())
        return -1;
    int high = HexDigitValue(line[at]);
    int low = HexDigitValue(line[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The number in base's digits from at in text on (the spaces before it
// skipped) into value; at moves past it. False when no digit is there.
inline bool ReadNumber(std::string_view text, size_t& at, long& value, int base = 10)
{
    while (at < text.size() && text[at] == ' ')
        at++;
    size_t start = at;
    value = 0;
    for (int digit; at < text.size() && (digit = HexDigitValue(text[at])) >= 0 && digit < base; at++)
        value = value * base + digit;
    return at > start;
}

// The bytes of one hex line of the text form ("        0a 1b ff", the
// pairs one space apart, or "        00 × 944"), appended to out; false
// when it is neither.
inline bool ReadHexLine(std::string_view line, std::vector<unsigned char>& out)
{
    const std::string_view times = " \xC3\x97 ";
    const size_t indent = 8;
    size_t mark = line.find(times);
    if (mark != std::string_view::npos) {
        int value = HexPairAt(line, indent);
        size_t at = mark + times.size();
        long count = 0;
        if (value < 0 || mark != indent + 2 || !ReadNumber(line, at, count) || at != line.size() || count <= 0)
            return false;
        out.insert(out.end(), static_cast<size_t>(count), static_cast<unsigned char>(value));
        return true;
    }
    for (size_t at = indent; at < line.size(); at += 3) {
        int value = HexPairAt(line, at);
        if (value < 0 || (at + 2 < line.size() && line[at + 2] != ' '))
            return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// One file's block of the text form (from its path line on, without the
// empty line between blocks); head and fileSize as for CheckFieldsJson.
inline std::string CheckFieldsText(const std::string& block, const std::string& path,
                                   const std::vector<unsigned char>& head, long fileSize)
{
    std::ostringstream why;
    const std::vector<unsigned char> read = BytesRead(head);
    const std::vector<std::string_view> lines = SplitLines(block);
    if (lines.size() < 2 || lines[0] != path)
        return "no path line: " + block.substr(0, 200);
    char sizeHead[32];
    snprintf(sizeHead, sizeof sizeHead, "  %ld byte", fileSize);
    if (lines[1].compare(0, strlen(sizeHead), sizeHead) != 0)
        why << "size line: " << lines[1] << "\n";
    if (fileSize > Layout::FullSize) {
        std::string unread = std::to_string(fileSize - Layout::FullSize) + " byte";
        if (lines[1].find(unread) == std::string::npos || lines[1].find("not read") == std::string::npos)
            why << "size line does not say what is not read: " << lines[1] << "\n";
    }
    const std::vector<FieldRange>& ranges = TableRanges();
    std::vector<unsigned char> bytes;
    size_t k = 2;
    for (size_t n = 0; n < ranges.size(); n++) {
        const FieldRange& want = ranges[n];
        if (k >= lines.size())
            return why.str() + "the text ends before range " + std::to_string(n);
        // "  OFFSET 0xHEX SIZE  NAME ..."
        const std::string_view line = lines[k++];
        long offset = -1, hexOffset = -1, size = -1;
        size_t at = 0;
        bool read3 = ReadNumber(line, at, offset);
        while (read3 && at < line.size() && line[at] == ' ')
            at++;
        read3 = read3 && line.compare(at, 2, "0x") == 0;
        at += 2;
        read3 = read3 && ReadNumber(line, at, hexOffset, 16) && ReadNumber(line, at, size);
        if (!read3 || offset != want.offset || hexOffset != want.offset || size != want.size) {
            why << "range " << n << ": head line " << line << "\n";
            return why.str();
        }
        std::string name = std::string("  ") + (want.row ? want.row->name : "unknown") + " ";
        if (line.find(name) == std::string_view::npos)
            why << "range " << n << ": no name in " << line << "\n";
        bool pastEnd = want.offset + want.size > fileSize;
        bool saysPastEnd = k < lines.size() &&
                           lines[k].find("past the end of the file (read as zeros)") != std::string_view::npos;
        if (saysPastEnd)
            k++;
        if (saysPastEnd != pastEnd)
            why << "range " << n << ": past the end said " << saysPastEnd << "\n";
        bytes.clear();
        while (k < lines.size() && lines[k].compare(0, 8, "        ") == 0) {
            if (!ReadHexLine(lines[k], bytes))
                why << "range " << n << ": not hex: " << lines[k] << "\n";
            k++;
        }
        if (bytes.size() != static_cast<size_t>(want.size) ||
            memcmp(bytes.data(), read.data() + want.offset, bytes.size()) != 0)
            why << "range " << n << ": the hex is not the bytes read\n";
    }
    if (k != lines.size())
        why << "lines after the last range: " << lines[k] << "\n";
    return why.str();
}

inline std::string CheckFieldsText(const std::string& block, const std::string& path,
                                   const std::vector<unsigned char>& file)
{
    return CheckFieldsText(block, path, file, static_cast<long>(file.size()));
}

#endif
