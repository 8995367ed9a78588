// The scan's two halves: each system lists folders (the functions below,
// one file per system); scan_rows.cpp walks the tree with them, sorts what
// they found and reads it into rows, the same on every system.
#ifndef TARVIK_SCAN_ROWS_H
#define TARVIK_SCAN_ROWS_H

#include <stdint.h>

#include <atomic>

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

// Opens the regular file that the listing found as file, at path, once,
// as ReadReplayFileWithFacts does: at most Layout::FullSize bytes into
// bytes, and when it is Loaded the file's size and time as it was read
// into facts. A FIFO or a device is refused before a byte is read. On
// Windows the size and time are the listing's when the bytes read agree
// with its size, else the open file's.
LoadResult ReadListedFile(const PathString& path, const FoundFile& file, ReplayBytes& bytes,
                          ReplayFileFacts& facts);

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

// A folder's identity: device and inode, or volume and file index.
struct FolderId {
    uint64_t volume;
    uint64_t index;
};

inline bool operator<(const FolderId& a, const FolderId& b)
{
    return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
}

// A sub-folder that a listing found.
struct SubFolder {
    PathString relative;
    bool viaLink;  // reached through a link or junction
    FolderId id;   // when the listing told it (POSIX)
};

// --- What each system's walk gives (replay_scan_posix.cpp,
// replay_scan_win32.cpp) ---

// The prefix of the folder given, with the system's separator and, on
// Windows, the long form for paths past MAX_PATH.
PathPrefix PrefixOfFolder(const PathString& folder);

// The folder given's identity: 0, ENOTDIR when it is not a folder, or the
// errno of why it cannot be looked at.
int LookAtRootFolder(const PathPrefix& base, FolderId& id);

// Lists the folder relative (below base): its replays into files, its
// sub-folders (when recursive) into folders. Returns 0, or the errno of a
// listing that failed (what it found before failing is kept). When cancel
// is set (looked at now and then, a folder of many thousands takes a
// while) it stops soon and returns 0 with what it found.
int ListFolder(const PathPrefix& base, const PathString& relative, bool recursive,
               std::vector<FoundFile>& files, std::vector<SubFolder>& folders,
               const std::atomic<bool>* cancel = nullptr);

// Whether a listing looks at cancel at its count-th entry.
inline bool ListingLooksAtCancel(size_t count)
{
    return (count & 1023) == 0;
}

// Called once on each of a scan's reading threads (not on the scanning
// thread) before it reads its first file.
void BeginReadingThread();

// The identity of the folder a sub-folder's name leads to: 0, or the errno
// of why it cannot be looked at.
int IdentifyFolder(const PathPrefix& base, const SubFolder& sub, FolderId& id);

// One file found into row: its path joined with prefix, its relative
// taken from file, read once (unless the listing saw something other than
// a regular file), summarized and its bytes hashed (headHash), or marked
// with why it could not be.
void ReadFoundFile(const PathPrefix& prefix, FoundFile& file, ScanRow& row);

// The listing half of a scan, without reading a file: the files of folder
// (and of its tree when options.recursive) into files, unsorted, with the
// prefix that their paths join. False when the folder given cannot be
// looked at or is not a folder (named in result.problems), or when
// cancelled; a sub-folder that cannot be listed is named in
// result.problems and the rest is listed.
bool ListReplayFiles(const PathChar* folder, const ScanOptions& options, PathPrefix& base,
                     std::vector<FoundFile>& files, ScanResult& result);

#endif
