#include "native_path.h"

#include <utility>

#ifdef _WIN32
#include "wide_text.h"

PathString NativePath(const char* arg)
{
    return Utf8ToWide(arg);
}

std::string PrintedPath(const PathString& path)
{
    return WideToUtf8(path);
}

std::string PrintedPath(PathString&& path)
{
    return WideToUtf8(path);
}

#else

PathString NativePath(const char* arg)
{
    return PathString(arg);
}

std::string PrintedPath(const PathString& path)
{
    return path;
}

std::string PrintedPath(PathString&& path)
{
    return std::move(path);
}

#endif
