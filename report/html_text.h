// Texts into HTML: every text from a replay (or an aliases file) escaped
// for HTML text and attribute values alike, so that no name ever becomes
// markup; and the clipboard's HTML form (CF_HTML) of a table.
#ifndef TARVIK_HTML_TEXT_H
#define TARVIK_HTML_TEXT_H

#include <stddef.h>

#include <string>

// Appends UTF-8 text (size bytes) escaped: & < > " ' as character
// references, control characters (C0, DEL and C1) left out, a part that is
// not UTF-8 as U+FFFD.
void AppendHtmlText(std::string& out, const char* text, size_t size);

inline void AppendHtmlText(std::string& out, const std::string& text)
{
    AppendHtmlText(out, text.data(), text.size());
}

// Tab-separated rows (UTF-8, lines ended by LF or CRLF) as one <table>:
// the cells of line titleLine (from 0; the column titles) <th>, the
// others' <td>, every cell's text escaped.
std::string HtmlTableOfRows(const std::string& rows, size_t titleLine = 0);

// The clipboard's HTML form of fragment (UTF-8 markup): the header of
// CF_HTML (Version, StartHTML, EndHTML, StartFragment, EndFragment, byte
// offsets from the form's start) and a document whose body holds the
// fragment between the StartFragment and EndFragment comments.
std::string ClipboardHtml(const std::string& fragment);

#endif
