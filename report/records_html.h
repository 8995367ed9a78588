// The boards of best times as one HTML5 page (tarvik-dump --records
// --html): made to be opened from a disk or pasted into a league's page,
// so it holds no script, no external resource and no URL, and its styles
// are in one <style> element. Every text from a replay is escaped
// (AppendHtmlText) and decoded in the replays' code page.
#ifndef TARVIK_RECORDS_HTML_H
#define TARVIK_RECORDS_HTML_H

#include <string>
#include <vector>

#include "records_format.h"

// <!DOCTYPE html>, <meta charset="utf-8">, the title and a heading (title,
// the program's own text), then a <table> per board: its caption
// "Schwarzwald, Forward (12 replays)", a header row Place, Name, Car, Time,
// Replays (the number that hold the entry), a row per entry. A name that
// aliases changes has the name as stored in its cell's title attribute.
void AppendBoardsHtml(std::string& out, const std::vector<RecordBoard>& boards, const char* title,
                      const BoardsSpill& spill = nullptr, const CodePage& page = ProgramCodePage(),
                      const Aliases* aliases = nullptr);

#endif
