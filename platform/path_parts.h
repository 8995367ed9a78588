// What a path names and its parts, the same for tarvik-dump and the viewer.
#ifndef TARVIK_PATH_PARTS_H
#define TARVIK_PATH_PARTS_H

#include "path_char.h"

// True when path names a folder (following links).
bool IsFolder(const PathChar* path);

inline bool IsFolder(const PathString& path)
{
    return IsFolder(path.c_str());
}

// The part of path after its last separator (on Windows a backslash or a
// slash, elsewhere a slash), or the whole path when it has none. Points
// into path.
const PathChar* LastPathPart(const PathString& path);

#endif
