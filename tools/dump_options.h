// tarvik-dump's options: what the command line asks for.
#ifndef TARVIK_DUMP_OPTIONS_H
#define TARVIK_DUMP_OPTIONS_H

#include <stdio.h>

#include "replay_text.h"

enum class DumpForm { Text, Json, Csv, Html };

struct DumpOptions {
    DumpForm form = DumpForm::Text;
    bool diff = false;       // --diff A B [C ...]
    bool fields = false;     // --fields: every byte range of each file
    bool recursive = false;  // -r: folders with their sub-folders
    bool rawCells = false;   // --csv-raw: CSV cells exactly as the text shows them
    bool records = false;    // --records: the boards of best times
    bool copies = false;     // --copies: the groups of copies
    bool history = false;      // --history: each driver's setups by date
    bool progression = false;  // --progression: how each track's fastest record fell
    bool perDriver = false;  // --per-driver: each driver's best on each board
    const char* aliases = nullptr;  // --aliases FILE: the names to show (as given)
    int threads = 0;         // -j N, --jobs N: the threads that read files
                             // (DefaultReadThreads when not given)
    int first = 0;           // argv index of the first file
    // The code page of the replays' texts (--encoding): by default the
    // system's (DefaultReplayCodePage).
    const CodePage* replayTexts = nullptr;
};

// The code page of replay texts when none is named: Windows-1252, or on
// Windows the system's ANSI code page when it is one of CodePageTable's.
const CodePage& DefaultReplayCodePage();

// The exit statuses.
constexpr int DumpAllRead = 0;      // every file read
constexpr int DumpSomeUnread = 1;   // a file or folder could not be read
constexpr int DumpTrouble = 2;      // bad usage (--diff: a file that cannot be read)
// --diff's, as diff and cmp have them (trouble is DumpTrouble).
constexpr int DumpSame = 0;         // the files hold the same values
constexpr int DumpDiffer = 1;       // some field differs

// The reason given when --diff has fewer than two files to compare.
constexpr char DiffTakesTwo[] = "--diff takes two files or more";

// Prints "tarvik-dump: WHAT ARG" (when what is not null; arg may be null)
// and the usage to err; returns DumpTrouble.
int DumpBadUsage(FILE* err, const char* what, const char* arg);

// Reads the options before the files. Returns -1 to go on with options
// filled in, else the exit status to end with (--help and --version print
// to out and give 0; bad usage prints the reason and the usage to err and
// gives DumpTrouble).
int ParseDumpOptions(int argc, char** argv, DumpOptions& options, FILE* out, FILE* err);

#endif
