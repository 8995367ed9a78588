// tarvik-dump [--json] FILE...
#ifndef TARVIK_DUMP_MAIN_H
#define TARVIK_DUMP_MAIN_H

#include <stdio.h>

// Runs tarvik-dump with its command line, writing to out and err. Returns
// the exit status: 0 when every file was read, 1 when any could not be
// opened (the others are still printed), 2 on bad usage.
int RunDump(int argc, char** argv, FILE* out, FILE* err);

#endif
