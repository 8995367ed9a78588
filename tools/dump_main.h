// tarvik-dump [--json | --csv] [-r] FILE|FOLDER...; tarvik-dump --diff A B; --records, --copies
#ifndef TARVIK_DUMP_MAIN_H
#define TARVIK_DUMP_MAIN_H

#include <stdio.h>

// Runs tarvik-dump with its command line (arguments in UTF-8), writing to
// out and err. Returns the exit status (see dump_options.h): 0 when every
// file was read, 1 when a file or folder could not be (the others are
// still printed), 2 on bad usage; with --diff 0 same, 1 different, 2
// trouble.
int RunDump(int argc, char** argv, FILE* out, FILE* err);

#endif
