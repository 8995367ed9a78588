#include "path_parts.h"

#ifdef _WIN32
#include <windows.h>

bool IsFolder(const PathChar* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const PathChar* LastPathPart(const PathString& path)
{
    size_t cut = path.find_last_of(L"\\/");
    return path.c_str() + (cut == PathString::npos ? 0 : cut + 1);
}

#else
#include <sys/stat.h>

bool IsFolder(const PathChar* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

const PathChar* LastPathPart(const PathString& path)
{
    size_t cut = path.rfind('/');
    return path.c_str() + (cut == PathString::npos ? 0 : cut + 1);
}

#endif
