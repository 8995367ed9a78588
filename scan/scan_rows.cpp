// The reading half of a scan, the same on every system: the files found are
// sorted, then each becomes one row with its own summary or its reason.
#include "scan_rows.h"

#include <errno.h>

#include <algorithm>

ProgressPacer::ProgressPacer(const ScanOptions& scanOptions)
    : options(&scanOptions), last(std::chrono::steady_clock::now())
{
}

void ProgressPacer::Report(size_t done, size_t found, bool force)
{
    if (!options->progress)
        return;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (!force && now - last < std::chrono::milliseconds(options->progressInterval))
        return;
    last = now;
    options->progress(done, found);
}

bool CancelRequested(const ScanOptions& options)
{
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

PathPrefix MakePathPrefix(const PathString& folder, PathChar separator, const PathString& longForm,
                          size_t shortLimit)
{
    PathPrefix prefix;
    prefix.folder = folder;
    prefix.shortForm = folder;
    if (!folder.empty()) {
        PathChar last = folder.back();
        bool ends = last == separator || last == '/' || (separator == '\\' && last == ':');
        if (!ends)
            prefix.shortForm += separator;
    }
    prefix.longForm = longForm;
    if (!prefix.longForm.empty() && prefix.longForm.back() != separator)
        prefix.longForm += separator;
    prefix.shortLimit = shortLimit;
    return prefix;
}

PathString JoinPath(const PathPrefix& prefix, const PathString& relative)
{
    if (relative.empty())
        return prefix.folder;
    if (prefix.shortForm.size() + relative.size() <= prefix.shortLimit || prefix.longForm.empty())
        return prefix.shortForm + relative;
    return prefix.longForm + relative;
}

namespace {

bool ScanOrder(const FoundFile& a, const FoundFile& b)
{
    int order = NaturalCompare(a.relative.c_str(), b.relative.c_str());
    if (order != 0)
        return order < 0;
    return a.relative < b.relative;
}

LoadResult Failure(LoadStatus status, int error)
{
    LoadResult result;
    result.status = status;
    result.error = error;
    return result;
}

// One file into row: read once, then summarized; never opened unless the
// listing saw a regular file.
void FillRow(const FoundFile& file, ScanRow& row)
{
    if (file.kind == FoundKind::Other) {
        row.state = RowState::Unreadable;
        row.result = Failure(LoadStatus::NotRegularFile, 0);
        return;
    }
    if (file.kind == FoundKind::Missing) {
        row.state = RowState::Unreadable;
        bool gone = file.error == ENOENT || file.error == ENOTDIR || file.error == 0;
        row.result = Failure(gone ? LoadStatus::NotFound : LoadStatus::CannotRead,
                             file.error == 0 ? ENOENT : file.error);
        return;
    }
    ReplayBytes bytes;
    ReplayFileFacts facts;
    row.result = ReadReplayFileWithFacts(row.path.c_str(), bytes, facts);
    if (row.result.status != LoadStatus::Loaded) {
        row.state = RowState::Unreadable;
        if (!file.listed)
            LookAtFile(row.path, row.size, row.modified);
        return;
    }
    // The size and time of the file as it was read: the same moment as
    // its bytes.
    row.size = facts.size;
    row.modified = facts.modified;
    SummarizeReplay(bytes, row.summary);
    // A replay holds every field, and the game's own values in them: its
    // gear steps or its track. A replay with one odd gear value stays a
    // replay; bytes that match neither are not one.
    bool whole = bytes.length >= Layout::FullSize;
    bool gameValues = !row.summary.gearStop.stopped || row.summary.trackKnown;
    row.state = whole && gameValues ? RowState::Replay : RowState::NotReplay;
}

}  // namespace

void ReadFoundFile(const PathPrefix& prefix, FoundFile& file, ScanRow& row)
{
    row = ScanRow();
    row.path = JoinPath(prefix, file.relative);
    row.relative.swap(file.relative);
    row.size = file.size;
    row.modified = file.modified;
    FillRow(file, row);
}

void ReadFoundFiles(const PathPrefix& prefix, std::vector<FoundFile>& files,
                    const ScanOptions& options, ProgressPacer& pacer, ScanResult& result)
{
    std::sort(files.begin(), files.end(), ScanOrder);
    size_t found = files.size();
    pacer.Report(0, found, true);
    for (size_t k = 0; k < found; k++) {
        if (CancelRequested(options)) {
            result.cancelled = true;
            return;
        }
        FoundFile& file = files[k];
        ScanRow row;
        ReadFoundFile(prefix, file, row);
        result.rows++;
        if (options.row)
            options.row(row);
        pacer.Report(k + 1, found, k + 1 == found);
    }
}
