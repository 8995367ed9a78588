// The start-up path: the one path the command line may carry, quoted or bare.
#include <stdlib.h>
#include <string.h>

#include "viewer.h"

char* StartupPathFromCommandLine(const char* commandLine)
{
    const char* start = strchr(commandLine, '"');
    char* path = strdup(start ? start + 1 : commandLine);
    if (!path)
        return nullptr;
    char* end = strrchr(path, '"');
    if (end)
        *end = '\0';
    return path;
}
