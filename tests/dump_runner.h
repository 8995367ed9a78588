// tarvik-dump run in-process, as its main() runs it, for the tests.
#ifndef TARVIK_DUMP_RUNNER_H
#define TARVIK_DUMP_RUNNER_H

#include <gtest/gtest.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "dump_main.h"

struct DumpResult {
    int status;
    std::string out;
    std::string err;         // its error stream
    std::string stderrText;  // the process's standard error (the gear line)
};

// Reads a temporary stream back from its start, then closes it.
inline std::string ReadAllAndClose(FILE* file)
{
    std::string text;
    rewind(file);
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

// Runs RunDump on args (the program name is put first); its two streams are
// temporary files read back afterwards. around, when given, is called with
// true just before RunDump and with false just after it.
inline DumpResult RunDumpInProcess(std::vector<std::string> args,
                                   const std::function<void(bool)>& around = nullptr)
{
    args.insert(args.begin(), "tarvik-dump");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    DumpResult r;
    testing::internal::CaptureStderr();
    if (around)
        around(true);
    r.status = RunDump(static_cast<int>(args.size()), argv.data(), out, err);
    if (around)
        around(false);
    r.stderrText = testing::internal::GetCapturedStderr();
    r.out = ReadAllAndClose(out);
    r.err = ReadAllAndClose(err);
    return r;
}

#endif
