// The scan thread of the list window.
#include "list_scan.h"

#include <algorithm>
#include <atomic>

#include "read_pool.h"
#include "scan_rows.h"

namespace {

// The window is told (a message; the batch is what waits when it takes it)
// when this many rows wait or this long has passed since it was last told,
// rows or only progress, but not while an earlier message waits to be
// taken; at once for the scan's first row; and always when the scan ends,
// whether a message waits or not.
const size_t BatchRows = 2048;
const DWORD BatchIntervalMs = 100;

// A folder of more replays than this gets its first files, as the system
// lists them, read and shown at once, while the whole folder is listed and
// put in natural order (which takes a while for many thousands).
const size_t EarlyRows = 64;

}  // namespace

struct ListScan {
    FolderJob job;
    std::atomic<bool> cancel{false};
    HANDLE thread = nullptr;

    CRITICAL_SECTION lock;
    // Guarded by lock:
    std::vector<ListRow> pending;
    std::vector<ReplaySummary> pendingSummaries;  // of pending, alike
    std::vector<ListRow> early;  // until the scan's own rows come
    std::vector<ReplaySummary> earlySummaries;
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
    PostMessageW(scan->job.window, scan->job.message, scan->job.number, 0);
}

// The first EarlyRows replays the folder's listing gives (in natural order
// among themselves), read into early rows, when the folder holds more.
void ReadEarlyRows(ListScan* scan)
{
    PathPrefix base = PrefixOfFolder(scan->job.folder);
    PathString pattern = JoinPath(base, PathString());
    pattern += pattern.empty() || pattern.back() == L'\\' || pattern.back() == L'/' ? L"*" : L"\\*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<FoundFile> files;
    bool more = false;
    do {
        const DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if ((data.dwFileAttributes & skipped) || !HasReplayExtension(data.cFileName))
            continue;
        if (files.size() == EarlyRows) {
            more = true;
            break;
        }
        FoundFile file = FoundFile();
        file.relative = data.cFileName;
        file.kind = FoundKind::Regular;
        files.push_back(file);
    } while (!scan->cancel && FindNextFileW(find, &data));
    FindClose(find);
    if (!more)
        return;  // a small folder: the scan is quick
    std::sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        return NaturalCompare(a.relative.c_str(), b.relative.c_str()) < 0;
    });
    std::vector<ListRow> rows;
    std::vector<ReplaySummary> summaries(files.size());
    for (FoundFile& file : files) {
        if (scan->cancel)
            return;
        ScanRow scanned;
        ReadFoundFile(base, file, scanned);
        summaries[rows.size()] = scanned.summary;
        rows.push_back(MakeListRow(scanned, static_cast<uint32_t>(rows.size())));
    }
    EnterCriticalSection(&scan->lock);
    scan->early.swap(rows);
    scan->earlySummaries.swap(summaries);
    PostIfDue(scan, true);
    LeaveCriticalSection(&scan->lock);
}

DWORD WINAPI RunScan(void* parameter)
{
    ListScan* scan = static_cast<ListScan*>(parameter);
    ReadEarlyRows(scan);
    ScanOptions options;
    options.recursive = scan->job.recursive;
    options.hashHeads = true;  // for the copies
    // The files are read on a pool of threads; the rows still come in
    // order, on this thread. A cancel ends the pool's threads too.
    options.threads = DefaultReadThreads();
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
        // A batch's summaries in one block, not one each: they go once
        // the batch is taken in, and leave no gaps among the rows' texts.
        if (scan->pendingSummaries.capacity() == 0)
            scan->pendingSummaries.reserve(BatchRows);
        scan->pending.push_back(std::move(row));
        scan->pendingSummaries.push_back(scanned.summary);
        PostIfDue(scan, first);
        LeaveCriticalSection(&scan->lock);
    };
    ScanResult result = ScanReplayFolder(scan->job.folder.c_str(), options);
    EnterCriticalSection(&scan->lock);
    scan->result = std::move(result);
    scan->finished = true;
    scan->posted = false;
    PostIfDue(scan, true);
    LeaveCriticalSection(&scan->lock);
    return 0;
}

}  // namespace

ListScan* StartListScan(const FolderJob& job)
{
    ListScan* scan = new ListScan();
    scan->job = job;
    InitializeCriticalSection(&scan->lock);
    scan->lastPost = GetTickCount();
    scan->thread = CreateThread(nullptr, 0, RunScan, scan, 0, nullptr);
    if (!scan->thread) {
        // No thread: the scan ends at once with nothing read.
        scan->finished = true;
        scan->posted = true;
        PostMessageW(job.window, job.message, job.number, 0);
    }
    return scan;
}

bool TakeScanBatch(ListScan* scan, WPARAM number, ScanBatch& batch)
{
    if (!scan || number != scan->job.number)
        return false;
    batch.rows.clear();
    batch.early.clear();
    batch.summaries.clear();
    batch.earlySummaries.clear();
    EnterCriticalSection(&scan->lock);
    batch.rows.swap(scan->pending);
    batch.early.swap(scan->early);
    batch.summaries.swap(scan->pendingSummaries);
    batch.earlySummaries.swap(scan->earlySummaries);
    batch.done = scan->done;
    batch.found = scan->found;
    batch.finished = scan->finished;
    if (scan->finished)
        batch.result = scan->result;
    scan->posted = false;
    LeaveCriticalSection(&scan->lock);
    return true;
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
