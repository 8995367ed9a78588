// Helpers shared by the replay tests: the summary the tests load into, and
// loads of fixtures as the viewer and tarvik-dump load a file.
#ifndef TARVIK_TEST_SUPPORT_H
#define TARVIK_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "replay_summary.h"
#include "temp_dir.h"

// The tests' own summary: LoadPath fills it.
extern ReplaySummary Summary;

// Sets Summary back to all zero.
void ResetTestSummary();

// The path as the platform opens it (Windows: from the ANSI code page, as
// the C runtime's narrow calls take it).
PathString TestPath(const std::string& path);

// Loads path into Summary as the callers do: 0 when loaded (the gear pass's
// line written to stderr when it stopped), -1 otherwise with Summary
// untouched.
int LoadPath(const std::string& path);

// Writes bytes to a new file in dir and loads it into Summary.
inline int LoadBytes(const TempDir& dir, const std::vector<unsigned char>& bytes,
                     const std::string& name = "replay.rpl")
{
    std::string path = dir.File(name);
    if (!WriteBytes(path, bytes))
        return -2;
    return LoadPath(path);
}

inline int LoadFixture(const TempDir& dir, const ReplayFixture& fixture, long size = -1)
{
    std::vector<unsigned char> bytes = BuildReplayBytes(fixture);
    if (size >= 0)
        bytes.resize(static_cast<size_t>(size), 0);
    return LoadBytes(dir, bytes);
}

// The summary of a fixture's bytes, made in memory (no file).
ReplaySummary SummaryOfFixture(const ReplayFixture& fixture);

inline std::string Direction()
{
    return Summary.direction ? Summary.direction : "";
}

#endif
