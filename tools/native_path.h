// A command-line argument as the path the platform opens.
#ifndef TARVIK_NATIVE_PATH_H
#define TARVIK_NATIVE_PATH_H

#include "replay_path.h"

// Linux: the bytes as given. Windows: the argument in the ANSI code page,
// as the C runtime hands it over, turned into UTF-16.
PathString NativePath(const char* arg);

#endif
