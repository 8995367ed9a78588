// The page: a fixed head, a table per board, a fixed end.
#include "records_html.h"

#include <string.h>

#include "html_text.h"
#include "record_time.h"

namespace {

// Ends inside the title element: the escaped title has to be appended next, and HtmlStyleTable
// then closes that element and itself ends inside the h1.
const char HtmlHeadTable[] =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>";

const char HtmlStyleTable[] =
    "</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 1em; }\n"
    "table { border-collapse: collapse; margin: 0 0 1.5em; }\n"
    "caption { font-weight: bold; text-align: left; padding: 0 0 0.3em; }\n"
    "th, td { border: 1px solid #999; padding: 0.2em 0.6em; text-align: left; }\n"
    "th { background: #eee; }\n"
    "td.number { text-align: right; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>";

const char HtmlHeaderRowTable[] =
    "<thead>\n"
    "<tr><th scope=\"col\">Place</th><th scope=\"col\">Name</th><th scope=\"col\">Car</th>"
    "<th scope=\"col\">Time</th><th scope=\"col\">Replays</th></tr>\n"
    "</thead>\n";

// Each replay text is first decoded to UTF-8 into text and then escaped from there into out. text
// is the caller's scratch string, reused from row to row, so it is cleared before each use.
void AppendEntryRow(std::string& out, std::string& text, long long place, const BoardEntry& entry,
                    const CodePage& page, const Aliases* aliases)
{
    out += "<tr><td class=\"number\">";
    AppendDecimal(out, place);
    out += "</td><td";
    text.clear();
    AppendShownName(text, entry.text->name, page, aliases);
    // An alias that spells the name just as stored adds no title attribute, which is why the
    // decoded stored name is compared with the shown one. text must still hold the shown name
    // here.
    if (aliases && AliasOf(*aliases, entry.text->name)) {
        std::string stored;
        ReplayTextAsUtf8(stored, entry.text->name, page);
        if (stored != text) {
            out += " title=\"";
            AppendHtmlText(out, stored);
            out += '"';
        }
    }
    out += '>';
    AppendHtmlText(out, text);
    out += "</td><td>";
    text.clear();
    ReplayTextAsUtf8(text, entry.text->car, page);
    AppendHtmlText(out, text);
    out += "</td><td class=\"number\">";
    char time[32];
    FormatRecordTime(entry.ticks, time, sizeof time);
    AppendHtmlText(out, time, strlen(time));
    out += "</td><td class=\"number\">";
    AppendDecimal(out, entry.holderCount);
    out += "</td></tr>\n";
}

}  // namespace

void AppendBoardsHtml(std::string& out, const std::vector<RecordBoard>& boards, const char* title,
                      const BoardsSpill& spill, const CodePage& page, const Aliases* aliases)
{
    out += HtmlHeadTable;
    AppendHtmlText(out, title, strlen(title));
    out += HtmlStyleTable;
    AppendHtmlText(out, title, strlen(title));
    out += "</h1>\n";
    std::string text;
    for (const RecordBoard& board : boards) {
        out += "<table>\n<caption>";
        // The caption is put together unescaped and escaped once as a whole, since the board title
        // may hold a track name taken from a replay.
        text.clear();
        AppendBoardTitle(text, board, page);
        text += " (";
        AppendDecimal(text, board.replays);
        text += board.replays == 1 ? " replay)" : " replays)";
        AppendHtmlText(out, text);
        out += "</caption>\n";
        out += HtmlHeaderRowTable;
        out += "<tbody>\n";
        for (size_t k = 0; k < board.entries.size(); k++)
            AppendEntryRow(out, text, static_cast<long long>(k + 1), board.entries[k], page, aliases);
        out += "</tbody>\n</table>\n";
        // The spill may empty out here, between two complete tables, so the code after it appends
        // to out and does not look back at it.
        SpillText(spill, out);
    }
    out += "</body>\n</html>\n";
}
