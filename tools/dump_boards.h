// tarvik-dump --records, --copies, --history and --progression: every file
// named read first, then the boards of best times, the groups of copies,
// the timelines of setups or the progressions of records, printed at once.
#ifndef TARVIK_DUMP_BOARDS_H
#define TARVIK_DUMP_BOARDS_H

#include <stdio.h>

#include "dump_options.h"

// Runs --records, --copies, --history or --progression over the
// files and folders from argv[options.first] on. Returns 0 when every file
// was read (copies or none), 1 when a file or folder could not be.
int RunBoards(const DumpOptions& options, int argc, char** argv, FILE* out, FILE* err);

#endif
