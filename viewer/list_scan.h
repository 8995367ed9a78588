// The list window's scan thread: it scans one folder, makes the rows and
// hands them over in batches. The thread never calls into a window: it
// posts the window a message (wParam: the scan's number) when a batch is
// ready, and the window's thread takes the batch.
#ifndef TARVIK_LIST_SCAN_H
#define TARVIK_LIST_SCAN_H

#include <windows.h>

#include <vector>

#include "folder_job.h"
#include "list_rows.h"
#include "replay_scan.h"

struct ListScan;

struct ScanBatch {
    // Of a large folder, its first files as listed, read before the scan
    // has listed the whole folder: shown until the scan's own rows come,
    // which hold them again in their places.
    std::vector<ListRow> early;
    std::vector<ListRow> rows;  // in the scan's order, after the earlier ones
    // The summaries of the replays of early and rows, for the window's
    // record pool: earlySummaries[k] of early[k] and summaries[k] of rows[k]
    // when that row is a replay. They come in one block a batch, which goes
    // as a whole once the rows are taken in.
    std::vector<ReplaySummary> earlySummaries;
    std::vector<ReplaySummary> summaries;
    size_t done = 0;            // files read so far
    size_t found = 0;           // files found so far
    bool finished = false;      // the scan ended: result holds how
    ScanResult result;
};

// Starts scanning the job's folder on a thread of its own.
ListScan* StartListScan(const FolderJob& job);

// Moves the rows read since the last take into batch, with the counts,
// when scan is under way (not null) and number (a message's wParam) is its
// own; false (batch untouched) for a message of an earlier scan.
bool TakeScanBatch(ListScan* scan, WPARAM number, ScanBatch& batch);

// Asks the scan to stop soon (between two files); the rows read are kept.
void CancelListScan(ListScan* scan);

// Stops the scan, waits for its thread to end and frees it.
void EndListScan(ListScan* scan);

#endif
