// Reads tarvik-dump --fields output back, text and JSON, and checks it
// against the bytes of the file it was made from: the ranges follow each
// other from 0 to Layout::FullSize in the field table's order, and their
// bytes are the file's first bytes (zeros past its end). Each check
// returns "" when it holds, else what is wrong.
#ifndef TARVIK_FIELD_DUMP_CHECK_H
#define TARVIK_FIELD_DUMP_CHECK_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "field_ranges.h"
#include "replay_layout.h"

// The Layout::FullSize bytes read from a file whose first bytes are head:
// those, then zeros.
inline std::vector<unsigned char> BytesRead(const std::vector<unsigned char>& head)
{
    std::vector<unsigned char> read(static_cast<size_t>(Layout::FullSize), 0);
    for (size_t k = 0; k < head.size() && k < read.size(); k++)
        read[k] = head[k];
    return read;
}

// Whether value is the text of size bytes as lower-case hex digits, two a
// byte.
inline bool IsLowerHexOf(const nlohmann::json& value, const unsigned char* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    if (!value.is_string())
        return false;
    const std::string& hex = value.get_ref<const std::string&>();
    if (hex.size() != 2 * size)
        return false;
    for (size_t k = 0; k < size; k++) {
        if (hex[2 * k] != digits[bytes[k] >> 4] || hex[2 * k + 1] != digits[bytes[k] & 0xF])
            return false;
    }
    return true;
}

// Whether value is the text name.
inline bool IsText(const nlohmann::json& value, const char* name)
{
    return value.is_string() && value.get_ref<const std::string&>() == name;
}

// The ranges of the field table, made once.
inline const std::vector<FieldRange>& TableRanges()
{
    static const std::vector<FieldRange> ranges = FieldRanges();
    return ranges;
}

// One file's object of --fields --json, for a file of fileSize bytes whose
// first bytes (at least the first Layout::FullSize of them, or all) are head.
inline std::string CheckFieldsJson(const nlohmann::json& object, const std::vector<unsigned char>& head,
                                   long fileSize)
{
    std::ostringstream why;
    const std::vector<unsigned char> read = BytesRead(head);
    if (!object.is_object() || !object["ranges"].is_array())
        return "not an object with ranges";
    if (object["size"] != fileSize)
        why << "size " << object["size"] << ", want " << fileSize << "\n";
    long unread = fileSize > Layout::FullSize ? fileSize - Layout::FullSize : 0;
    if (object["unread"] != unread)
        why << "unread " << object["unread"] << ", want " << unread << "\n";
    const std::vector<FieldRange>& ranges = TableRanges();
    const nlohmann::json& got = object["ranges"];
    if (got.size() != ranges.size())
        return "ranges: " + std::to_string(got.size()) + ", want " + std::to_string(ranges.size());
    long at = 0;
    for (size_t k = 0; k < got.size(); k++) {
        const nlohmann::json& r = got[k];
        const FieldRange& want = ranges[k];
        long offset = r["offset"];
        long size = r["size"];
        if (offset != at || size <= 0 || offset + size > Layout::FullSize) {
            why << "range " << k << " at " << offset << " size " << size << ", next byte " << at << "\n";
            return why.str();
        }
        at = offset + size;
        if (offset != want.offset || size != want.size)
            why << "range " << k << ": not the table's range\n";
        if (want.row ? !IsText(r["field"], want.row->name) : !r["field"].is_null())
            why << "range " << k << ": field " << r["field"] << "\n";
        if (!want.row && (!IsText(r["type"], "bytes") || !r["value"].is_null() || !r["shown"].is_null()))
            why << "range " << k << ": an unknown range with a type, value or shown text\n";
        if (!IsLowerHexOf(r["hex"], read.data() + offset, static_cast<size_t>(size)))
            why << "range " << k << ": hex " << r["hex"] << " is not the bytes read\n";
        if (r["past_end"] != (offset + size > fileSize))
            why << "range " << k << ": past_end " << r["past_end"] << "\n";
    }
    if (at != Layout::FullSize)
        why << "the ranges end at " << at << "\n";
    return why.str();
}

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

inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
