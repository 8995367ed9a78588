// Folder scans: the replays (*.rpl, any letter case) of one folder or of its
// whole tree, in natural order of their paths, each read into a summary of
// its own or marked with why it could not be.
//
// One interface; the walk, the sort and the reading in scan_rows.cpp, the
// listing of one folder in replay_scan_posix.cpp and replay_scan_win32.cpp
// (wide calls). The walk keeps its own stack of
// folders (depth is not bounded by the call stack) and follows a link or
// junction into a folder only when the scan has not reached that folder
// yet (identified by device and inode, or volume and file index).
//
// The rules, as the scan applies them:
// - A name counts when it ends in ".rpl" in any letter case ("x.RPL",
//   "x.Rpl"); "x.rpl.bak" and "x.rplx" do not. A folder so named is a
//   folder: it is walked when the scan is recursive and is never a row.
// - A file, a link to a file, a FIFO, a device or a dangling link with such
//   a name is a row. Only regular files are opened; the others are
//   Unreadable rows (NotRegularFile, or NotFound for a dangling link), as is
//   a file that vanishes or cannot be read between the listing and the read.
// - A folder is entered once: a link or junction to a folder that the scan
//   has already reached (an ancestor: a loop; or a second way into the same
//   folder) is not followed, and is named in ScanResult::linksNotFollowed.
// - A folder that cannot be listed (no permission; on POSIX systems a path
//   past PATH_MAX, ENAMETOOLONG) is named in ScanResult::problems, and the
//   rest is still scanned.
// - Rows come in NaturalCompare order of relative; two names that it holds
//   equal ("a.rpl" and "A.rpl"; under Wine also "r07.rpl" and "r7.rpl")
//   come in the plain order of their code units.
#ifndef TARVIK_REPLAY_SCAN_H
#define TARVIK_REPLAY_SCAN_H

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "path_char.h"
#include "replay_file.h"
#include "replay_summary.h"

enum class RowState {
    Replay,     // read; it holds every field, and known gear values or a known track
    NotReplay,  // read, but too short, or neither its gears nor its track are the game's
    Unreadable, // could not be read: see result (vanished, no permission, ...)
};

// Why a file that was read is not a replay.
enum class NotReplayWhy {
    None,         // a replay, or a file that could not be read
    TooShort,     // shorter than a replay's fields (size says how long)
    NotTheGames,  // whole, but neither its gear steps nor its track are the game's
};

struct ScanRow {
    PathString path;      // as opened: the folder given joined with relative
                          // (on Windows the \\?\ form of it when it is
                          // longer than MAX_PATH allows)
    PathString relative;  // below the folder given ("a.rpl", "sub/b.rpl";
                          // "sub\b.rpl" on Windows)
    uint64_t size;        // bytes, and the time the file was last written
    int64_t modified;     // (seconds since 1970-01-01 UTC): of the file as
                          // it was read; for a row that could not be read,
                          // from the listing or a look of its own, else 0
    RowState state;
    NotReplayWhy why;       // None unless NotReplay
    LoadResult result;      // Loaded unless Unreadable
    ReplaySummary summary;  // the file's own values when state is Replay or
                            // NotReplay; all zero when Unreadable
    uint64_t headHash;      // HashReplayBytes of the bytes read, when
                            // ScanOptions::hashHeads; else 0
    const ReplayBytes* bytes;  // the bytes read, when ScanOptions::keepBytes
                               // and the file was read; else null. Valid
                               // only until options.row returns
    std::string text;          // what ScanOptions::prepare made of the row
};

// A folder of the tree that could not be listed (the folder given included).
struct ScanProblem {
    PathString path;
    int error;  // errno (on Windows the system's error mapped to one:
                // ENOENT, ENOTDIR, EACCES, ENAMETOOLONG, else EIO)
};

struct ScanOptions {
    bool recursive = false;
    // Each row read carries the hash of its bytes (ScanRow::headHash), to
    // tell copies apart.
    bool hashHeads = false;
    // Each row read carries the bytes it was read from (ScanRow::bytes).
    bool keepBytes = false;
    // The threads that open and read the files (read_pool.h: at most
    // MaxReadThreads); with 1 the scanning thread reads each itself. Rows
    // come in the same order, with the same contents, whatever the number.
    int threads = 1;
    // Set by another thread to stop the scan soon (between two files); the
    // reading threads end once the reads they are in return.
    const std::atomic<bool>* cancel = nullptr;
    // Called now and then from the scanning thread: files read so far and
    // files found so far (found grows while folders are listed, then stays).
    // Called at most once per progressInterval milliseconds, and always once
    // when the listing is complete (done 0) and once at the end (done ==
    // found, unless cancelled).
    std::function<void(size_t done, size_t found)> progress;
    int progressInterval = 10;  // milliseconds; 0: after every folder and file
    // Called once per row as soon as it is read, on the thread that read it
    // (so on several at once: it must touch nothing else that changes),
    // before options.row: work that needs only the row, such as its text.
    // On Linux a reading thread has a table of open files of its own: a
    // file it opens here is to be closed here.
    std::function<void(ScanRow& row)> prepare;
    // Called once per row, in natural order of relative, from the scanning
    // thread (never from a reading thread); the row may be moved from.
    std::function<void(ScanRow& row)> row;
};

struct ScanResult {
    bool cancelled = false;
    size_t rows = 0;                    // rows handed to options.row
    std::vector<ScanProblem> problems;  // folders that could not be listed
    // Links and junctions to a folder already reached, not entered again
    // (nothing below them is missed): the folder given joined with the
    // link's relative path.
    std::vector<PathString> linksNotFollowed;
};

// What a file read (length bytes of it, summarized into summary) is as a
// row: Replay or NotReplay, by the rules above.
RowState StateOfRead(long length, const ReplaySummary& summary);

// Scans folder. Rows go to options.row as each file is read; nothing else
// is kept, so memory grows only with the list of names.
ScanResult ScanReplayFolder(const PathChar* folder, const ScanOptions& options);

// The names of folder's replays (not its sub-folders'), as the scan lists
// them, in the scan's order; none is read. Empty when it cannot be listed.
std::vector<PathString> ReplayNamesInFolder(const PathChar* folder);

// The natural order: digit runs compare as numbers ("race2" before
// "race10"), letters without regard to case ("a" before "B"). On Windows it
// is StrCmpLogicalW's; elsewhere a comparison of the same rules on bytes.
// Returns <0, 0 or >0.
int NaturalCompare(const PathChar* a, const PathChar* b);

// The portable natural order, on every system (NaturalCompare elsewhere
// than Windows), the rules of StrCmpLogicalW since Windows Vista: a name is
// a run of periods, numbers (digit runs, compared by value, of any length)
// and other characters; a period sorts before a number, a number before any
// other character ("r.rpl", "r2.rpl", "r10.rpl", "r_2.rpl", "ra.rpl");
// ASCII letters compare without regard to case, after the other ASCII
// characters; units from 0x80 on come after the letters, by value. Of two
// names otherwise equal, the one whose first differing number has more
// leading zeros comes first. Wine's StrCmpLogicalW differs: it puts a
// number before a period, holds leading zeros for nothing, and compares
// numbers past 32 bits wrongly.
int PortableNaturalCompare(const PathChar* a, const PathChar* b);

// True when name ends in ".rpl" in any letter case.
bool HasReplayExtension(const PathChar* name);

#endif
