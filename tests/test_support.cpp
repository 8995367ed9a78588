/*
 * Turns fixtures and files into summaries for the tests. LoadPath goes through the file loader and
 * fills the shared Summary, while SummaryOfFixture parses bytes in memory and leaves Summary
 * alone.
 */
#include "test_support.h"

#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

ReplaySummary Summary;

void ResetTestSummary()
{
    Summary = ReplaySummary{};
}

PathString TestPath(const std::string& path)
{
#ifdef _WIN32
    // Length -1 makes the count include the terminator: "abc" gives 4, and the resize below drops
    // it to 3.
    int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return PathString();
    PathString wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
#else
    return path;
#endif
}

int LoadPath(const std::string& path)
{
    ReplaySummary loaded;
    if (LoadReplaySummary(TestPath(path).c_str(), loaded).status != LoadStatus::Loaded)
        return -1;
    if (loaded.gearStop.stopped)
        fputs(GearRatioErrorLine, stderr);
    // Assigned only after a successful load, so a failed one keeps the previous Summary. A stopped
    // gear pass still counts as loaded.
    Summary = loaded;
    return 0;
}

ReplaySummary SummaryOfFixture(const ReplayFixture& fixture)
{
    std::vector<unsigned char> built = BuildReplayBytes(fixture);
    ReplayBytes bytes;
    memset(&bytes, 0, sizeof bytes);
    // Bytes beyond the buffer are dropped; a shorter fixture leaves the zeros from memset behind
    // it.
    size_t n = built.size() < sizeof bytes.data ? built.size() : sizeof bytes.data;
    memcpy(bytes.data, built.data(), n);
    bytes.length = static_cast<long>(n);
    ReplaySummary s;
    SummarizeReplay(bytes, s);
    return s;
}
