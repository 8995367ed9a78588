#include "native_path.h"

#ifdef _WIN32
#include <windows.h>

PathString NativePath(const char* arg)
{
    int size = MultiByteToWideChar(CP_ACP, 0, arg, -1, nullptr, 0);
    if (size <= 0)
        return PathString();
    PathString wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, arg, -1, &wide[0], size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

#else

PathString NativePath(const char* arg)
{
    return PathString(arg);
}

#endif
