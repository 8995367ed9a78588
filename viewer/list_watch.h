// The list window's watch of its folder: a thread of its own that follows
// the folder (and its tree when the list includes sub-folders) with
// ReadDirectoryChangesW, and lists it again on overflow, on error, when
// its time changed unnotified, every 15 minutes and when it comes back
// after being gone; and the folder's
// aliases file (tarvik-aliases.txt), looked at when a notification names
// it and at each listing. The thread reads a
// file that appeared or changed once it is complete, makes its row and
// hands the changes over in batches: like the scan thread it never calls
// into a window, it posts the window a message (wParam: the watch's number)
// and the window's thread takes the batch.
#ifndef TARVIK_LIST_WATCH_H
#define TARVIK_LIST_WATCH_H

#include <windows.h>

#include <memory>
#include <vector>

#include "folder_job.h"
#include "list_live.h"
#include "list_rows.h"

struct ListWatch;

// A row the window holds when the watch starts: the hash of its name
// (NameHash) and the time of the file as it was read (a file whose listing
// says otherwise is read again).
struct KnownFile {
    uint64_t hash;
    int64_t modified;
};

struct WatchChange {
    PathString relative;     // the row it is about; "" for a removal found
    uint64_t hash = 0;       // by a listing, which names it by this hash
    PathString oldRelative;  // a rename: the row's name before it ("" else)
    bool removed = false;    // the file is gone: its row goes
    ListRow row;             // else the file's row, read afresh
    std::unique_ptr<ReplaySummary> summary;  // of a replay's row, for the pool
};

struct WatchBatch {
    std::vector<WatchChange> changes;  // in the order they happened
    bool folderGone = false;           // the folder is not there now
    bool aliasesChanged = false;       // its aliases file came, went or changed
};

// Starts watching folder on a thread of its own. The rows the window holds
// are known; the first listing reads only the files that differ from them.
ListWatch* StartListWatch(const FolderJob& job, std::vector<KnownFile> known);

// Moves the changes since the last take into batch, when watch is under
// way (not null) and number (a message's wParam) is its own; false (batch
// untouched) for a message of an earlier watch.
bool TakeWatchBatch(ListWatch* watch, WPARAM number, WatchBatch& batch);

// Stops the watch at once, waits for its thread to end and frees it (its
// folder handle and events closed).
void EndListWatch(ListWatch* watch);

// The files the watches of this process have read so far.
size_t ListWatchFilesRead();

#endif
