// HTML escaping by runs: the bytes that need nothing are appended whole.
#include "html_text.h"

#include <stdio.h>
#include <string.h>

#include "replay_text.h"

namespace {

// What an ASCII byte becomes: null when it stays itself, "" when it is
// left out (a control character).
const char* AsciiReplacement(unsigned char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        // Tab, CR and LF count as control characters here too, so a line break inside a text
        // vanishes rather than becoming a space.
        return c < 0x20 || c == 0x7F ? "" : nullptr;
    }
}

// The offsets are written as ten digits, so that the header's length does
// not depend on them.
void PutOffset(std::string& form, const char* field, size_t value)
{
    // The search starts at the front, where the header stands, so the same words inside the
    // fragment are not touched. Ten digits replace ten zeros, which keeps every offset already
    // measured valid.
    size_t at = form.find(field);
    char digits[16];
    snprintf(digits, sizeof digits, "%010lu", static_cast<unsigned long>(value));
    form.replace(at + strlen(field), 10, digits);
}

}  // namespace

void AppendHtmlText(std::string& out, const char* text, size_t size)
{
    size_t i = 0;
    while (i < size) {
        size_t run = i;
        while (i < size && static_cast<unsigned char>(text[i]) < 0x80 &&
               !AsciiReplacement(static_cast<unsigned char>(text[i])))
            i++;
        out.append(text + run, i - run);
        if (i >= size)
            break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += AsciiReplacement(c);
            i++;
            continue;
        }
        // NextUtf8 moves i past what it read, so start to i are the character's own bytes, copied
        // unchanged when it is valid.
        size_t start = i;
        uint32_t character = NextUtf8(text, size, i);
        if (character == NotUtf8)
            out += "\xEF\xBF\xBD";
        else if (character >= 0x80 && character < 0xA0)
            continue;  // a C1 control character
        else
            out.append(text + start, i - start);
    }
}

std::string HtmlTableOfRows(const std::string& rows, size_t titleLine)
{
    std::string table = "<table>\r\n";
    size_t at = 0;
    for (size_t line = 0; at < rows.size(); line++) {
        bool header = line == titleLine;
        size_t end = rows.find('\n', at);
        if (end == std::string::npos)
            end = rows.size();
        // The CR of a CRLF is kept out of the last cell: for "a\tb\r\n", end is 4 and lineEnd 3,
        // giving the cells "a" and "b".
        size_t lineEnd = end > at && rows[end - 1] == '\r' ? end - 1 : end;
        const char* cell = header ? "th" : "td";
        table += "<tr>";
        size_t from = at;
        for (;;) {
            size_t tab = rows.find('\t', from);
            // A tab beyond lineEnd belongs to a later row. A tab just before lineEnd still yields
            // a last, empty cell, and an empty line yields one empty cell.
            size_t cellEnd = tab == std::string::npos || tab > lineEnd ? lineEnd : tab;
            table += '<';
            table += cell;
            table += '>';
            AppendHtmlText(table, rows.data() + from, cellEnd - from);
            table += "</";
            table += cell;
            table += '>';
            if (cellEnd == lineEnd)
                break;
            from = cellEnd + 1;
        }
        table += "</tr>\r\n";
        // A final LF puts at on rows.size(), so it adds no empty row.
        at = end + 1;
    }
    table += "</table>";
    return table;
}

std::string ClipboardHtml(const std::string& fragment)
{
    std::string form =
        "Version:0.9\r\n"
        "StartHTML:0000000000\r\n"
        "EndHTML:0000000000\r\n"
        "StartFragment:0000000000\r\n"
        "EndFragment:0000000000\r\n";
    // Offsets count bytes, not characters. The header above takes 105, so StartHTML becomes
    // 0000000105, and the 69 bytes of opening markup put StartFragment at 174.
    size_t startHtml = form.size();
    form += "<html><head><meta charset=\"utf-8\"></head><body>\r\n<!--StartFragment-->";
    size_t startFragment = form.size();
    form += fragment;
    size_t endFragment = form.size();
    form += "<!--EndFragment-->\r\n</body></html>";
    size_t endHtml = form.size();
    PutOffset(form, "StartHTML:", startHtml);
    PutOffset(form, "EndHTML:", endHtml);
    PutOffset(form, "StartFragment:", startFragment);
    PutOffset(form, "EndFragment:", endFragment);
    return form;
}
