// --aliases FILE: the names to show, read once before any replay, for every
// mode that prints names (--records; --history and --progression call it
// alike).
#ifndef TARVIK_DUMP_ALIASES_H
#define TARVIK_DUMP_ALIASES_H

#include <stdio.h>

#include "aliases.h"
#include "dump_options.h"

// The largest aliases file read.
constexpr size_t DumpAliasesLimit = 64u << 20;

// Reads options.aliases (when given) into aliases, its left names in the
// code page of the replays' texts. Returns -1 to go on; when the file
// cannot be read, or a line of it cannot, prints "tarvik-dump: cannot read
// aliases 'FILE': REASON" or "tarvik-dump: FILE line 7: no '='" (the first
// such line) to err and returns DumpTrouble.
int LoadDumpAliases(const DumpOptions& options, Aliases& aliases, FILE* err);

#endif
