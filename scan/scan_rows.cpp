// The scan, the same on every system but for the listing of one folder: the
// walk over the tree, then the files found sorted and each read into one
// row with its own summary or its reason.
#include "scan_rows.h"

#include "read_pool.h"

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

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

// Calls options.progress at most once per options.progressInterval.
struct ProgressPacer {
    const ScanOptions* options;
    std::chrono::steady_clock::time_point last;
};

ProgressPacer MakePacer(const ScanOptions& options)
{
    return ProgressPacer{&options, std::chrono::steady_clock::now()};
}

// Reports unless the last report is too recent; force reports anyway.
void Report(ProgressPacer& pacer, size_t done, size_t found, bool force)
{
    if (!pacer.options->progress)
        return;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (!force && now - pacer.last < std::chrono::milliseconds(pacer.options->progressInterval))
        return;
    pacer.last = now;
    pacer.options->progress(done, found);
}

bool CancelRequested(const ScanOptions& options)
{
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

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

// One file into row: read once (into bytes), then summarized; never opened
// unless the listing saw a regular file.
void FillRow(const FoundFile& file, bool hashHeads, ReplayBytes& bytes, ScanRow& row)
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
    ReplayFileFacts facts;
    row.result = ReadListedFile(row.path, file, bytes, facts);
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
    if (hashHeads)
        row.headHash = HashReplayBytes(bytes);
    row.state = StateOfRead(bytes.length, row.summary);
    bool whole = bytes.length >= Layout::FullSize;
    row.why = row.state == RowState::Replay ? NotReplayWhy::None
              : !whole                       ? NotReplayWhy::TooShort
                                             : NotReplayWhy::NotTheGames;
}

// The files read before the rest is put in order: the first of the scan's
// order, found without sorting the whole folder, so that the first rows
// of a large folder come at once.
const size_t FirstRows = 64;

// The row of file, read: its path joined with prefix, its relative moved
// from file.
void ReadRow(const PathPrefix& prefix, FoundFile& file, bool hashHeads, ReplayBytes& bytes, ScanRow& row)
{
    row = ScanRow();
    row.path = JoinPath(prefix, file.relative);
    row.relative.swap(file.relative);
    row.size = file.size;
    row.modified = file.modified;
    FillRow(file, hashHeads, bytes, row);
}

// The slots a reading thread has in flight when a slot is only a row (about
// 900 bytes): four times ReadWindow's for less memory than its slots of a
// row and its bytes. On a busy machine a thread is often put aside for a
// few milliseconds; with ReadWindow's slots the others then soon have no
// room to read on (the scan of 100,000 replays on 16 threads took 1.3
// times as long).
const size_t RowSlotsPerThread = 64;

// The fewest files a thread of a sort takes: fewer gain nothing.
const size_t SortRun = 1024;

// Files sorted into runs, each in the scan's order: the runs' bounds in
// files (run k is files[bounds[k] .. bounds[k + 1] - 1]).
using RunBounds = std::vector<size_t>;

// Sorts files[first ..] into runs on up to threads threads, a run each
// (one run, the whole, on one thread or for a few files).
RunBounds SortRuns(std::vector<FoundFile>& files, size_t first, int threads)
{
    size_t count = files.size() - first;
    int runs = ThreadsForItems(threads, count / SortRun);
    if (runs < 1)
        runs = 1;
    RunBounds bounds;
    for (int k = 0; k <= runs; k++)
        bounds.push_back(first + count * static_cast<size_t>(k) / static_cast<size_t>(runs));
    if (runs == 1) {
        std::sort(files.begin() + static_cast<ptrdiff_t>(first), files.end(), ScanOrder);
        return bounds;
    }
    std::vector<std::thread> sorters;
    for (int k = 0; k < runs; k++)
        sorters.emplace_back([&files, &bounds, k] {
            std::sort(files.begin() + static_cast<ptrdiff_t>(bounds[k]),
                      files.begin() + static_cast<ptrdiff_t>(bounds[k + 1]), ScanOrder);
        });
    for (std::thread& sorter : sorters)
        sorter.join();
    return bounds;
}

// A tournament over pieces of sorted runs (first files not yet taken, one
// past the last of each): each next file of the merged order found with one
// comparison a level, four for sixteen pieces. The order is a total one
// (two files never compare equal: their relative paths differ), so the
// merged order is the one a sort of the whole gives.
struct RunMerge {
    const std::vector<FoundFile>* files;
    std::vector<size_t> next;  // each piece's first file not yet taken
    std::vector<size_t> end;   // one past each piece's last
    size_t leaves;             // the pieces, rounded up to a power of two
    std::vector<int> tree;     // [1 .. 2 * leaves - 1]: the piece whose file
                               // comes first below each node; -1 for none
};

// Of pieces a and b (-1: none), the one whose next file comes first.
int FirstOf(const RunMerge& merge, int a, int b)
{
    if (a < 0 || b < 0)
        return a < 0 ? b : a;
    const std::vector<FoundFile>& files = *merge.files;
    return ScanOrder(files[merge.next[static_cast<size_t>(b)]], files[merge.next[static_cast<size_t>(a)]]) ? b : a;
}

void StartMerge(RunMerge& merge, const std::vector<FoundFile>& files, const std::vector<size_t>& starts,
                const std::vector<size_t>& ends)
{
    size_t pieces = starts.size();
    merge.files = &files;
    merge.next = starts;
    merge.end = ends;
    merge.leaves = 1;
    while (merge.leaves < pieces)
        merge.leaves *= 2;
    merge.tree.assign(2 * merge.leaves, -1);
    for (size_t r = 0; r < pieces; r++)
        merge.tree[merge.leaves + r] = merge.next[r] < merge.end[r] ? static_cast<int>(r) : -1;
    for (size_t k = merge.leaves - 1; k >= 1; k--)
        merge.tree[k] = FirstOf(merge, merge.tree[2 * k], merge.tree[2 * k + 1]);
}

// The index in files of the next file of the merged order; only while
// some piece has files left.
size_t NextMerged(RunMerge& merge)
{
    size_t piece = static_cast<size_t>(merge.tree[1]);
    size_t index = merge.next[piece]++;
    size_t k = merge.leaves + piece;
    merge.tree[k] = merge.next[piece] < merge.end[piece] ? static_cast<int>(piece) : -1;
    for (k /= 2; k >= 1; k /= 2)
        merge.tree[k] = FirstOf(merge, merge.tree[2 * k], merge.tree[2 * k + 1]);
    return index;
}

// Samples drawn from each run for the splitters: enough that the segments
// come out of about the same size.
const size_t SamplesPerSegment = 8;

// The sorted runs merged into the scan's order: the indices in files, in
// that order; none for a single run (files are then in order). With more
// than one run the merge runs on a thread a run: a few splitters, drawn
// from samples of every run, cut each run where they would fall in it (all
// its files before a splitter come before it), and the pieces of all runs
// between two splitters make one segment of the order, merged on a thread
// of its own into its own place.
std::vector<size_t> MergeRuns(const std::vector<FoundFile>& files, const RunBounds& bounds)
{
    size_t runs = bounds.size() - 1;
    if (runs == 1)
        return std::vector<size_t>();
    std::vector<size_t> order(bounds.back() - bounds.front());
    size_t segments = runs;
    std::vector<size_t> samples;
    for (size_t r = 0; r < runs; r++) {
        size_t length = bounds[r + 1] - bounds[r];
        for (size_t k = 1; k <= segments * SamplesPerSegment; k++)
            samples.push_back(bounds[r] + length * k / (segments * SamplesPerSegment + 1));
    }
    auto sampleOrder = [&files](size_t a, size_t b) { return ScanOrder(files[a], files[b]); };
    std::sort(samples.begin(), samples.end(), sampleOrder);
    // cuts[s * runs + r]: where segment s begins in run r.
    std::vector<size_t> cuts((segments + 1) * runs);
    for (size_t r = 0; r < runs; r++) {
        cuts[r] = bounds[r];
        cuts[segments * runs + r] = bounds[r + 1];
    }
    for (size_t s = 1; s < segments; s++) {
        const FoundFile& splitter = files[samples[samples.size() * s / segments]];
        for (size_t r = 0; r < runs; r++) {
            std::vector<FoundFile>::const_iterator at = std::lower_bound(
                files.begin() + static_cast<ptrdiff_t>(bounds[r]), files.begin() + static_cast<ptrdiff_t>(bounds[r + 1]),
                splitter, ScanOrder);
            cuts[s * runs + r] = static_cast<size_t>(at - files.begin());
        }
    }
    std::vector<std::thread> mergers;
    size_t place = 0;
    for (size_t s = 0; s < segments; s++) {
        std::vector<size_t> starts(cuts.begin() + static_cast<ptrdiff_t>(s * runs),
                                   cuts.begin() + static_cast<ptrdiff_t>((s + 1) * runs));
        std::vector<size_t> ends(cuts.begin() + static_cast<ptrdiff_t>((s + 1) * runs),
                                 cuts.begin() + static_cast<ptrdiff_t>((s + 2) * runs));
        size_t size = 0;
        for (size_t r = 0; r < runs; r++)
            size += ends[r] - starts[r];
        mergers.emplace_back([&files, &order, starts, ends, place, size] {
            RunMerge merge;
            StartMerge(merge, files, starts, ends);
            for (size_t k = 0; k < size; k++)
                order[place + k] = NextMerged(merge);
        });
        place += size;
    }
    for (std::thread& merger : mergers)
        merger.join();
    return order;
}

// Reads count files into rows for options.row, in their order, on
// options.threads threads: files[first ..] in turn, or those that order
// names in its order. Returns false when cancelled.
bool ReadRange(const PathPrefix& prefix, std::vector<FoundFile>& files, size_t first, size_t count,
               const std::vector<size_t>* order, const ScanOptions& options, ProgressPacer& pacer,
               ScanResult& result)
{
    size_t found = files.size();
    int threads = ThreadsForItems(options.threads, count);
    // A row that keeps its bytes needs them in its slot until it is taken;
    // otherwise each thread reads into bytes of its own, a slot is only a
    // row, and the window holds more of them for less memory.
    size_t window = options.keepBytes ? ReadWindow(threads) : ReadWindow(threads, RowSlotsPerThread);
    std::vector<ScanRow> slots(window);
    std::vector<ReplayBytes> bytes(options.keepBytes ? window : 0);
    ReadItem read = [&](size_t index, size_t slot) {
        static thread_local bool begun = false;
        if (threads > 1 && !begun) {
            begun = true;
            BeginReadingThread();
        }
        static thread_local ReplayBytes threadBytes;
        ReplayBytes& into = options.keepBytes ? bytes[slot] : threadBytes;
        ScanRow& row = slots[slot];
        FoundFile& file = order ? files[(*order)[index - first]] : files[index];
        ReadRow(prefix, file, options.hashHeads, into, row);
        if (options.keepBytes && row.state != RowState::Unreadable)
            row.bytes = &into;
        if (options.prepare)
            options.prepare(row);
    };
    TakeItem take = [&](size_t index, size_t slot) {
        result.rows++;
        if (options.row)
            options.row(slots[slot]);
        Report(pacer, index + 1, found, index + 1 == found);
        return true;
    };
    size_t took = ReadInOrderWithin(window, first, count, threads, options.cancel, read, take);
    if (took < count) {
        result.cancelled = true;
        return false;
    }
    return true;
}

// Sorts files in the scan's order, then reads them into rows for
// options.row. Stops between two files when cancelled. The first FirstRows
// files are picked out first and read before the others are sorted, which
// a large folder's sort would otherwise keep waiting; the others are
// sorted in runs and merged, a thread a run.
void ReadFoundFiles(const PathPrefix& prefix, std::vector<FoundFile>& files,
                    const ScanOptions& options, ProgressPacer& pacer, ScanResult& result)
{
    size_t found = files.size();
    size_t first = std::min(FirstRows, found);
    std::partial_sort(files.begin(), files.begin() + static_cast<ptrdiff_t>(first), files.end(), ScanOrder);
    Report(pacer, 0, found, true);
    if (!ReadRange(prefix, files, 0, first, nullptr, options, pacer, result))
        return;
    RunBounds bounds = SortRuns(files, first, options.threads);
    std::vector<size_t> order = MergeRuns(files, bounds);
    ReadRange(prefix, files, first, found - first, bounds.size() > 2 ? &order : nullptr, options, pacer, result);
}

// The folder given, then (when the scan is recursive) its sub-folders from
// a stack of the walk's own, so that depth is not bounded by the call
// stack. A folder is entered once: a link to one already reached is named
// in result.linksNotFollowed. Returns false when cancelled (result.cancelled
// set), with files holding what was found so far.
bool WalkFolders(const PathPrefix& base, const ScanOptions& options, ProgressPacer& pacer,
                 const FolderId& rootId, std::vector<FoundFile>& files, ScanResult& result)
{
    std::set<FolderId> reached;
    reached.insert(rootId);
    std::vector<PathString> pending(1, PathString());
    std::vector<SubFolder> folders;
    while (!pending.empty()) {
        if (CancelRequested(options)) {
            result.cancelled = true;
            return false;
        }
        PathString relative;
        relative.swap(pending.back());
        pending.pop_back();
        folders.clear();
        int error = ListFolder(base, relative, options.recursive, files, folders, options.cancel);
        if (CancelRequested(options)) {
            result.cancelled = true;
            return false;
        }
        if (error != 0)
            result.problems.push_back(ScanProblem{JoinPath(base, relative), error});
        // The folder's own sub-folders are taken before links into others,
        // so that a folder reached both ways is scanned under its own name.
        for (int pass = 0; pass < 2; pass++) {
            for (const SubFolder& sub : folders) {
                if (sub.viaLink != (pass == 1))
                    continue;
                FolderId id = FolderId();
                int idError = IdentifyFolder(base, sub, id);
                if (idError != 0) {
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
        Report(pacer, 0, files.size(), false);
    }
    return true;
}

}  // namespace

namespace {

// The listing half of a scan: the folder given looked at, then walked.
bool ListWith(const PathChar* folder, const ScanOptions& options, ProgressPacer& pacer, PathPrefix& base,
              std::vector<FoundFile>& files, ScanResult& result)
{
    PathString given = folder;
    base = PrefixOfFolder(given);
    FolderId rootId = FolderId();
    int error = LookAtRootFolder(base, rootId);
    if (error != 0) {
        result.problems.push_back(ScanProblem{given, error});
        return false;
    }
    return WalkFolders(base, options, pacer, rootId, files, result);
}

}  // namespace

ScanResult ScanReplayFolder(const PathChar* folder, const ScanOptions& options)
{
    ScanResult result;
    ProgressPacer pacer = MakePacer(options);
    PathPrefix base;
    std::vector<FoundFile> files;
    if (!ListWith(folder, options, pacer, base, files, result))
        return result;
    ReadFoundFiles(base, files, options, pacer, result);
    return result;
}

bool ListReplayFiles(const PathChar* folder, const ScanOptions& options, PathPrefix& base,
                     std::vector<FoundFile>& files, ScanResult& result)
{
    ProgressPacer pacer = MakePacer(options);
    return ListWith(folder, options, pacer, base, files, result);
}

void ReadFoundFile(const PathPrefix& prefix, FoundFile& file, ScanRow& row)
{
    ReplayBytes bytes;
    ReadRow(prefix, file, true, bytes, row);
}

std::vector<PathString> ReplayNamesInFolder(const PathChar* folder)
{
    PathPrefix base = PrefixOfFolder(folder);
    std::vector<FoundFile> files;
    std::vector<SubFolder> folders;
    ListFolder(base, PathString(), false, files, folders);
    std::sort(files.begin(), files.end(), ScanOrder);
    std::vector<PathString> names;
    names.reserve(files.size());
    for (FoundFile& file : files)
        names.push_back(std::move(file.relative));
    return names;
}

// A replay holds every field, and the game's own values in them: its gear
// steps or its track. A replay with one odd gear value stays a replay;
// bytes that match neither are not one.
RowState StateOfRead(long length, const ReplaySummary& summary)
{
    bool whole = length >= Layout::FullSize;
    bool gameValues = !summary.gearStop.stopped || summary.trackKnown;
    return whole && gameValues ? RowState::Replay : RowState::NotReplay;
}
