// The scan thread of the list window.
#include "list_scan.h"

#include <atomic>

namespace {

// The window is told (a message; the batch is what waits when it takes it)
// when this many rows wait or this long has passed since it was last told,
// rows or only progress, but not while an earlier message waits to be
// taken; at once for the scan's first row; and always when the scan ends,
// whether a message waits or not.
const size_t BatchRows = 2048;
const DWORD BatchIntervalMs = 100;

}  // namespace

struct ListScan {
    HWND window;
    UINT message;
    WPARAM number;
    PathString folder;
    bool recursive;
    std::atomic<bool> cancel{false};
    HANDLE thread = nullptr;

    CRITICAL_SECTION lock;
    // Guarded by lock:
    std::vector<ListRow> pending;
    size_t done = 0;
    size_t found = 0;
    bool finished = false;
    bool posted = false;  // a message is on its way and its batch not taken
    ScanResult result;
    DWORD lastPost = 0;
    uint32_t arrival = 0;  // the scan thread's own
};

namespace {

// Called with the lock held.
void PostIfDue(ListScan* scan, bool force)
{
    if (scan->posted)
        return;
    DWORD now = GetTickCount();
    bool due = force || scan->pending.size() >= BatchRows || now - scan->lastPost >= BatchIntervalMs;
    if (!due)
        return;
    scan->posted = true;
    scan->lastPost = now;
    PostMessageW(scan->window, scan->message, scan->number, 0);
}

DWORD WINAPI RunScan(void* parameter)
{
    ListScan* scan = static_cast<ListScan*>(parameter);
    ScanOptions options;
    options.recursive = scan->recursive;
    options.hashHeads = true;  // for the copies
    options.cancel = &scan->cancel;
    options.progress = [scan](size_t done, size_t found) {
        EnterCriticalSection(&scan->lock);
        scan->done = done;
        scan->found = found;
        PostIfDue(scan, false);
        LeaveCriticalSection(&scan->lock);
    };
    options.row = [scan](ScanRow& scanned) {
        // The row is made outside the lock: the window's thread never waits
        // for more than a push.
        ListRow row = MakeListRow(scanned, scan->arrival++);
        EnterCriticalSection(&scan->lock);
        bool first = scan->pending.empty() && scan->arrival == 1;
        scan->pending.push_back(std::move(row));
        PostIfDue(scan, first);
        LeaveCriticalSection(&scan->lock);
    };
    ScanResult result = ScanReplayFolder(scan->folder.c_str(), options);
    EnterCriticalSection(&scan->lock);
    scan->result = std::move(result);
    scan->finished = true;
    scan->posted = false;
    PostIfDue(scan, true);
    LeaveCriticalSection(&scan->lock);
    return 0;
}

}  // namespace

ListScan* StartListScan(HWND window, UINT message, WPARAM number, const PathString& folder,
                        bool recursive)
{
    ListScan* scan = new ListScan;
    scan->window = window;
    scan->message = message;
    scan->number = number;
    scan->folder = folder;
    scan->recursive = recursive;
    InitializeCriticalSection(&scan->lock);
    scan->lastPost = GetTickCount();
    scan->thread = CreateThread(nullptr, 0, RunScan, scan, 0, nullptr);
    if (!scan->thread) {
        // No thread: the scan ends at once with nothing read.
        scan->finished = true;
        scan->posted = true;
        PostMessageW(window, message, number, 0);
    }
    return scan;
}

void TakeScanBatch(ListScan* scan, ScanBatch& batch)
{
    batch.rows.clear();
    EnterCriticalSection(&scan->lock);
    batch.rows.swap(scan->pending);
    batch.done = scan->done;
    batch.found = scan->found;
    batch.finished = scan->finished;
    if (scan->finished)
        batch.result = scan->result;
    scan->posted = false;
    LeaveCriticalSection(&scan->lock);
}

void CancelListScan(ListScan* scan)
{
    scan->cancel = true;
}

void EndListScan(ListScan* scan)
{
    if (!scan)
        return;
    scan->cancel = true;
    if (scan->thread) {
        WaitForSingleObject(scan->thread, INFINITE);
        CloseHandle(scan->thread);
    }
    DeleteCriticalSection(&scan->lock);
    delete scan;
}
