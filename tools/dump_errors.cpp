#include "dump_errors.h"

#include <string.h>

#include <string>

#include "native_path.h"

void PrintCannotOpen(FILE* err, const char* path, const LoadResult& result)
{
    fprintf(err, "tarvik-dump: cannot open '%s': %s\n", path, LoadResultText(result));
}

bool PrintUnreadFolders(FILE* err, const ScanResult& result, const PathString& folder, const char* arg)
{
    // The folder named is printed as it was given, those below it as found.
    for (const ScanProblem& problem : result.problems) {
        std::string path = problem.path == folder ? arg : PrintedPath(problem.path);
        fprintf(err, "tarvik-dump: cannot read folder '%s': %s\n", path.c_str(), strerror(problem.error));
    }
    return !result.problems.empty();
}
