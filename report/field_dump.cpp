// The ranges of one file as text and as JSON.
#include "field_dump.h"

#include <stdio.h>
#include <string.h>

#include <charconv>
#include <vector>

#include "json_writer.h"
#include "replay_summary.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

// A run of at least this many equal bytes in an unknown range is written
// once, with its count.
constexpr int ShortenedRun = 16;
// Bytes on one hex line of the text: a text of 32 bytes fits on one.
constexpr int HexLineBytes = 32;
// The indent of a range's hex and note lines.
const char HexIndent[] = "        ";

// The ranges and their type names, made once from the table.
struct RangeTable {
    std::vector<FieldRange> ranges;
    std::vector<std::string> types;  // FormatFieldType's, or "bytes"
};

const RangeTable& Ranges()
{
    static const RangeTable table = [] {
        RangeTable t;
        t.ranges = FieldRanges();
        for (const FieldRange& range : t.ranges) {
            char type[16] = "bytes";
            if (range.row)
                FormatFieldType(*range.row, type, sizeof type);
            t.types.push_back(type);
        }
        return t;
    }();
    return table;
}

const CodePage& ReplayTextsOf(const FieldDumpInput& file)
{
    return file.replayTexts ? *file.replayTexts : ProgramCodePage();
}

void PutHexByte(TextBuffer& out, unsigned char byte)
{
    char hex[2];
    WriteHexByte(hex, byte);
    PutBytes(out, hex, 2);
}

// number in decimal, right-aligned in width.
void PutRightAligned(TextBuffer& out, long long number, size_t width)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    size_t length = static_cast<size_t>(end.ptr - digits);
    if (length < width)
        PutRepeated(out, ' ', width - length);
    PutBytes(out, digits, length);
}

// text, left-aligned in width.
void PutLeftAligned(TextBuffer& out, const char* text, size_t length, size_t width)
{
    PutBytes(out, text, length);
    if (length < width)
        PutRepeated(out, ' ', width - length);
}

// "0x05C": at least three upper-case hex digits.
void PutHexOffset(TextBuffer& out, long offset, size_t width)
{
    unsigned long value = static_cast<unsigned long>(offset);
    int count = HexDigitCount(value, 3);
    char text[20] = {'0', 'x'};
    WriteHexDigits(text + 2, value, count, UpperHexDigitTable);
    PutLeftAligned(out, text, static_cast<size_t>(2 + count), width);
}

// A text of page as UTF-8 between quotes, escaped as in C.
void PutQuotedText(TextBuffer& out, const char* text, const CodePage& page)
{
    PutChar(out, '"');
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            char escaped[2] = {'\\', static_cast<char>(c)};
            PutBytes(out, escaped, 2);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[4] = {'\\', 'x'};
            WriteHexByte(escaped + 2, c);
            PutBytes(out, escaped, 4);
        } else if (c < 0x80) {
            PutChar(out, static_cast<char>(c));
        } else {
            char utf8[CodePageUtf8Max];
            PutBytes(out, utf8, CodePageByteAsUtf8(page, c, utf8));
        }
    }
    PutChar(out, '"');
}

void PutRangeValue(TextBuffer& out, const FieldRange& range, const RangeValue& value, const CodePage& page)
{
    if (value.hasNumber) {
        PutNumber(out, static_cast<long long>(value.number));
        if (range.row && range.row->type == FieldType::Fixed16) {
            char real[32];
            int n = snprintf(real, sizeof real, " (%.6g)", static_cast<double>(value.number) / 65536.0);
            PutBytes(out, real, n > 0 ? static_cast<size_t>(n) : 0);
        }
    } else if (value.hasText) {
        PutQuotedText(out, value.text, page);
    }
}

// How many bytes from at on in [at, end) equal the one at at.
long RunLength(const unsigned char* data, long at, long end)
{
    long k = at + 1;
    while (k < end && data[k] == data[at])
        k++;
    return k - at;
}

void PutHexLines(TextBuffer& out, const FieldRange& range, const ReplayBytes& bytes)
{
    const unsigned char* data = bytes.data;
    const long end = range.offset + range.size;
    int onLine = 0;
    for (long at = range.offset; at < end;) {
        long run = range.row ? 1 : RunLength(data, at, end);
        if (run >= ShortenedRun) {
            if (onLine > 0)
                PutChar(out, '\n');
            PutBytes(out, HexIndent, 8);
            PutHexByte(out, data[at]);
            PutText(out, " \xC3\x97 ");  // U+00D7 MULTIPLICATION SIGN
            PutNumber(out, run);
            PutChar(out, '\n');
            onLine = 0;
            at += run;
            continue;
        }
        if (onLine == 0)
            PutBytes(out, HexIndent, 8);
        else
            PutChar(out, ' ');
        PutHexByte(out, data[at]);
        at++;
        if (++onLine == HexLineBytes) {
            PutChar(out, '\n');
            onLine = 0;
        }
    }
    if (onLine > 0)
        PutChar(out, '\n');
}

// The line under a range's line when the file's end cuts it.
void PutPastEnd(TextBuffer& out, const FieldRange& range, const ReplayBytes& bytes)
{
    PutBytes(out, HexIndent, 8);
    PutText(out, "past the end of the file (read as zeros)");
    if (bytes.length > range.offset) {
        PutText(out, " from offset ");
        PutNumber(out, bytes.length);
    }
    PutChar(out, '\n');
}

// A range's line ("  %5ld %-6s %4d  %-21s %-10s", then its value and what
// the window shows) and the lines under it.
void PutRange(TextBuffer& out, const FieldRange& range, const std::string& type, const ReplayBytes& bytes,
              const ReplaySummary& summary, const CodePage& page)
{
    RangeValue value;
    DescribeRange(range, bytes, summary, value);
    PutBytes(out, "  ", 2);
    PutRightAligned(out, range.offset, 5);
    PutChar(out, ' ');
    PutHexOffset(out, range.offset, 6);
    PutChar(out, ' ');
    PutRightAligned(out, range.size, 4);
    PutBytes(out, "  ", 2);
    const char* name = range.row ? range.row->name : "unknown";
    PutLeftAligned(out, name, strlen(name), 21);
    PutChar(out, ' ');
    if (range.row) {
        PutLeftAligned(out, type.data(), type.size(), 10);
        PutText(out, "  value ");
        PutRangeValue(out, range, value, page);
        if (value.isShown) {
            PutText(out, "; shown ");
            PutQuotedText(out, value.shown, value.shownFileText ? page : ProgramCodePage());
        } else {
            PutText(out, "; not shown");
        }
    } else {
        // No padding at the line's end.
        PutBytes(out, type.data(), type.size());
    }
    PutChar(out, '\n');
    if (value.pastEnd)
        PutPastEnd(out, range, bytes);
    PutHexLines(out, range, bytes);
}

// The file's line under its path: its size and what of it is read.
void PutSizeLine(TextBuffer& out, const FieldDumpInput& file)
{
    PutBytes(out, "  ", 2);
    PutNumber(out, static_cast<long long>(file.fileSize));
    PutText(out, file.fileSize == 1 ? " byte" : " bytes");
    uint64_t unread = UnreadBytes(file);
    if (unread > 0) {
        PutText(out, "; the ");
        PutNumber(out, static_cast<long long>(unread));
        PutText(out, unread == 1 ? " byte" : " bytes");
        PutText(out, " after the first ");
        PutNumber(out, Layout::FullSize);
        PutText(out, unread == 1 ? " is not read\n" : " are not read\n");
    } else if (file.bytes->length < Layout::FullSize) {
        PutText(out, "; offsets ");
        PutNumber(out, file.bytes->length);
        PutText(out, " to ");
        PutNumber(out, Layout::FullSize - 1);
        PutText(out, " are past its end (read as zeros)\n");
    } else {
        PutText(out, ", every one read\n");
    }
}

}  // namespace

void AppendRangeValueText(std::string& out, const FieldRange& range, const RangeValue& value,
                          const CodePage& page)
{
    TextBuffer text;
    BeginText(text, out);
    PutRangeValue(text, range, value, page);
    FlushText(text);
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
    const RangeTable& table = Ranges();
    TextBuffer text;
    BeginText(text, out);
    PutText(text, file.path);
    PutChar(text, '\n');
    PutSizeLine(text, file);
    for (size_t k = 0; k < table.ranges.size(); k++)
        PutRange(text, table.ranges[k], table.types[k], *file.bytes, summary, ReplayTextsOf(file));
    FlushText(text);
}

void AppendFieldsJson(std::string& out, const FieldDumpInput& file)
{
    ReplaySummary summary;
    SummarizeReplay(*file.bytes, summary);
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Object);
    JsonUtf8String(json, "file", file.path, strlen(file.path));
    JsonNumber(json, "size", static_cast<long long>(file.fileSize));
    JsonNumber(json, "unread", static_cast<long long>(UnreadBytes(file)));
    JsonString(json, "encoding", ReplayTextsOf(file).name);
    JsonBeginArray(json, "ranges");
    std::string hex;
    const RangeTable& table = Ranges();
    for (size_t k = 0; k < table.ranges.size(); k++) {
        const FieldRange& range = table.ranges[k];
        RangeValue value;
        DescribeRange(range, *file.bytes, summary, value);
        const char* type = table.types[k].c_str();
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
            JsonText(json, "value", value.text, ReplayTextsOf(file));
        else
            JsonNull(json, "value");
        if (value.isShown)
            JsonText(json, "shown", value.shown, value.shownFileText ? ReplayTextsOf(file) : ProgramCodePage());
        else
            JsonNull(json, "shown");
        JsonBool(json, "past_end", value.pastEnd);
        JsonEndObject(json);
    }
    JsonEndArray(json);
    JsonEndDocument(json);
}
