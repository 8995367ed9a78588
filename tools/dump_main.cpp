// tarvik-dump's run: the files and folders in turn, each replay (with
// --fields: each file's byte ranges) written in the form asked for into
// one output buffer, the exit status.
#include "dump_main.h"


#include <string>
#include <vector>

#include "compare.h"
#include "compare_many.h"
#include "difference.h"
#include "difference_many.h"
#include "dump_boards.h"
#include "dump_errors.h"
#include "dump_options.h"
#include "dump_reader.h"
#include "field_table.h"
#include "field_dump.h"
#include "native_path.h"
#include "replay_scan.h"
#include "replay_summary.h"
#include "summary_csv.h"
#include "summary_fields.h"
#include "summary_writers.h"

namespace {

// The output goes out in chunks of about this size.
constexpr size_t FlushSize = 1 << 16;

// --diff of many files compares this many fields at a time: each replay's
// summary is read for all of them at once, and only their values are kept.
constexpr size_t DiffFieldGroup = 8;

// How each file is written: the same for every file of a run, read (never
// changed) by the threads that format entries.
struct EntryForm {
    DumpForm form;
    const CodePage* replayTexts;
    CsvCells cells;
    bool fields;
};

struct DumpRun {
    EntryForm entry;
    int threads;
    FILE* out;
    FILE* err;
    std::string buffer;
    int printed = 0;
    int status = DumpAllRead;
};

void Flush(DumpRun& run)
{
    if (!run.buffer.empty())
        fwrite(run.buffer.data(), 1, run.buffer.size(), run.out);
    run.buffer.clear();
}

void CannotOpen(DumpRun& run, const char* path, const LoadResult& result)
{
    PrintCannotOpen(run.err, path, result);
    run.status = DumpSomeUnread;
}

// One file's entry into text, without what goes between two entries: the
// replay (summary) in the form asked for, or with --fields its byte ranges
// (bytes, size of them in the file: with --fields never null); any file that can be read is written,
// a replay or not, under path. Made on the thread that read the file.
void FormatEntry(const EntryForm& entry, const char* path, const ReplaySummary& summary,
                 const ReplayBytes* bytes, uint64_t size, std::string& text)
{
    text.clear();
    if (entry.fields) {
        FieldDumpInput file{path, bytes, size, entry.replayTexts};
        if (entry.form == DumpForm::Json)
            AppendFieldsJson(text, file);
        else
            AppendFieldsText(text, file);
        return;
    }
    switch (entry.form) {
    case DumpForm::Text:
        AppendSummaryText(text, path, summary, Utf8Form(*entry.replayTexts));
        break;
    case DumpForm::Json:
        AppendSummaryJson(text, path, summary, *entry.replayTexts);
        break;
    case DumpForm::Csv:
        AppendSummaryCsvRow(text, path, summary, *entry.replayTexts, entry.cells);
        break;
    case DumpForm::Html:
        break;  // only with --records
    }
}

// One entry made by FormatEntry, in its place. The gear pass's line, when
// it stopped on a value it does not know, goes to the process's standard
// error, as the viewer writes it (not with --fields).
void Print(DumpRun& run, const std::string& text, const ReplaySummary& summary)
{
    if (!run.entry.fields && summary.gearStop.stopped)
        fputs(GearRatioErrorLine, stderr);
    if (run.entry.form == DumpForm::Json)
        run.buffer += run.printed == 0 ? "\n" : ",\n";
    else if (run.entry.form == DumpForm::Text && run.printed > 0)
        run.buffer += '\n';
    run.buffer += text;
    run.printed++;
    if (run.buffer.size() >= FlushSize)
        Flush(run);
}

void DumpFolder(DumpRun& run, const char* arg, const PathString& folder, bool recursive)
{
    ScanOptions options;
    options.recursive = recursive;
    options.threads = run.threads;
    options.keepBytes = run.entry.fields;
    const EntryForm& entry = run.entry;
    options.prepare = [&entry](ScanRow& row) {
        if (row.state != RowState::Unreadable)
            FormatEntry(entry, PrintedPath(row.path).c_str(), row.summary, row.bytes, row.size, row.text);
    };
    options.row = [&run](ScanRow& row) {
        if (row.state == RowState::Unreadable)
            CannotOpen(run, PrintedPath(row.path).c_str(), row.result);
        else
            Print(run, row.text, row.summary);
    };
    ScanResult result = ScanReplayFolder(folder.c_str(), options);
    if (PrintUnreadFolders(run.err, result, folder, arg))
        run.status = DumpSomeUnread;
}

void DumpArgument(DumpRun& run, NamedFile& file, bool recursive)
{
    if (file.result.status == LoadStatus::Loaded)
        Print(run, file.text, file.summary);
    else if (file.result.status == LoadStatus::NotRegularFile && IsFolder(file.path))
        DumpFolder(run, file.arg, file.path, recursive);
    else
        CannotOpen(run, file.arg, file.result);
}

// The replays that --diff compares: each file named, each folder's
// replays in the scan's order, with the paths they are printed under.
struct DiffInputs {
    std::vector<std::string> paths;
    std::vector<ReplaySummary> summaries;
    bool trouble = false;  // a file or folder could not be read
};

// The gear pass's line, when it stopped on a value it does not know, goes
// to the process's standard error as each replay is read.
void AddDiffPath(DiffInputs& inputs, std::string path)
{
    if (inputs.summaries.back().gearStop.stopped)
        fputs(GearRatioErrorLine, stderr);
    inputs.paths.push_back(std::move(path));
}

// Reads every file and folder named; each that cannot be read is named on
// err, and the rest are still read.
void ReadDiffInputs(DiffInputs& inputs, const DumpOptions& options, int count, char** args, FILE* err)
{
    ReadNamedFiles(count, args, options.threads, nullptr, [&inputs, &options, err](NamedFile& file) {
        if (file.result.status == LoadStatus::Loaded) {
            inputs.summaries.push_back(file.summary);
            AddDiffPath(inputs, file.arg);
            return;
        }
        if (file.result.status != LoadStatus::NotRegularFile || !IsFolder(file.path)) {
            PrintCannotOpen(err, file.arg, file.result);
            inputs.trouble = true;
            return;
        }
        ScanOptions scan;
        scan.recursive = options.recursive;
        scan.threads = options.threads;
        scan.row = [&inputs, err](ScanRow& row) {
            std::string shown = PrintedPath(row.path);
            if (row.state == RowState::Unreadable) {
                PrintCannotOpen(err, shown.c_str(), row.result);
                inputs.trouble = true;
            } else {
                inputs.summaries.push_back(row.summary);
                AddDiffPath(inputs, std::move(shown));
            }
        };
        ScanResult scanned = ScanReplayFolder(file.path.c_str(), scan);
        if (PrintUnreadFolders(err, scanned, file.path, file.arg))
            inputs.trouble = true;
    });
}

// --diff of two replays or more: any that cannot be read is trouble, and
// nothing is printed. Two replays in text or JSON are compared as a pair
// (values and change); more, or CSV, a column per replay.
int RunDiff(const DumpOptions& options, int count, char** args, FILE* out, FILE* err)
{
    DiffInputs inputs;
    inputs.paths.reserve(static_cast<size_t>(count));
    inputs.summaries.reserve(static_cast<size_t>(count));
    ReadDiffInputs(inputs, options, count, args, err);
    if (inputs.trouble)
        return DumpTrouble;
    if (inputs.summaries.size() < 2)
        return DumpBadUsage(err, DiffTakesTwo, nullptr);

    std::string text;
    bool differ = false;
    if (inputs.summaries.size() == 2 && options.form != DumpForm::Csv) {
        std::vector<FieldComparison> fields = CompareSummaries(inputs.summaries[0], inputs.summaries[1]);
        const char* a = inputs.paths[0].c_str();
        const char* b = inputs.paths[1].c_str();
        if (options.form == DumpForm::Json) {
            AppendDifferenceJson(text, a, b, fields, *options.replayTexts);
            text += '\n';
        } else {
            AppendDifferenceText(text, a, b, fields, *options.replayTexts);
        }
        for (const FieldComparison& f : fields)
            differ = differ || f.differs;
        fwrite(text.data(), 1, text.size(), out);
        return differ ? DumpDiffer : DumpSame;
    }

    // A field at a time, the output handed on as it grows.
    ManyDifferenceForm form = options.form == DumpForm::Json  ? ManyDifferenceForm::Json
                              : options.form == DumpForm::Csv ? ManyDifferenceForm::Csv
                                                              : ManyDifferenceForm::Text;
    ManyDifferenceWriter writer;
    writer.form = form;
    writer.paths = &inputs.paths;
    writer.replayTexts = options.replayTexts;
    writer.cells = options.rawCells ? CsvCells::Raw : CsvCells::Defused;
    text.reserve(2 * FlushSize);
    BeginManyDifference(writer, text);
    std::vector<const FieldRow*> rows;
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row))
            rows.push_back(&row);
    }
    std::vector<const FieldRow*> group;
    std::vector<ManyFieldComparison> fields;
    for (size_t first = 0; first < rows.size(); first += DiffFieldGroup) {
        size_t end = first + DiffFieldGroup < rows.size() ? first + DiffFieldGroup : rows.size();
        group.assign(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(end));
        CompareManyFields(inputs.summaries, group, fields);
        for (const ManyFieldComparison& field : fields) {
            differ = differ || !field.odd.empty();
            AppendManyDifferenceField(writer, text, field);
            if (text.size() >= FlushSize) {
                fwrite(text.data(), 1, text.size(), out);
                text.clear();
            }
        }
    }
    EndManyDifference(writer, text);
    fwrite(text.data(), 1, text.size(), out);
    return differ ? DumpDiffer : DumpSame;
}

}  // namespace

int RunDump(int argc, char** argv, FILE* out, FILE* err)
{
    DumpOptions options;
    int end = ParseDumpOptions(argc, argv, options, out, err);
    if (end >= 0)
        return end;
    if (options.diff)
        return RunDiff(options, argc - options.first, argv + options.first, out, err);
    if (options.records || options.copies || options.history || options.progression)
        return RunBoards(options, argc, argv, out, err);

    DumpRun run{{options.form, options.replayTexts, options.rawCells ? CsvCells::Raw : CsvCells::Defused,
                 options.fields},
                options.threads, out, err, std::string()};
    run.buffer.reserve(2 * FlushSize);
    if (run.entry.form == DumpForm::Json)
        run.buffer += '[';
    else if (run.entry.form == DumpForm::Csv && !run.entry.fields)
        AppendCsvHeader(run.buffer);
    const EntryForm& entry = run.entry;
    ReadNamedFiles(
        argc - options.first, argv + options.first, options.threads,
        [&entry](NamedFile& file) {
            FormatEntry(entry, file.arg, file.summary, &file.bytes, file.facts.size, file.text);
        },
        [&run, &options](NamedFile& file) { DumpArgument(run, file, options.recursive); });
    if (run.entry.form == DumpForm::Json)
        run.buffer += run.printed == 0 ? "]\n" : "\n]\n";
    Flush(run);
    return run.status;
}
