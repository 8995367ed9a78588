// Command-line arguments and the paths the platform opens.
#ifndef TARVIK_NATIVE_PATH_H
#define TARVIK_NATIVE_PATH_H

#include <string>

#include "path_char.h"
#include "path_parts.h"

// An argument (UTF-8) as the path the platform opens. Linux: the bytes as
// given. Windows: turned into UTF-16.
PathString NativePath(const char* arg);

// A path as printed: Linux the bytes as they are, Windows UTF-8.
std::string PrintedPath(const PathString& path);
// The same of a path no longer needed: on Linux the path itself, moved.
std::string PrintedPath(PathString&& path);

#endif
