// What the two walks share: the files a listing found, their order, the
// reading of them into rows, and the pacing of progress calls.
#ifndef TARVIK_SCAN_ROWS_H
#define TARVIK_SCAN_ROWS_H

#include <stdint.h>

#include <chrono>
#include <set>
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

// The walk both systems share: the folder given, then (when the scan is
// recursive) its sub-folders from a stack of the walk's own, so that depth
// is not bounded by the call stack. rootId is the folder given's identity.
// list(relative, files, folders) lists one folder into files and folders
// (objects with relative and viaLink) and returns 0 or the errno of a
// listing that failed; identify(folder, id, error) tells a sub-folder's
// identity, or false with an errno when it cannot be looked at. A folder is
// entered once: a link to one already reached is named in
// result.linksNotFollowed. Returns false when cancelled (result.cancelled
// set), with files holding what was found so far.
template <typename Id, typename Folder, typename List, typename Identify>
bool WalkFolders(const PathPrefix& base, const ScanOptions& options, ProgressPacer& pacer,
                 const Id& rootId, List list, Identify identify, std::vector<FoundFile>& files,
                 ScanResult& result)
{
    std::set<Id> reached;
    reached.insert(rootId);
    std::vector<PathString> pending(1, PathString());
    std::vector<Folder> folders;
    while (!pending.empty()) {
        if (CancelRequested(options)) {
            result.cancelled = true;
            return false;
        }
        PathString relative;
        relative.swap(pending.back());
        pending.pop_back();
        folders.clear();
        int error = list(relative, files, folders);
        if (error != 0)
            result.problems.push_back(ScanProblem{JoinPath(base, relative), error});
        // The folder's own sub-folders are taken before links into others,
        // so that a folder reached both ways is scanned under its own name.
        for (int pass = 0; pass < 2; pass++) {
            for (const Folder& sub : folders) {
                if (sub.viaLink != (pass == 1))
                    continue;
                Id id;
                int idError = 0;
                if (!identify(sub, id, idError)) {
                    result.problems.push_back(ScanProblem{JoinPath(base, sub.relative), idError});
                    continue;
                }
                if (!reached.insert(id).second) {
                    result.linksNotFollowed.push_back(JoinPath(base, sub.relative));
                    continue;
                }
                pending.push_back(sub.relative);
            }
        }
        pacer.Report(0, files.size(), false);
    }
    return true;
}

// One file found into row: its path joined with prefix, its relative
// taken from file, read once (unless the listing saw something other than
// a regular file) and summarized, or marked with why it could not be.
void ReadFoundFile(const PathPrefix& prefix, FoundFile& file, ScanRow& row);

// The listing half of a scan, without reading a file: the files of folder
// (and of its tree when options.recursive) into files, unsorted, with the
// prefix that their paths join. False when the folder given cannot be
// looked at or is not a folder (named in result.problems), or when
// cancelled; a sub-folder that cannot be listed is named in
// result.problems and the rest is listed. One per system, beside
// ScanReplayFolder.
bool ListReplayFiles(const PathChar* folder, const ScanOptions& options, PathPrefix& base,
                     std::vector<FoundFile>& files, ScanResult& result);

// Sorts files in the scan's order (NaturalCompare of relative, ties in the
// plain order of the code units), then reads them one by one into rows for
// options.row. Stops between two files when cancelled.
void ReadFoundFiles(const PathPrefix& prefix, std::vector<FoundFile>& files,
                    const ScanOptions& options, ProgressPacer& pacer, ScanResult& result);

#endif
