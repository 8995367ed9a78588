// Boards of best times and groups of copies as text, JSON and CSV: what
// tarvik-dump --records and --copies print.
//
// fileNames[i] names the pool's replay i (or file i of the copies), as
// given, meant as UTF-8 (JSON and CSV replace bytes that are not by
// U+FFFD). The replays' own texts (names, cars, a track not in the table)
// are decoded by one function, ReplayTextAsUtf8.
#ifndef TARVIK_RECORDS_FORMAT_H
#define TARVIK_RECORDS_FORMAT_H

#include <stdint.h>

#include <functional>
#include <string>

#include "replay_text.h"
#include <vector>

#include "aliases.h"
#include "records_board.h"

// Appends the UTF-8 form of a replay's text (its bytes, NUL-terminated).
void ReplayTextAsUtf8(std::string& out, const char* replayText, const CodePage& page);

// Appends a record's name as shown: the name aliases gives it (null: none),
// else its bytes decoded as ReplayTextAsUtf8 decodes them.
void AppendShownName(std::string& out, const char* stored, const CodePage& page, const Aliases* aliases);

// Appends "Schwarzwald, Forward": the board's track (a track the table
// does not know with "(unknown track)" after its name) and direction ("no
// direction" for none), as every form names a board.
void AppendBoardTitle(std::string& out, const RecordBoard& board, const CodePage& page);

// Called by the board writers after each board with the text so far; it
// may write out and empty it (null: the whole text stays in out).
typedef std::function<void(std::string& text)> BoardsSpill;

// value in decimal digits onto the end of out.
void AppendDecimal(std::string& out, long long value);

// Hands text to spill, when there is one (the writers' way of letting a
// caller take what they have written so far).
void SpillText(const BoardsSpill& spill, std::string& text);

struct JsonWriter;

// After one board (or timeline) of a JSON document: the text so far, out,
// flushed and handed to spill.
void JsonSpill(JsonWriter& json, const BoardsSpill& spill, std::string& out);

// The end of one board's (or timeline's) object in a JSON document: the
// array of its entries and the object closed, then JsonSpill.
void JsonEndBoard(JsonWriter& json, const BoardsSpill& spill, std::string& out);

// A board's place as members: "track" (text, UTF-8), "direction" (null
// for none).
void JsonTrackMembers(JsonWriter& json, const std::string& track, const char* direction);

// A record's time as members: "time" as the game shows it, "ticks".
void JsonRecordTime(JsonWriter& json, int32_t ticks);

// The document's end, and a line break after it.
void JsonEndLinedDocument(JsonWriter& json, std::string& out);

// A block per board, the boards apart by an empty line:
//   Schwarzwald, Forward: 12 replays
//     1. 01:35:62  M.Keller, Lancia Stratos  (a.rpl)
//     2. 01:36:87  Anna L., Audi Quattro  (2 replays: b.rpl, c.rpl)
// A board of a track the table does not know says "(unknown track)" after
// its name; one of the replays that state no direction "no direction".
void AppendBoardsText(std::string& out, const std::vector<RecordBoard>& boards,
                      const std::vector<std::string>& fileNames, const BoardsSpill& spill = nullptr,
                      const CodePage& page = ProgramCodePage(), const Aliases* aliases = nullptr);

// One array: [{"track", "direction" (null for none), "replays", "records":
// [{"place", "name", "car", "time", "ticks", "replays": [files]}]}]; an
// entry whose name aliases changes has "stored_name" after "name".
void AppendBoardsJson(std::string& out, const std::vector<RecordBoard>& boards,
                      const std::vector<std::string>& fileNames, const BoardsSpill& spill = nullptr,
                      const CodePage& page = ProgramCodePage(), const Aliases* aliases = nullptr);

// RFC 4180 as --csv writes it: a header row, then a row per entry: Track,
// Direction (empty for none), Track Replays (the board's), Place, Name,
// Car, Time, Ticks, Replays (how many hold it), Files (their names, one per
// line of the field).
void AppendBoardsCsv(std::string& out, const std::vector<RecordBoard>& boards,
                     const std::vector<std::string>& fileNames, const BoardsSpill& spill = nullptr,
                     const CodePage& page = ProgramCodePage(), const Aliases* aliases = nullptr);

// Names are shown as aliases gives them (null: as stored).

// The same three forms in parts that can be written apart (on several
// threads at once) and joined in order: the start, every part of
// SplitBoards in turn and the end are the text AppendBoardsText,
// AppendBoardsJson or AppendBoardsCsv writes of the boards.
enum class BoardsForm { Text, Json, Csv };

// A run of one board's entries, first .. end - 1; the first of a board
// (first 0) also writes what comes before its entries, the last (end its
// entries' count) what comes after them.
struct BoardsPart {
    uint32_t board;  // index of boards
    uint32_t first;
    uint32_t end;
};

// Every board in parts of about partSize entries and holders (at least
// one entry a part; a board of no entries is one part).
std::vector<BoardsPart> SplitBoards(const std::vector<RecordBoard>& boards, size_t partSize);

void AppendBoardsStart(std::string& out, BoardsForm form);
void AppendBoardsPart(std::string& out, BoardsForm form, const std::vector<RecordBoard>& boards,
                      const BoardsPart& part, const std::vector<std::string>& fileNames,
                      const CodePage& page = ProgramCodePage(), const Aliases* aliases = nullptr);
// anyBoard: whether there were boards (parts) at all.
void AppendBoardsEnd(std::string& out, BoardsForm form, bool anyBoard);

// The groups of copies (CopyGroups' lists of file indices); sizes[i] is
// file i's size. Text: a block per group, "3 copies, 4,583 bytes each:"
// then each file on a line of its own, the blocks apart by an empty line.
// JSON: [{"size": ..., "files": [...]}].
void AppendCopiesText(std::string& out, const std::vector<std::vector<uint32_t>>& groups,
                      const std::vector<std::string>& fileNames, const std::vector<uint64_t>& sizes);
void AppendCopiesJson(std::string& out, const std::vector<std::vector<uint32_t>>& groups,
                      const std::vector<std::string>& fileNames, const std::vector<uint64_t>& sizes);

#endif
