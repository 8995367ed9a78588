// A league's aliases: a UTF-8 text file, a line each, "Anna L. = Anna
// Lindqvist": the name as a replay stores it, then the name to show. Blank
// lines and lines that start with '#' say nothing; both names are taken
// with the spaces around them trimmed, letter case kept. A name stands on
// the left of one line only, and the name to show is never looked up
// again (so "A = B" and "B = A" swap two names, they make no loop).
//
// The left names are kept in the bytes of the code page of the replays'
// texts, so that a replay's name is found by its bytes as stored; a left
// name with a character that code page lacks matches no replay. A line
// that cannot be read is a problem of the result, with its number; the
// other lines still apply.
#ifndef TARVIK_ALIASES_H
#define TARVIK_ALIASES_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "replay_layout.h"
#include "replay_text.h"

// The name of the aliases file that the viewer reads in a list's folder.
constexpr char AliasesFileName[] = "tarvik-aliases.txt";

// The longest name to show, in bytes of UTF-8.
constexpr size_t AliasShownMax = 255;

// What is wrong with a line (AliasProblemText words it).
enum class AliasFault {
    NoEquals,
    NoStoredName,
    NoShownName,
    TextNotUtf8,
    ControlCharacter,
    StoredTooLong,
    ShownTooLong,
    NotInCodePage,
    GivenTwice,
};

struct AliasProblem {
    size_t line;  // from 1
    AliasFault fault;
    size_t firstLine;  // for a name given twice: the line it was first on
};

// A left name as the lookup keeps it: zero past its end, as a board's
// texts are, so that it is hashed and compared a word at a time.
struct AliasSlot {
    char stored[Layout::RecordTextWidth + 1];
    uint32_t line;  // index + 1 into Aliases::stored and shown; 0 an empty slot
};

struct Aliases {
    // Each alias read, in the order of the lines: the stored name (trimmed,
    // in the code page's bytes) and the name to show (UTF-8).
    std::vector<std::string> stored;
    std::vector<std::string> shown;
    std::vector<AliasProblem> problems;  // in the order of the lines
    // The stored names in an open hash table, at most half full, for
    // AliasOf (every name of a board is looked up).
    std::vector<AliasSlot> slots;
};

// Reads the text of an aliases file (size bytes, a UTF-8 byte order mark
// at its start skipped, lines ended by LF or CRLF), its left names in
// page's bytes.
Aliases ParseAliases(const char* text, size_t size, const CodePage& page);

// The name to show for a name as a replay stores it (NUL-terminated, the
// replay's bytes; trimmed as the file's names are), or null when the file
// gives none.
const std::string* AliasOf(const Aliases& aliases, const char* stored);

// "tarvik-aliases.txt line 7: no '='", with fileName as the file is named.
std::string AliasProblemText(const char* fileName, const AliasProblem& problem);

#endif
