// A small text file read whole (the aliases file), by a name in the
// platform's spelling.
#ifndef TARVIK_WHOLE_FILE_H
#define TARVIK_WHOLE_FILE_H

#include <stddef.h>

#include <string>

#include "path_char.h"

// Reads the file at path into bytes. Returns 0, or the errno of the
// failure (EISDIR for a folder, EFBIG for a file of more than limit
// bytes); bytes is then empty.
int ReadWholeFile(const PathChar* path, size_t limit, std::string& bytes);

#endif
