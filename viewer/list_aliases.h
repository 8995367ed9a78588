// The aliases file of the list's folder (tarvik-aliases.txt, see
// report/aliases.h): read when the list starts on a folder and again each
// time the list's watch sees it come, go or change; never written. The
// board and its Copy show the names it gives.
#ifndef TARVIK_LIST_ALIASES_H
#define TARVIK_LIST_ALIASES_H

#include <string>

#include "aliases.h"
#include "path_char.h"

// Reads folder's aliases file again (none there: no aliases).
void ReadListAliases(const PathString& folder);

// The aliases in the code page of replay texts now (read again from the
// file's bytes when that has changed since), or null when the folder has
// no aliases file.
const Aliases* ListAliases();

// For the board's status line: the file's first line that cannot be read
// ("tarvik-aliases.txt line 7: no '='", and how many more), or why the file
// cannot be read; "" when all is well.
std::wstring ListAliasesProblem();

// A record's name as the board shows it: its alias, or the name as the
// replay stores it.
std::wstring ShownRecordName(const char* stored);

// The same in the bytes of the replay texts' code page, for the ANSI
// clipboard ("?" for a character of an alias the code page lacks).
std::string ShownRecordNameBytes(const char* stored);

// The name as the replay stores it when the aliases show it otherwise, else
// "".
std::wstring StoredNameWhenAliased(const char* stored);

#endif
