// The ranges of one file as text and as JSON.
#include "field_dump.h"

#include <stdio.h>
#include <string.h>

#include <charconv>

#include "json_writer.h"
#include "replay_summary.h"
#include "text_encoding.h"

namespace {

// A run of at least this many equal bytes in an unknown range is written
// once, with its count.
constexpr int ShortenedRun = 16;
// Bytes on one hex line of the text: a text of 32 bytes fits on one.
constexpr int HexLineBytes = 32;

const char HexDigitTable[] = "0123456789abcdef";

void AppendNumber(std::string& out, long long value)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// A Windows-1252 text as UTF-8 between quotes, escaped as in C.
void AppendQuotedText(std::string& out, const char* text)
{
    out += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += HexDigitTable[c >> 4];
            out += HexDigitTable[c & 0xF];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            AppendCp1252AsUtf8(out, c);
        }
    }
    out += '"';
}

// The type's name: FormatFieldType's, or "bytes" for an unknown range.
void RangeType(const FieldRange& range, char* out, int size)
{
    if (range.row)
        FormatFieldType(*range.row, out, size);
    else
        snprintf(out, static_cast<size_t>(size), "bytes");
}

// How many bytes from at on in [at, end) equal the one at at.
long RunLength(const unsigned char* data, long at, long end)
{
    long k = at + 1;
    while (k < end && data[k] == data[at])
        k++;
    return k - at;
}

void AppendHexLines(std::string& out, const FieldRange& range, const ReplayBytes& bytes)
{
    const unsigned char* data = bytes.data;
    const long end = range.offset + range.size;
    int onLine = 0;
    for (long at = range.offset; at < end;) {
        long run = range.row ? 1 : RunLength(data, at, end);
        if (run >= ShortenedRun) {
            if (onLine > 0)
                out += '\n';
            out += "        ";
            AppendHexBytes(out, data + at, 1, '\0');
            out += " \xC3\x97 ";  // U+00D7 MULTIPLICATION SIGN
            AppendNumber(out, run);
            out += '\n';
            onLine = 0;
            at += run;
            continue;
        }
        if (onLine == 0) {
            out += "        ";
        } else {
            out += ' ';
        }
        AppendHexBytes(out, data + at, 1, '\0');
        at++;
        if (++onLine == HexLineBytes) {
            out += '\n';
            onLine = 0;
        }
    }
    if (onLine > 0)
        out += '\n';
}

// The line under a range's line when the file's end cuts it.
void AppendPastEnd(std::string& out, const FieldRange& range, const ReplayBytes& bytes)
{
    out += "        past the end of the file (read as zeros)";
    if (bytes.length > range.offset) {
        out += " from offset ";
        AppendNumber(out, bytes.length);
    }
    out += '\n';
}

void AppendRangeText(std::string& out, const FieldRange& range, const ReplayBytes& bytes,
                     const ReplaySummary& summary)
{
    RangeValue value;
    DescribeRange(range, bytes, summary, value);
    char type[16];
    RangeType(range, type, sizeof type);
    char head[96];
    char hexOffset[16];
    snprintf(hexOffset, sizeof hexOffset, "0x%03lX", static_cast<unsigned long>(range.offset));
    int n = snprintf(head, sizeof head, "  %5ld %-6s %4d  %-21s %-10s", range.offset, hexOffset,
                     range.size, range.row ? range.row->name : "unknown", type);
    out.append(head, n > 0 ? static_cast<size_t>(n) : 0);
    if (range.row) {
        out += "  value ";
        AppendRangeValueText(out, range, value);
        if (value.isShown) {
            out += "; shown ";
            AppendQuotedText(out, value.shown);
        } else {
            out += "; not shown";
        }
    } else {
        // The padding of the type column is not needed at the line's end.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    out += '\n';
    if (value.pastEnd)
        AppendPastEnd(out, range, bytes);
    AppendHexLines(out, range, bytes);
}

// The file's line under its path: its size and what of it is read.
void AppendSizeLine(std::string& out, const FieldDumpInput& file)
{
    out += "  ";
    AppendNumber(out, static_cast<long long>(file.fileSize));
    out += file.fileSize == 1 ? " byte" : " bytes";
    uint64_t unread = UnreadBytes(file);
    if (unread > 0) {
        out += "; the ";
        AppendNumber(out, static_cast<long long>(unread));
        out += unread == 1 ? " byte" : " bytes";
        out += " after the first ";
        AppendNumber(out, Layout::FullSize);
        out += unread == 1 ? " is not read\n" : " are not read\n";
    } else if (file.bytes->length < Layout::FullSize) {
        out += "; offsets ";
        AppendNumber(out, file.bytes->length);
        out += " to ";
        AppendNumber(out, Layout::FullSize - 1);
        out += " are past its end (read as zeros)\n";
    } else {
        out += ", every one read\n";
    }
}

}  // namespace

void AppendHexBytes(std::string& out, const unsigned char* bytes, size_t size, char separator)
{
    if (size == 0)
        return;
    size_t at = out.size();
    size_t each = separator ? 3 : 2;
    out.resize(at + size * each - (separator ? 1 : 0));
    char* p = &out[at];
    for (size_t k = 0; k < size; k++) {
        if (separator && k > 0)
            *p++ = separator;
        *p++ = HexDigitTable[bytes[k] >> 4];
        *p++ = HexDigitTable[bytes[k] & 0xF];
    }
}

void AppendRangeValueText(std::string& out, const FieldRange& range, const RangeValue& value)
{
    if (value.hasNumber) {
        AppendNumber(out, static_cast<long long>(value.number));
        if (range.row && range.row->type == FieldType::Fixed16) {
            char real[32];
            snprintf(real, sizeof real, " (%.6g)", static_cast<double>(value.number) / 65536.0);
            out += real;
        }
    } else if (value.hasText) {
        AppendQuotedText(out, value.text);
    }
}

uint64_t UnreadBytes(const FieldDumpInput& file)
{
    const uint64_t full = static_cast<uint64_t>(Layout::FullSize);
    return file.fileSize > full ? file.fileSize - full : 0;
}

void AppendFieldsText(std::string& out, const FieldDumpInput& file)
{
    ReplaySummary summary;
    SummarizeReplay(*file.bytes, summary);
    out += file.path;
    out += '\n';
    AppendSizeLine(out, file);
    for (const FieldRange& range : FieldRanges())
        AppendRangeText(out, range, *file.bytes, summary);
}

void AppendFieldsJson(std::string& out, const FieldDumpInput& file)
{
    ReplaySummary summary;
    SummarizeReplay(*file.bytes, summary);
    JsonWriter json;
    json.text.swap(out);
    JsonBeginObject(json, nullptr);
    JsonUtf8String(json, "file", file.path, strlen(file.path));
    JsonNumber(json, "size", static_cast<long long>(file.fileSize));
    JsonNumber(json, "unread", static_cast<long long>(UnreadBytes(file)));
    JsonBeginArray(json, "ranges");
    std::string hex;
    for (const FieldRange& range : FieldRanges()) {
        RangeValue value;
        DescribeRange(range, *file.bytes, summary, value);
        char type[16];
        RangeType(range, type, sizeof type);
        JsonBeginObject(json, nullptr);
        JsonNumber(json, "offset", range.offset);
        JsonNumber(json, "size", range.size);
        if (range.row)
            JsonString(json, "field", range.row->name);
        else
            JsonNull(json, "field");
        JsonString(json, "type", type);
        hex.clear();
        AppendHexBytes(hex, file.bytes->data + range.offset, static_cast<size_t>(range.size), '\0');
        JsonString(json, "hex", hex.c_str());
        if (value.hasNumber)
            JsonNumber(json, "value", static_cast<long long>(value.number));
        else if (value.hasText)
            JsonString(json, "value", value.text);
        else
            JsonNull(json, "value");
        if (value.isShown)
            JsonString(json, "shown", value.shown);
        else
            JsonNull(json, "shown");
        JsonBool(json, "past_end", value.pastEnd);
        JsonEndObject(json);
    }
    JsonEndArray(json);
    JsonEndObject(json);
    out.swap(json.text);
}
