// tarvik-dump's options: what the command line asks for.
#ifndef TARVIK_DUMP_OPTIONS_H
#define TARVIK_DUMP_OPTIONS_H

#include <stdio.h>

enum class DumpForm { Text, Json, Csv };

struct DumpOptions {
    DumpForm form = DumpForm::Text;
    bool diff = false;       // --diff A B
    bool fields = false;     // --fields: every byte range of each file
    bool recursive = false;  // -r: folders with their sub-folders
    int first = 0;           // argv index of the first file
};

// The exit statuses.
constexpr int DumpAllRead = 0;      // every file read (--diff: the same)
constexpr int DumpSomeUnread = 1;   // a file or folder could not be read (--diff: they differ)
constexpr int DumpTrouble = 2;      // bad usage (--diff: a file that cannot be read)

// Reads the options before the files. Returns -1 to go on with options
// filled in, else the exit status to end with (--help and --version print
// to out and give 0; bad usage prints the reason and the usage to err and
// gives DumpTrouble).
int ParseDumpOptions(int argc, char** argv, DumpOptions& options, FILE* out, FILE* err);

#endif
