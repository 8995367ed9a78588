#include "csv_field.h"

#include <string.h>

#include "spreadsheet_cell.h"
#include "text_buffer.h"

namespace {

// What a byte is to a CSV field; a field whose bytes are all plain goes in
// as it is.
enum : unsigned char {
    PlainByte = 0,
    QuotedByte = 2,  // a comma, CR or LF: the field is quoted
    QuoteByte = 6,   // '"': the field is quoted and the quote doubled
    HighByte = 4,    // 0x80 and above in a code page's text: decoded
};

struct ByteClasses {
    unsigned char of[256];
};

ByteClasses MakeByteClasses(bool decoded)
{
    ByteClasses c = {};
    c.of[static_cast<unsigned char>(',')] = QuotedByte;
    c.of[static_cast<unsigned char>('\r')] = QuotedByte;
    c.of[static_cast<unsigned char>('\n')] = QuotedByte;
    c.of[static_cast<unsigned char>('"')] = QuoteByte;
    for (int b = 0x80; b < 0x100 && decoded; b++)
        c.of[b] = HighByte;
    return c;
}

// The classes of a code page's bytes, and of UTF-8's (which stay as they
// are).
const ByteClasses& ClassesOf(const CodePage* page)
{
    static const ByteClasses codePage = MakeByteClasses(true);
    static const ByteClasses utf8 = MakeByteClasses(false);
    return page ? codePage : utf8;
}

}  // namespace

void PutCsvField(TextBuffer& out, const char* text, size_t size, const CodePage* page, bool guard)
{
    const unsigned char* of = ClassesOf(page).of;
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = begin + size;
    unsigned char seen = 0;
    for (const unsigned char* p = begin; p < end; p++)
        seen |= of[*p];
    if (seen == PlainByte) {
        if (guard)
            PutChar(out, FormulaGuard);
        PutBytes(out, text, size);
        return;
    }
    bool quote = (seen & QuotedByte) != 0;
    if (quote)
        PutChar(out, '"');
    if (guard)
        PutChar(out, FormulaGuard);
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* run = p;
        while (p < end && of[*p] != QuoteByte && of[*p] != HighByte)
            p++;
        PutBytes(out, reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        if (p == end)
            break;
        if (*p == '"') {
            PutBytes(out, "\"\"", 2);
        } else {
            char utf8[CodePageUtf8Max];
            PutBytes(out, utf8, CodePageByteAsUtf8(*page, *p, utf8));
        }
        p++;
    }
    if (quote)
        PutChar(out, '"');
}

void AppendCsvField(std::string& out, const char* utf8, size_t size)
{
    TextBuffer buffer;
    BeginText(buffer, out);
    PutCsvField(buffer, utf8, size, nullptr, false);
    FlushText(buffer);
}

void AppendCsvTitles(std::string& out, const char* const* titles, size_t count)
{
    for (size_t k = 0; k < count; k++) {
        if (k > 0)
            out += ',';
        AppendCsvField(out, titles[k], strlen(titles[k]));
    }
    out += "\r\n";
}
