// The start-up path: the one path the command line may carry, quoted or bare.
// One rule for the ANSI and the UTF-16 command line.
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "viewer.h"

namespace {

size_t TextLength(const char* text)
{
    return strlen(text);
}

size_t TextLength(const wchar_t* text)
{
    return wcslen(text);
}

template <typename Char>
Char* StartupPathOf(const Char* commandLine)
{
    const Char* start = commandLine;
    while (*start && *start != '"')
        start++;
    start = *start == '"' ? start + 1 : commandLine;
    size_t length = TextLength(start);
    Char* path = static_cast<Char*>(malloc((length + 1) * sizeof(Char)));
    if (!path)
        return nullptr;
    memcpy(path, start, (length + 1) * sizeof(Char));
    for (size_t k = length; k > 0; k--) {
        if (path[k - 1] == '"') {
            path[k - 1] = 0;
            break;
        }
    }
    return path;
}

}  // namespace

char* StartupPathFromCommandLine(const char* commandLine)
{
    return StartupPathOf(commandLine);
}

wchar_t* StartupPathFromCommandLine(const wchar_t* commandLine)
{
    return StartupPathOf(commandLine);
}

const wchar_t* ArgumentsOfCommandLine(const wchar_t* commandLine)
{
    // The program's name as the C runtime skips it for WinMain: up to the
    // closing quote when it starts with one, else up to the first blank;
    // then the blanks after it.
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        p++;
        while (*p && *p != L'"')
            p++;
        if (*p == L'"')
            p++;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            p++;
    }
    while (*p == L' ' || *p == L'\t')
        p++;
    return p;
}
