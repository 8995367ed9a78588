// --records, --copies, --history and --progression: the files and folders
// named are read in turn, as the other forms read them; what each file
// needs is kept (its path, size and hash, and for a replay its records, or
// with its date its place in the history pool); then the files are put in
// natural order of their names, the copies found, and the boards, groups,
// timelines or progressions written.
#include "dump_boards.h"

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "copy_groups.h"
#include "dump_aliases.h"
#include "dump_errors.h"
#include "dump_reader.h"
#include "history_format.h"
#include "native_path.h"
#include "read_pool.h"
#include "records_board.h"
#include "records_format.h"
#include "records_html.h"
#include "replay_scan.h"

namespace {

struct KeptFile {
    PathString path;  // as opened; printed as PrintedPath gives it, which is
                      // the argument as given for a file named on its own
    uint64_t size;
    uint64_t headHash;
    int32_t replay;    // its index in the pool, or -1 when not a replay
};

struct BoardsRun {
    const DumpOptions* options;
    FILE* err;
    std::vector<KeptFile> files;
    RecordPool pool;
    HistoryPool history;  // --history and --progression: the replays with their dates
    Aliases aliases;
    int status = DumpAllRead;
};

// Whether the run keeps replays only (in a pool), or every file.
bool PoolsReplays(const DumpOptions& options)
{
    return options.records || options.history || options.progression;
}

// Whether the run pools records on the boards (the records' texts then
// made ready on the reading threads).
bool PoolsRecords(const DumpOptions& options)
{
    return options.records && !options.history && !options.progression;
}

// On a reading thread: a replay's records made ready for the pool, into
// text (empty for a file that is not a replay).
void PrepareForPool(const BoardsRun& run, RowState state, const ReplaySummary& summary, std::string& text)
{
    text.clear();
    if (state != RowState::Replay || !PoolsRecords(*run.options))
        return;
    PreparedRecords records;
    PrepareRecords(summary, records);
    text.assign(reinterpret_cast<const char*>(&records), sizeof records);
}

// A replay's records pooled: as the reading thread made them ready
// (prepared), or from its summary.
uint32_t PoolRecords(RecordPool& pool, const ReplaySummary& summary, const std::string& prepared)
{
    if (prepared.size() != sizeof(PreparedRecords))
        return PoolReplay(pool, summary);
    PreparedRecords records;
    memcpy(&records, prepared.data(), sizeof records);
    return PoolPreparedReplay(pool, summary, records);
}

void Keep(BoardsRun& run, PathString path, uint64_t size, uint64_t hash, int64_t modified,
          RowState state, const ReplaySummary& summary, const std::string& prepared)
{
    int32_t replay = -1;
    bool inTime = run.options->history || run.options->progression;
    if (state == RowState::Replay && inTime)
        replay = static_cast<int32_t>(PoolHistoryReplay(run.history, summary, modified));
    else if (state == RowState::Replay && run.options->records)
        replay = static_cast<int32_t>(PoolRecords(run.pool, summary, prepared));
    else if (PoolsReplays(*run.options))
        return;  // not on any board, and never a copy of a replay
    run.files.push_back(KeptFile{std::move(path), size, hash, replay});
}

void CannotOpen(BoardsRun& run, const char* path, const LoadResult& result)
{
    PrintCannotOpen(run.err, path, result);
    run.status = DumpSomeUnread;
}

void KeepFolder(BoardsRun& run, const char* arg, const PathString& folder)
{
    ScanOptions options;
    options.recursive = run.options->recursive;
    options.threads = run.options->threads;
    options.hashHeads = true;
    // Once the folder is listed (done 0): room for its files.
    options.progress = [&run](size_t done, size_t found) {
        if (done != 0 || run.files.capacity() >= run.files.size() + found)
            return;
        run.files.reserve(run.files.size() + found);
        if (run.options->records)
            run.pool.records.reserve(run.pool.records.size() + found * Layout::RecordCount);
        if (run.options->history || run.options->progression) {
            run.history.replays.reserve(run.history.replays.size() + found);
            run.history.records.records.reserve(run.history.records.records.size() + found * Layout::RecordCount);
        }
    };
    options.prepare = [&run](ScanRow& row) { PrepareForPool(run, row.state, row.summary, row.text); };
    options.row = [&run](ScanRow& row) {
        if (row.state == RowState::Unreadable)
            CannotOpen(run, PrintedPath(row.path).c_str(), row.result);
        else
            Keep(run, std::move(row.path), row.size, row.headHash, row.modified, row.state, row.summary,
                 row.text);
    };
    ScanResult result = ScanReplayFolder(folder.c_str(), options);
    if (PrintUnreadFolders(run.err, result, folder, arg))
        run.status = DumpSomeUnread;
}

void KeepArgument(BoardsRun& run, NamedFile& file)
{
    if (file.result.status == LoadStatus::Loaded) {
        Keep(run, std::move(file.path), file.facts.size, HashReplayBytes(file.bytes), file.facts.modified,
             StateOfRead(file.bytes.length, file.summary), file.summary, file.text);
    } else if (file.result.status == LoadStatus::NotRegularFile && IsFolder(file.path)) {
        KeepFolder(run, file.arg, file.path);
    } else {
        CannotOpen(run, file.arg, file.result);
    }
}

// The files in natural order of their names (ties in the order of their
// code units): indices of run.files. The files of one argument (a folder's
// rows) come in that order already; files of several are sorted unless
// they come in order.
std::vector<uint32_t> NaturalOrder(const std::vector<KeptFile>& files, bool oneArgument)
{
    std::vector<uint32_t> order(files.size());
    for (uint32_t i = 0; i < order.size(); i++)
        order[i] = i;
    auto before = [&files](uint32_t a, uint32_t b) {
        int c = NaturalCompare(files[a].path.c_str(), files[b].path.c_str());
        return c != 0 ? c < 0 : files[a].path < files[b].path;
    };
    if (!oneArgument && !std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// For each file in natural order, the natural position of the first file
// of its group of copies.
std::vector<uint32_t> FirstCopies(const std::vector<KeptFile>& files, const std::vector<uint32_t>& order)
{
    std::vector<CopyCandidate> candidates(order.size());
    for (size_t k = 0; k < order.size(); k++)
        candidates[k] = CopyCandidate{files[order[k]].size, files[order[k]].headHash};
    return FindCopies(candidates, [&](uint32_t a, uint32_t b) {
        return SameFileBytes(files[order[a]].path.c_str(), files[order[b]].path.c_str());
    });
}

// The output goes out in pieces of about this size.
constexpr size_t SpillSize = 1 << 16;

// The pooled replays in the merge's terms: each one's
// place in natural order, the first of its group of copies, its name.
struct PoolOrder {
    std::vector<uint32_t> rank;
    std::vector<uint32_t> firstOf;
    std::vector<std::string> names;
};

// Calls work(i) for each i of 0 .. count - 1 on threads threads of the
// reading pool (1: on this thread), each i once, returning once all are done.
void OnThreads(size_t count, int threads, const std::function<void(size_t)>& work)
{
    ReadInOrder(
        0, count, threads, nullptr, [&work](size_t index, size_t) { work(index); },
        [](size_t, size_t) { return true; });
}

// The names are made on threads threads in runs of this many files.
constexpr size_t NamesRunSize = 4096;

// The files' paths are moved into the names (on Linux; made anew on
// Windows): the files are not named again once the copies are found.
PoolOrder OrderOfPool(BoardsRun& run, size_t replays, const std::vector<uint32_t>& order,
                      const std::vector<uint32_t>& firstOf, int threads)
{
    PoolOrder pool;
    pool.rank.resize(replays);
    pool.firstOf.resize(replays);
    pool.names.resize(replays);
    const size_t files = order.size();
    OnThreads((files + NamesRunSize - 1) / NamesRunSize, threads, [&](size_t r) {
        const size_t end = std::min(files, (r + 1) * NamesRunSize);
        for (size_t k = r * NamesRunSize; k < end; k++) {
            KeptFile& file = run.files[order[k]];
            uint32_t replay = static_cast<uint32_t>(file.replay);
            pool.rank[replay] = static_cast<uint32_t>(k);
            pool.firstOf[replay] = static_cast<uint32_t>(run.files[order[firstOf[k]]].replay);
            pool.names[replay] = PrintedPath(std::move(file.path));
        }
    });
    return pool;
}

// The names let go on that many threads, in the runs they were made in:
// 100,000 of them freed one after another on this thread took 6 to 7 ms.
void FreeNames(PoolOrder& pool, int threads)
{
    std::vector<std::string>& names = pool.names;
    OnThreads((names.size() + NamesRunSize - 1) / NamesRunSize, threads, [&names](size_t r) {
        const size_t end = std::min(names.size(), (r + 1) * NamesRunSize);
        for (size_t k = r * NamesRunSize; k < end; k++)
            std::string().swap(names[k]);
    });
}

BoardsSpill SpillTo(FILE* out)
{
    return [out](std::string& piece) {
        if (piece.size() < SpillSize)
            return;
        fwrite(piece.data(), 1, piece.size(), out);
        piece.clear();
    };
}

// --history and --progression.
void PrintInTime(BoardsRun& run, const std::vector<uint32_t>& order, const std::vector<uint32_t>& firstOf,
                 std::string& text, FILE* out)
{
    PoolOrder pool = OrderOfPool(run, run.history.replays.size(), order, firstOf, run.options->threads);
    BoardsSpill spill = SpillTo(out);
    const HistoryOutput with{run.history, pool.names, spill, *run.options->replayTexts,
                             run.options->aliases ? &run.aliases : nullptr};
    if (run.options->progression) {
        std::vector<Progression> progressions = AllProgressions(run.history, pool.rank, pool.firstOf);
        if (run.options->form == DumpForm::Json)
            AppendProgressionsJson(text, progressions, with);
        else
            AppendProgressionsText(text, progressions, with);
        FreeNames(pool, run.options->threads);
        return;
    }
    std::vector<Timeline> timelines = AllTimelines(run.history, pool.rank, pool.firstOf);
    if (run.options->form == DumpForm::Json)
        AppendTimelinesJson(text, timelines, with);
    else if (run.options->form == DumpForm::Csv)
        AppendTimelinesCsv(text, timelines, with);
    else
        AppendTimelinesText(text, timelines, with);
    FreeNames(pool, run.options->threads);
}

// A part of the boards' output is about this many entries and holders
// (some 10 to 30 kilobytes of text): enough that a thread's part outweighs
// handing it over and printing it (each part one write, and a wake-up of
// the printing thread when it waits), few enough that the parts in flight
// hold less than the pool already does. Of 100,000 replays on 15 threads,
// parts of 128 took 40 to 65 ms to write, of 512 30 to 45 ms, with the
// same peak memory; of 2,048 the JSON's parts in flight raised it.
constexpr size_t BoardsPartSize = 512;

void PrintRecords(BoardsRun& run, const std::vector<uint32_t>& order,
                  const std::vector<uint32_t>& firstOf, std::string& text, FILE* out)
{
    PoolOrder pool = OrderOfPool(run, run.pool.replays.size(), order, firstOf, run.options->threads);
    const std::vector<std::string>& names = pool.names;
    const CodePage& page = *run.options->replayTexts;
    const Aliases* aliases = run.options->aliases ? &run.aliases : nullptr;
    const int threads = run.options->threads;
    // The boards merged, and each driver's best found, on the reading
    // threads.
    EachOnThreads each = [threads](size_t count, const std::function<void(size_t)>& work) {
        OnThreads(count, threads, work);
    };
    std::vector<RecordBoard> boards = MergeRecordBoards(run.pool, pool.rank, pool.firstOf, each);
    if (run.options->perDriver) {
        OnThreads(boards.size(), threads, [&](size_t b) {
            boards[b] = BoardOfEntries(boards[b], EachDriversBest(boards[b], aliases, page));
        });
    }
    if (run.options->form == DumpForm::Html) {
        AppendBoardsHtml(text, boards, run.options->perDriver ? "Each driver's best" : "Best times",
                         SpillTo(out), page, aliases);
        FreeNames(pool, threads);
        return;
    }
    BoardsForm form = run.options->form == DumpForm::Json ? BoardsForm::Json
                      : run.options->form == DumpForm::Csv ? BoardsForm::Csv
                                                           : BoardsForm::Text;
    // The parts written on the reading threads, each into a slot of its
    // own, and printed in order.
    std::vector<BoardsPart> parts = SplitBoards(boards, BoardsPartSize);
    std::vector<std::string> slots(ReadWindow(ThreadsForItems(threads, parts.size())));
    AppendBoardsStart(text, form);
    ReadInOrder(
        0, parts.size(), threads, nullptr,
        [&](size_t index, size_t slot) {
            // Written into a text of this thread's own, then put in its
            // slot: the slots lie side by side, and a text's length changes
            // with every piece appended.
            std::string part;
            part.swap(slots[slot]);
            part.clear();
            AppendBoardsPart(part, form, boards, parts[index], names, page, aliases);
            part.swap(slots[slot]);
        },
        [&](size_t, size_t slot) {
            if (!text.empty()) {
                fwrite(text.data(), 1, text.size(), out);
                text.clear();
            }
            fwrite(slots[slot].data(), 1, slots[slot].size(), out);
            return true;
        });
    AppendBoardsEnd(text, form, !boards.empty());
    FreeNames(pool, threads);
}

void PrintCopies(const BoardsRun& run, const std::vector<uint32_t>& order,
                 const std::vector<uint32_t>& firstOf, std::string& text)
{
    std::vector<uint64_t> sizes(order.size());
    for (size_t k = 0; k < order.size(); k++)
        sizes[k] = run.files[order[k]].size;
    // A file named twice (on its own and through its folder) is one file:
    // named once in its group, and no group on its own.
    std::vector<std::vector<uint32_t>> groups;
    for (std::vector<uint32_t>& group : CopyGroups(firstOf)) {
        std::vector<uint32_t> files;
        for (uint32_t k : group) {
            if (files.empty() || run.files[order[files.back()]].path != run.files[order[k]].path)
                files.push_back(k);
        }
        if (files.size() > 1)
            groups.push_back(std::move(files));
    }
    // Only the files of a group are named.
    std::vector<std::string> names(order.size());
    for (const std::vector<uint32_t>& group : groups) {
        for (uint32_t k : group)
            names[k] = PrintedPath(run.files[order[k]].path);
    }
    if (run.options->form == DumpForm::Json)
        AppendCopiesJson(text, groups, names, sizes);
    else
        AppendCopiesText(text, groups, names, sizes);
}

}  // namespace

int RunBoards(const DumpOptions& options, int argc, char** argv, FILE* out, FILE* err)
{
    BoardsRun run;
    run.options = &options;
    run.err = err;
    int trouble = LoadDumpAliases(options, run.aliases, err);
    if (trouble >= 0)
        return trouble;
    // Room for the files named (a folder's are counted as they come).
    size_t named = static_cast<size_t>(argc - options.first);
    run.files.reserve(named);
    if (options.records) {
        run.pool.replays.reserve(named);
        run.pool.records.reserve(named * Layout::RecordCount);
    }
    if (options.history || options.progression) {
        run.history.replays.reserve(named);
        run.history.records.records.reserve(named * Layout::RecordCount);
    }
    ReadNamedFiles(
        argc - options.first, argv + options.first, options.threads,
        [&run](NamedFile& file) {
            PrepareForPool(run, StateOfRead(file.bytes.length, file.summary), file.summary, file.text);
        },
        [&run](NamedFile& file) { KeepArgument(run, file); });
    std::vector<uint32_t> order = NaturalOrder(run.files, argc - options.first == 1);
    std::vector<uint32_t> firstOf = FirstCopies(run.files, order);
    std::string text;
    if (options.history || options.progression)
        PrintInTime(run, order, firstOf, text, out);
    else if (options.records)
        PrintRecords(run, order, firstOf, text, out);
    else
        PrintCopies(run, order, firstOf, text);
    fwrite(text.data(), 1, text.size(), out);
    return run.status;
}
