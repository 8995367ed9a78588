// Helpers shared by the replay tests: write a fixture, load it as the
// window does.
#ifndef TARVIK_TEST_SUPPORT_H
#define TARVIK_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "replay_summary.h"
#include "temp_dir.h"

// Writes bytes to a new file in dir and runs the three passes on it,
// without resetting the summary first.
inline int LoadBytes(const TempDir& dir, const std::vector<unsigned char>& bytes,
                     const std::string& name = "replay.rpl")
{
    std::string path = dir.File(name);
    if (!WriteBytes(path, bytes))
        return -2;
    return LoadReplaySummary(path.c_str());
}

inline int LoadFixture(const TempDir& dir, const ReplayFixture& fixture, long size = -1)
{
    std::vector<unsigned char> bytes = BuildReplayBytes(fixture);
    if (size >= 0)
        bytes.resize(static_cast<size_t>(size), 0);
    return LoadBytes(dir, bytes);
}

inline std::string Direction()
{
    return Summary.direction ? Summary.direction : "";
}

#endif
