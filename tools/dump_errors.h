// tarvik-dump's lines on standard error for what it cannot read: the same
// in every mode.
#ifndef TARVIK_DUMP_ERRORS_H
#define TARVIK_DUMP_ERRORS_H

#include <stdio.h>

#include "path_char.h"
#include "replay_scan.h"
#include "replay_summary.h"

// "tarvik-dump: cannot open 'PATH': REASON".
void PrintCannotOpen(FILE* err, const char* path, const LoadResult& result);

// A line for each folder that the scan of folder (named arg on the command
// line) could not list; true when there was one.
bool PrintUnreadFolders(FILE* err, const ScanResult& result, const PathString& folder, const char* arg);

#endif
