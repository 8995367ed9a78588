// What the two walks share: the files a listing found, their order, the
// reading of them into rows, and the pacing of progress calls.
#ifndef TARVIK_SCAN_ROWS_H
#define TARVIK_SCAN_ROWS_H

#include <stdint.h>

#include <chrono>
#include <vector>

#include "replay_scan.h"

enum class FoundKind {
    Regular,  // a regular file (or a link to one): it is read
    Other,    // a FIFO, a device, a socket: never opened
    Missing,  // a dangling link, or gone before it could be looked at
};

struct FoundFile {
    PathString relative;
    uint64_t size;      // when listed
    int64_t modified;   // when listed
    bool listed;        // size and modified came with the listing
    FoundKind kind;
    int error;  // errno for Missing
};

// The size and modified time of path, for a row whose file could not be
// read and whose listing did not say. False when it cannot be looked at.
bool LookAtFile(const PathString& path, uint64_t& size, int64_t& modified);

// Calls options.progress at most once per options.progressInterval.
struct ProgressPacer {
    const ScanOptions* options;
    std::chrono::steady_clock::time_point last;

    explicit ProgressPacer(const ScanOptions& scanOptions);
    // Reports unless the last report is too recent; force reports anyway.
    void Report(size_t done, size_t found, bool force);
};

bool CancelRequested(const ScanOptions& options);

// How a walk joins the folder given with a relative path: in the short
// form while the result is at most shortLimit units long, else (on Windows,
// past MAX_PATH) in the long form when there is one.
struct PathPrefix {
    PathString folder;     // as given
    PathString shortForm;  // folder and a separator ("" for "", none after "/")
    PathString longForm;   // Windows: "\\?\C:\dir\"; empty elsewhere
    size_t shortLimit;
};

PathPrefix MakePathPrefix(const PathString& folder, PathChar separator, const PathString& longForm,
                          size_t shortLimit);

// The folder itself for an empty relative.
PathString JoinPath(const PathPrefix& prefix, const PathString& relative);

// Sorts files in the scan's order (NaturalCompare of relative, ties in the
// plain order of the code units), then reads them one by one into rows for
// options.row. Stops between two files when cancelled.
void ReadFoundFiles(const PathPrefix& prefix, std::vector<FoundFile>& files,
                    const ScanOptions& options, ProgressPacer& pacer, ScanResult& result);

#endif
