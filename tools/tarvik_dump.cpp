// tarvik-dump: prints what the main window shows for each replay named.
#include <stdio.h>

#include "dump_main.h"

#ifdef _WIN32
#include <string>
#include <vector>

#include "native_path.h"

// File names in any script: the wide command line, handed on as UTF-8.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; i++)
        args.push_back(PrintedPath(argv[i]));
    std::vector<char*> narrow;
    for (std::string& a : args)
        narrow.push_back(&a[0]);
    narrow.push_back(nullptr);
    return RunDump(argc, narrow.data(), stdout, stderr);
}

#else

int main(int argc, char** argv)
{
    return RunDump(argc, argv, stdout, stderr);
}

#endif
