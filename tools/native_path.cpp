#include "native_path.h"

#ifdef _WIN32
#include <windows.h>

PathString NativePath(const char* arg)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, arg, -1, nullptr, 0);
    if (size <= 0)
        return PathString();
    PathString wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, arg, -1, &wide[0], size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

std::string PrintedPath(const PathString& path)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, &text[0], size, nullptr, nullptr);
    text.resize(static_cast<size_t>(size - 1));
    return text;
}

bool IsFolder(const PathString& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

#else
#include <sys/stat.h>

PathString NativePath(const char* arg)
{
    return PathString(arg);
}

std::string PrintedPath(const PathString& path)
{
    return path;
}

bool IsFolder(const PathString& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

#endif
