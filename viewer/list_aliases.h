// The aliases file of the list's folder (tarvik-aliases.txt, see
// report/aliases.h): read when the list starts on a folder and again each
// time the list's watch sees it come, go or change; never written. The
// board and its Copy show the names it gives.
#ifndef TARVIK_LIST_ALIASES_H
#define TARVIK_LIST_ALIASES_H

#include <string>

#include "aliases.h"
#include "path_char.h"

// A folder's aliases file as the list keeps it (in its state): its bytes
// as last read, and their reading in the code page of replay texts.
struct FolderAliases {
    bool there = false;
    int error = 0;  // the file is there and could not be read (an errno)
    std::string bytes;
    int page = 0;  // the code page that aliases was read in; 0 not yet
    Aliases aliases;
};

// Reads folder's aliases file again (none there: no aliases).
void ReadFolderAliases(FolderAliases& names, const PathString& folder);

// The aliases in the code page of replay texts now (read again from the
// file's bytes when that has changed since), or null when the folder has
// no aliases file (or names is null: no list).
const Aliases* CurrentAliases(FolderAliases* names);

// For the board's status line: the file's first line that cannot be read
// ("tarvik-aliases.txt line 7: no '='", and how many more), or why the file
// cannot be read; "" when all is well.
std::wstring AliasesProblem(FolderAliases* names);

// A record's name as the board shows it: its alias, or the name as the
// replay stores it.
std::wstring ShownRecordName(FolderAliases* names, const char* stored);

// The same in the bytes of the replay texts' code page, for the ANSI
// clipboard ("?" for a character of an alias the code page lacks).
std::string ShownRecordNameBytes(FolderAliases* names, const char* stored);

// The name as the replay stores it when the aliases show it otherwise, else
// "".
std::wstring StoredNameWhenAliased(FolderAliases* names, const char* stored);

#endif
