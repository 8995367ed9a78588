// Folder scans: the replays (*.rpl, any letter case) of one folder or of its
// whole tree, in natural order of their paths, each read into a summary of
// its own or marked with why it could not be.
//
// One interface, two implementations: replay_scan_posix.cpp and
// replay_scan_win32.cpp (wide calls). The walk keeps its own stack of
// folders (depth is not bounded by the call stack) and follows a link or
// junction into a folder only when that folder is not already on the way
// (identified by device and inode, or volume and file index).
#ifndef TARVIK_REPLAY_SCAN_H
#define TARVIK_REPLAY_SCAN_H

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "replay_path.h"
#include "replay_summary.h"

enum class RowState {
    Replay,     // read, and it holds every field with known gear values
    NotReplay,  // read, but too short or its gear values are not the game's
    Unreadable, // could not be read: see result (vanished, no permission, ...)
};

struct ScanRow {
    PathString path;      // as opened: the folder given joined with relative
    PathString relative;  // below the folder given ("a.rpl", "sub/b.rpl")
    uint64_t size;        // bytes, from the listing
    int64_t modified;     // seconds since 1970-01-01 UTC, from the listing
    RowState state;
    LoadResult result;      // Loaded unless Unreadable
    ReplaySummary summary;  // the file's own values when state is Replay or
                            // NotReplay; all zero when Unreadable
};

// A folder of the tree that could not be listed (the folder given included).
struct ScanProblem {
    PathString path;
    int error;  // errno
};

struct ScanOptions {
    bool recursive = false;
    // Set by another thread to stop the scan soon (between two files).
    const std::atomic<bool>* cancel = nullptr;
    // Called now and then from the scanning thread: files read so far and
    // files found so far (found grows while folders are listed, then stays).
    std::function<void(size_t done, size_t found)> progress;
    // Called once per row, in natural order of relative, from the scanning
    // thread; the row may be moved from.
    std::function<void(ScanRow& row)> row;
};

struct ScanResult {
    bool cancelled = false;
    size_t rows = 0;                    // rows handed to options.row
    std::vector<ScanProblem> problems;  // folders that could not be listed
};

// Scans folder. Rows go to options.row as each file is read; nothing else
// is kept, so memory grows only with the list of names.
ScanResult ScanReplayFolder(const PathChar* folder, const ScanOptions& options);

// The natural order: digit runs compare as numbers ("race2" before
// "race10"), letters without regard to case ("a" before "B"). On Windows it
// is StrCmpLogicalW's; elsewhere a comparison of the same rules on bytes.
// Returns <0, 0 or >0.
int NaturalCompare(const PathChar* a, const PathChar* b);

// True when name ends in ".rpl" in any letter case.
bool HasReplayExtension(const PathChar* name);

#endif
