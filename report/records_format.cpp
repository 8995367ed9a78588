// The boards and the groups of copies as text, JSON and CSV.
#include "records_format.h"

#include <string.h>

#include <charconv>

#include "csv_field.h"
#include "json_writer.h"
#include "record_time.h"
#include "spreadsheet_cell.h"
#include "summary_csv.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

// Writes merged boards in three forms (plain text, JSON, CSV) and groups of copies in two, adding
// onto the end of the caller's string. A board document is a start, then parts, then an end:
// SplitBoards cuts the boards into ranges of entries, AppendBoardsPart writes one range with a
// writer or buffer of its own, and the parts joined in order give the same bytes as writing each
// board whole. AppendBoards takes that path with one part per board and lets the caller's spill
// take the text after each. File names are found by the pool indices in a board's holders, so
// fileNames must be in the pool's order.
const char Crlf[] = "\r\n";

// The order must match the cells AppendCsvPart puts in a row: its lead text fills the first three
// columns, the loop over the entries the other seven.
const char* const BoardsCsvColumnTable[] = {
    "Track", "Direction", "Track Replays", "Place", "Name", "Car", "Time", "Ticks", "Replays", "Files",
};

// 4583 as "4,583".
void AppendGroupedNumber(std::string& out, unsigned long long value)
{
    // The largest 64-bit value has 20 digits, so 24 bytes are enough. to_chars writes no NUL; the
    // length comes from the end pointer it returns.
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    int length = static_cast<int>(end.ptr - digits);
    for (int i = 0; i < length; i++) {
        // A comma goes where the digits still to come are a multiple of three: in 4583 (length 4)
        // that is at i = 1, with 3 left. The test i > 0 keeps 583 from becoming ",583".
        if (i > 0 && (length - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
}

// A track's name: the table's (the program's own Windows-1252 text), or the
// identifier as the replay stores it.
void AppendTrackName(std::string& out, const RecordBoard& board, const CodePage& page)
{
    if (board.trackKnown)
        AppendCp1252Text(out, board.track);
    else
        ReplayTextAsUtf8(out, board.track, page);
}

// Whether every byte of text is ASCII (so that it is UTF-8 as it is).
bool IsAscii(const std::string& text)
{
    // The bytes are read as unsigned char: where plain char is signed, those from 0x80 up would be
    // negative and pass the test below.
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

void AppendUtf8Field(std::string& out, const std::string& utf8)
{
    AppendCsvField(out, utf8.data(), utf8.size());
}

}  // namespace

void AppendDecimal(std::string& out, long long value)
{
    // A minus sign and 19 digits are the longest a 64-bit long long needs, so the conversion has
    // room.
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr);
}

// With no spill set this does nothing, and the document keeps growing in text until the caller has
// it whole.
void SpillText(const BoardsSpill& spill, std::string& text)
{
    if (spill)
        spill(text);
}

// The flush comes first because the writer keeps its latest output in its own buffer: spilled
// before it, out would lack the end of what was written. out must be the text the document was
// begun on.
void JsonSpill(JsonWriter& json, const BoardsSpill& spill, std::string& out)
{
    JsonFlushDocument(json);
    SpillText(spill, out);
}

// Expects exactly the board's array and the object around it to be open above the outermost value,
// and closes them from the inside out.
void JsonEndBoard(JsonWriter& json, const BoardsSpill& spill, std::string& out)
{
    JsonEndArray(json);
    JsonEndObject(json);
    JsonSpill(json, spill, out);
}

// Writes into the object that is open. A board without a direction still gets the member, as null,
// so that each board has the same keys. track must be UTF-8 already.
void JsonTrackMembers(JsonWriter& json, const std::string& track, const char* direction)
{
    JsonUtf8String(json, "track", track.data(), track.size());
    if (direction)
        JsonUtf8String(json, "direction", direction, strlen(direction));
    else
        JsonNull(json, "direction");
}

void JsonRecordTime(JsonWriter& json, int32_t ticks)
{
    char time[TimeTextSize];
    FormatRecordTime(ticks, time, sizeof time);
    JsonUtf8String(json, "time", time, strlen(time));
    JsonNumber(json, "ticks", ticks);
}

// The newline goes straight into out, past the writer, so it must wait until JsonEndDocument has
// handed over the last of the buffer; put earlier, it would land before the closing bracket.
void JsonEndLinedDocument(JsonWriter& json, std::string& out)
{
    JsonEndDocument(json);
    out += '\n';
}

// The one decoding of a replay's texts for every writer of this file.
void ReplayTextAsUtf8(std::string& out, const char* replayText, const CodePage& page)
{
    AppendDecodedUtf8(out, replayText, page);
}

// The alias is looked up by the stored bytes, before any decoding, and is added as it is, being
// UTF-8 already. Null aliases mean that the stored name is shown.
void AppendShownName(std::string& out, const char* stored, const CodePage& page, const Aliases* aliases)
{
    if (const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr)
        out += *alias;
    else
        ReplayTextAsUtf8(out, stored, page);
}

// Gives the title without colon or line end, which the caller adds. An unknown track "abc" with no
// direction becomes "abc (unknown track), no direction".
void AppendBoardTitle(std::string& out, const RecordBoard& board, const CodePage& page)
{
    AppendTrackName(out, board, page);
    if (!board.trackKnown)
        out += " (unknown track)";
    out += ", ";
    out += board.direction ? board.direction : "no direction";
}

namespace {

// One board's entries first .. end - 1 as the text's lines, after its
// title when they are its first.
void AppendTextPart(std::string& out, const std::vector<RecordBoard>& boards, const BoardsPart& part,
                    const std::vector<std::string>& fileNames, const CodePage& page, const Aliases* aliases)
{
    const RecordBoard& board = boards[part.board];
    // Only the part that starts at a board's first entry writes the title, and the blank line
    // before it unless it is the first board. A later part goes straight on with entry lines, so
    // the joined parts show no seam.
    if (part.first == 0) {
        if (part.board > 0)
            out += '\n';
        AppendBoardTitle(out, board, page);
        out += ": ";
        AppendDecimal(out, board.replays);
        out += board.replays == 1 ? " replay\n" : " replays\n";
    }
    // The lines go through a buffer: a piece each, no text made first.
    TextBuffer line;
    // The title above was added to out directly and must be complete before the buffer starts;
    // from here to FlushText the lines go through the buffer alone, which keeps them in order.
    BeginText(line, out);
    for (size_t k = part.first; k < part.end; k++) {
        const BoardEntry& entry = board.entries[k];
        const RecordText& e = *entry.text;
        char time[32];
        FormatRecordTime(entry.ticks, time, sizeof time);
        // Places are padded to three characters: k = 8 gives "  9", k = 9 gives " 10", k = 99
        // gives "100". From 1000 on the line simply grows wider.
        if (k + 1 < 10)
            PutBytes(line, "  ", 2);
        else if (k + 1 < 100)
            PutChar(line, ' ');
        PutNumber(line, static_cast<long long>(k + 1));
        PutBytes(line, ". ", 2);
        PutText(line, time);
        PutBytes(line, "  ", 2);
        // The name shown (as AppendShownName has it) and the car, decoded
        // as ReplayTextAsUtf8 decodes them.
        if (const std::string* alias = aliases ? AliasOf(*aliases, e.name) : nullptr)
            PutBytes(line, alias->data(), alias->size());
        else
            PutDecodedText(line, e.name, page);
        PutBytes(line, ", ", 2);
        PutDecodedText(line, e.car, page);
        PutBytes(line, "  (", 3);
        // The count is written only when it says something: one holder gives "(a)", two give "(2
        // replays: a, b)".
        if (entry.holderCount > 1) {
            PutNumber(line, entry.holderCount);
            PutBytes(line, " replays: ", 10);
        }
        for (uint32_t h = 0; h < entry.holderCount; h++) {
            if (h > 0)
                PutBytes(line, ", ", 2);
            const std::string& name = fileNames[board.holders[entry.firstHolder + h]];
            PutBytes(line, name.data(), name.size());
        }
        PutBytes(line, ")\n", 2);
    }
    // Without this the last lines would stay in the buffer and never reach out.
    FlushText(line);
}

// The same as JSON: the board's object opened before its first entry (the
// outermost array's element), closed after its last.
void AppendJsonPart(std::string& out, const std::vector<RecordBoard>& boards, const BoardsPart& part,
                    const std::vector<std::string>& fileNames, const CodePage& page, const Aliases* aliases)
{
    const RecordBoard& board = boards[part.board];
    JsonWriter json;
    std::string text;
    if (part.first == 0) {
        // Resumes inside the outermost array, one level open. Whether an element stands before
        // this one follows from the board's index alone, since every board before it has written
        // its object, even one without entries.
        const bool boardsBefore[] = {part.board > 0};
        JsonResumeDocument(json, out, JsonValue::Array, 1, boardsBefore);
        JsonBeginObject(json, nullptr);
        AppendTrackName(text, board, page);
        JsonTrackMembers(json, text, board.direction);
        JsonNumber(json, "replays", board.replays);
        JsonBeginArray(json, "records");
    } else {
        // In the board's array of entries, after others.
        const bool membersBefore[] = {true, true, true};
        // Three levels are open here: the outermost array, the board's object and its "records"
        // array. Each has a member already, the last one because entries before part.first were
        // written by earlier parts.
        JsonResumeDocument(json, out, JsonValue::Array, 3, membersBefore);
    }
    for (size_t k = part.first; k < part.end; k++) {
        const BoardEntry& entry = board.entries[k];
        const RecordText& e = *entry.text;
        JsonBeginObject(json, nullptr);
        // The place counts from the start of the board, not of the part, so numbering runs on
        // across parts.
        JsonNumber(json, "place", static_cast<long long>(k + 1));
        // A name without an alias and the car: the replay's text of page,
        // written as ReplayTextAsUtf8 decodes it (most stand as they are).
        const std::string* alias = aliases ? AliasOf(*aliases, e.name) : nullptr;
        // With an alias, the stored name is kept beside it as "stored_name", but only if it reads
        // differently once decoded; both sides are compared in UTF-8.
        if (alias) {
            JsonUtf8String(json, "name", alias->data(), alias->size());
            std::string stored;
            ReplayTextAsUtf8(stored, e.name, page);
            if (stored != *alias)
                JsonUtf8String(json, "stored_name", stored.data(), stored.size());
        } else {
            JsonText(json, "name", e.name, page);
        }
        JsonText(json, "car", e.car, page);
        JsonRecordTime(json, entry.ticks);
        JsonBeginArray(json, "replays");
        for (uint32_t h = 0; h < entry.holderCount; h++) {
            const std::string& name = fileNames[board.holders[entry.firstHolder + h]];
            JsonUtf8String(json, nullptr, name.data(), name.size());
        }
        JsonEndArray(json);
        JsonEndObject(json);
    }
    // Only the part that reaches the last entry closes the board; others leave its levels open for
    // the next part to resume. A board with no entries has one part, 0 to 0, which both opens and
    // closes it.
    if (part.end == board.entries.size()) {
        JsonEndArray(json);
        JsonEndObject(json);
    }
    // Flushed, not ended: JsonEndDocument would close the outermost array, which is left to
    // AppendBoardsEnd.
    JsonFlushDocument(json);
}

// The same as CSV rows, a row per entry.
void AppendCsvPart(std::string& out, const std::vector<RecordBoard>& boards, const BoardsPart& part,
                   const std::vector<std::string>& fileNames, const CodePage& page, const Aliases* aliases)
{
    const RecordBoard& board = boards[part.board];
    // The board's fields, the same on each of its rows, made once.
    std::string text;
    AppendTrackName(text, board, page);
    std::string lead;
    AppendUtf8Field(lead, text);
    lead += ',';
    // The direction texts hold no comma, quote or line break, so they need no quoting. No
    // direction leaves the cell empty.
    if (board.direction)
        lead += board.direction;
    lead += ',';
    AppendDecimal(lead, board.replays);
    lead += ',';
    // The rows go through a buffer; a cell that needs no other text made
    // first (a name without an alias, a car, a file name in ASCII) is put
    // straight from its bytes, decoded and quoted on the way.
    TextBuffer row;
    BeginText(row, out);
    for (size_t k = part.first; k < part.end; k++) {
        const BoardEntry& entry = board.entries[k];
        const RecordText& e = *entry.text;
        PutBytes(row, lead.data(), lead.size());
        PutNumber(row, static_cast<long long>(k + 1));
        PutChar(row, ',');
        // The names and cars go to spreadsheets: guarded as --csv guards
        // its text cells (what starts a formula is ASCII in every code
        // page, so the stored bytes tell).
        if (const std::string* alias = aliases ? AliasOf(*aliases, e.name) : nullptr) {
            // An alias is UTF-8 already, so no code page is passed; the stored name below is
            // decoded from page.
            PutCsvField(row, alias->data(), alias->size(), nullptr, IsFormulaStart(alias->data(), alias->size()));
        } else {
            const size_t size = strlen(e.name);
            PutCsvField(row, e.name, size, &page, IsFormulaStart(e.name, size));
        }
        PutChar(row, ',');
        const size_t carSize = strlen(e.car);
        PutCsvField(row, e.car, carSize, &page, IsFormulaStart(e.car, carSize));
        PutChar(row, ',');
        char time[32];
        FormatRecordTime(entry.ticks, time, sizeof time);
        PutText(row, time);
        PutChar(row, ',');
        PutNumber(row, entry.ticks);
        PutChar(row, ',');
        PutNumber(row, entry.holderCount);
        PutChar(row, ',');
        // Reading the first holder without a check relies on each entry having at least one, which
        // MergeBoard ensures by adding a holder along with every new entry.
        const std::string& first = fileNames[board.holders[entry.firstHolder]];
        if (entry.holderCount == 1 && IsAscii(first)) {
            PutCsvField(row, first.data(), first.size(), nullptr, IsFormulaStart(first.data(), first.size()));
        } else {
            // text still holds the track's name or an earlier row's files; the track's name was
            // copied into lead, so it can be reused.
            text.clear();
            for (uint32_t h = 0; h < entry.holderCount; h++) {
                if (h > 0)
                    text += '\n';
                const std::string& name = fileNames[board.holders[entry.firstHolder + h]];
                // Several holders share one cell, a name per line, so an entry stays one row.
                // Ill-formed UTF-8 in a name is replaced here, which the ASCII branch above has no
                // need of.
                AppendUtf8Replacing(text, name.data(), name.size());
            }
            PutCsvField(row, text.data(), text.size(), nullptr, IsFormulaStart(text.data(), text.size()));
        }
        PutBytes(row, Crlf, 2);
    }
    FlushText(row);
}

// A whole form: its start, each board as one part (spilled after each),
// its end.
void AppendBoards(std::string& out, BoardsForm form, const std::vector<RecordBoard>& boards,
                  const std::vector<std::string>& fileNames, const BoardsSpill& spill, const CodePage& page,
                  const Aliases* aliases)
{
    // The start is spilled together with the first board, and the end is not spilled at all: after
    // the last spill the caller still has to take what is left in out.
    AppendBoardsStart(out, form);
    for (size_t b = 0; b < boards.size(); b++) {
        BoardsPart whole{static_cast<uint32_t>(b), 0, static_cast<uint32_t>(boards[b].entries.size())};
        AppendBoardsPart(out, form, boards, whole, fileNames, page, aliases);
        SpillText(spill, out);
    }
    AppendBoardsEnd(out, form, !boards.empty());
}

}  // namespace

// Cuts each board into ranges of entries of roughly equal work; an entry weighs 1 plus its
// holders. A part never spans two boards and may exceed partSize by its last entry. With partSize
// 5 and holder counts 1, 3, 1 the weights are 2, 4, 2: the size reaches 6 after the second entry,
// so the parts are entries 0 to 1 and entry 2.
std::vector<BoardsPart> SplitBoards(const std::vector<RecordBoard>& boards, size_t partSize)
{
    std::vector<BoardsPart> parts;
    for (size_t b = 0; b < boards.size(); b++) {
        const std::vector<BoardEntry>& entries = boards[b].entries;
        BoardsPart part{static_cast<uint32_t>(b), 0, 0};
        size_t size = 0;
        for (uint32_t k = 0; k < entries.size(); k++) {
            // k > part.first keeps a part from being empty: with partSize 0 each entry becomes a
            // part of its own.
            if (k > part.first && size >= partSize) {
                part.end = k;
                parts.push_back(part);
                part.first = k;
                size = 0;
            }
            size += 1 + entries[k].holderCount;
        }
        // Done for every board, even one without entries: its part 0 to 0 is what makes its title
        // or its JSON object appear.
        part.end = static_cast<uint32_t>(entries.size());
        parts.push_back(part);
    }
    return parts;
}

// Opens the JSON array or writes the CSV title row; the text form has no start. The JSON writer
// ends here with the array open, and each part takes it up again through JsonResumeDocument.
void AppendBoardsStart(std::string& out, BoardsForm form)
{
    if (form == BoardsForm::Json) {
        JsonWriter json;
        JsonBeginDocument(json, out, JsonValue::Array);
        JsonFlushDocument(json);
    } else if (form == BoardsForm::Csv) {
        AppendCsvTitles(out, BoardsCsvColumnTable, sizeof BoardsCsvColumnTable / sizeof BoardsCsvColumnTable[0]);
    }
}

// The parts must end up in SplitBoards' order between the start and the end. They need not be
// written in that order: each can go into a text of its own, joined afterwards.
void AppendBoardsPart(std::string& out, BoardsForm form, const std::vector<RecordBoard>& boards,
                      const BoardsPart& part, const std::vector<std::string>& fileNames, const CodePage& page,
                      const Aliases* aliases)
{
    if (form == BoardsForm::Json)
        AppendJsonPart(out, boards, part, fileNames, page, aliases);
    else if (form == BoardsForm::Csv)
        AppendCsvPart(out, boards, part, fileNames, page, aliases);
    else
        AppendTextPart(out, boards, part, fileNames, page, aliases);
}

// anyBoard must tell whether any board was written: it decides if the closing bracket follows
// members or makes an empty array. Text and CSV need no end.
void AppendBoardsEnd(std::string& out, BoardsForm form, bool anyBoard)
{
    if (form != BoardsForm::Json)
        return;
    JsonWriter json;
    const bool boardsBefore[] = {anyBoard};
    JsonResumeDocument(json, out, JsonValue::Array, 1, boardsBefore);
    JsonEndLinedDocument(json, out);
}

// No boards give no text at all.
void AppendBoardsText(std::string& out, const std::vector<RecordBoard>& boards,
                      const std::vector<std::string>& fileNames, const BoardsSpill& spill, const CodePage& page,
                      const Aliases* aliases)
{
    AppendBoards(out, BoardsForm::Text, boards, fileNames, spill, page, aliases);
}

// No boards give an empty array and a newline.
void AppendBoardsJson(std::string& out, const std::vector<RecordBoard>& boards,
                      const std::vector<std::string>& fileNames, const BoardsSpill& spill, const CodePage& page,
                      const Aliases* aliases)
{
    AppendBoards(out, BoardsForm::Json, boards, fileNames, spill, page, aliases);
}

// No boards leave just the title row.
void AppendBoardsCsv(std::string& out, const std::vector<RecordBoard>& boards,
                     const std::vector<std::string>& fileNames, const BoardsSpill& spill, const CodePage& page,
                     const Aliases* aliases)
{
    AppendBoards(out, BoardsForm::Csv, boards, fileNames, spill, page, aliases);
}

// Groups hold indices into both fileNames and sizes and must not be empty, as the first file's
// size stands for the whole group. Two files of 4583 bytes are headed "2 copies, 4,583 bytes
// each:".
void AppendCopiesText(std::string& out, const std::vector<std::vector<uint32_t>>& groups,
                      const std::vector<std::string>& fileNames, const std::vector<uint64_t>& sizes)
{
    for (size_t g = 0; g < groups.size(); g++) {
        if (g > 0)
            out += '\n';
        AppendDecimal(out, static_cast<long long>(groups[g].size()));
        out += " copies, ";
        AppendGroupedNumber(out, sizes[groups[g][0]]);
        out += sizes[groups[g][0]] == 1 ? " byte each:\n" : " bytes each:\n";
        for (uint32_t file : groups[g]) {
            out += fileNames[file];
            out += '\n';
        }
    }
}

// An object per group, with the first file's size and all the file names; as above, a group needs
// at least one file. No groups give an empty array.
void AppendCopiesJson(std::string& out, const std::vector<std::vector<uint32_t>>& groups,
                      const std::vector<std::string>& fileNames, const std::vector<uint64_t>& sizes)
{
    JsonWriter json;
    JsonBeginDocument(json, out, JsonValue::Array);
    for (const std::vector<uint32_t>& group : groups) {
        JsonBeginObject(json, nullptr);
        JsonNumber(json, "size", static_cast<long long>(sizes[group[0]]));
        JsonBeginArray(json, "files");
        for (uint32_t file : group)
            JsonUtf8String(json, nullptr, fileNames[file].data(), fileNames[file].size());
        JsonEndArray(json);
        JsonEndObject(json);
    }
    // Ended before the newline is added, since the writer's buffer may still hold the end of the
    // array.
    JsonEndDocument(json);
    out += '\n';
}
