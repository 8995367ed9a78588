// libFuzzer entry: arbitrary bytes as a replay, summarised from memory as
// the viewer's load summarises a file's bytes (several loads in a row into
// the one summary), checked against a model of the bytes; its two halves
// as two replays, compared both ways, their records merged into boards.
// That on every input; one in four (by a hash of its bytes, so that the
// same input always gets the same checks) also compares the halves and the
// whole as three replays against a model of the majority. One input in 32
// is also shown as tarvik-dump shows it, written as CSV, JSON and the
// halves' difference (one in four of them the three's too), each parsed
// back, the three's majority found in a longer row, its boards written as
// JSON and parsed back, and its byte ranges (--fields, text and JSON) read
// back against its bytes, and its halves, the whole and a copy, with dates
// taken from its bytes, put in time: their timelines and progressions
// written as --history --json and --progression --json write them and
// parsed back. One input in 128 (among those), and every input that is
// replayed rather than fuzzed, goes through a file as well: written,
// loaded by the file's one read, and given to tarvik-dump's command lines.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "caption.h"
#include "compare.h"
#include "compare_many.h"
#include "csv_reader.h"
#include "difference.h"
#include "difference_many.h"
#include "dump_main.h"
#include "field_dump.h"
#include "field_dump_check.h"
#include "field_table.h"
#include "fuzz_harness.h"
#include "history_format.h"
#include "json_writer.h"
#include "records_board.h"
#include "records_format.h"
#include "records_html.h"
#include "replay_date.h"
#include "replay_history.h"
#include "replay_summary.h"
#include "spreadsheet_cell.h"
#include "summary_csv.h"
#include "summary_writers.h"
#include "summary_model.h"
#include "text_encoding.h"
#include "shown_text.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder and file per process (libFuzzer's -fork and -jobs run
// several), under TMPDIR.
std::string ScratchDir;
std::string ScratchPath;
std::string FifoPath;  // a FIFO without a writer: opening it must not wait

// The summary the loads go into, one after another.
ReplaySummary Summary;

// The longest display path taken from the end of an input.
const size_t PathTextMax = 400;

// Whether every input goes through a file too (FuzzEveryInputThroughAFile).
bool EveryInputThroughAFile = false;

void RemoveScratch()
{
    std::error_code ec;
    fs::remove_all(ScratchDir, ec);
}

// A new file each time: the file system flushes a file cut to nothing and
// written again when it is closed (the most of a millisecond on a busy
// disk), not a new one.
void WriteScratch(const uint8_t* data, size_t size)
{
    Require(unlink(ScratchPath.c_str()) == 0 || errno == ENOENT, "cannot remove the scratch file");
    FILE* file = fopen(ScratchPath.c_str(), "wb");
    Require(file != nullptr, "cannot write the scratch file");
    Require(size == 0 || fwrite(data, 1, size, file) == size, "cannot write the scratch file");
    Require(fclose(file) == 0, "cannot write the scratch file");
}

// Loads the bytes from memory into the summary and checks it against them.
ReplaySummary LoadChecked(const uint8_t* data, size_t size)
{
    ReplayBytes bytes;
    ReplayBytesOf(data, size, bytes);
    Require(bytes.length == static_cast<long>(size < sizeof bytes.data ? size : sizeof bytes.data),
            "the bytes in memory taken short");
    SummarizeReplay(bytes, Summary);
    CheckSummaryMatchesBytes(data, size, Summary);
    ReplaySummary copy;
    memcpy(&copy, &Summary, sizeof copy);
    return copy;
}

// Field by field: a text's bytes after its NUL are not part of it.
bool SameSummary(const ReplaySummary& a, const ReplaySummary& b)
{
    bool same = strcmp(a.trackName, b.trackName) == 0 && strcmp(a.driverName, b.driverName) == 0 &&
                strcmp(a.carName, b.carName) == 0 && a.direction == b.direction &&
                strcmp(LapsText(a).c_str(), LapsText(b).c_str()) == 0 && a.downforceLeft == b.downforceLeft &&
                a.downforceRight == b.downforceRight && a.tirePressureLeft == b.tirePressureLeft &&
                a.tirePressureRight == b.tirePressureRight && a.brakeBalance == b.brakeBalance &&
                a.rideHeight == b.rideHeight && a.travel == b.travel && a.toeIn == b.toeIn &&
                a.stiffness == b.stiffness && a.automaticFlag == b.automaticFlag &&
                a.damageFlag == b.damageFlag && a.timeTableSelector == b.timeTableSelector;
    for (int k = 0; k < GearCount; k++)
        same = same && strcmp(GearLabel(a, k).c_str(), GearLabel(b, k).c_str()) == 0;
    for (int k = 0; k < Layout::RecordCount; k++) {
        const RecordEntry& x = a.records[k];
        const RecordEntry& y = b.records[k];
        same = same && strcmp(x.name, y.name) == 0 && strcmp(x.car, y.car) == 0 &&
               strcmp(TimeText(x).c_str(), TimeText(y).c_str()) == 0 && x.ticks == y.ticks;
    }
    return same;
}

// Paths that cannot be opened (missing, a directory, a device, a FIFO)
// leave the summary as it was.
void CheckUnopenable()
{
    ReplaySummary before;
    memcpy(&before, &Summary, sizeof before);
    std::string missing = ScratchDir + "/missing.rpl";
    Require(LoadReplaySummary(missing.c_str(), Summary).status == LoadStatus::NotFound,
            "a missing file loaded");
    Require(LoadReplaySummary(ScratchDir.c_str(), Summary).status == LoadStatus::NotRegularFile,
            "a directory loaded");
    Require(LoadReplaySummary("/dev/null", Summary).status == LoadStatus::NotRegularFile,
            "a device loaded");
    // and did not wait
    Require(LoadReplaySummary(FifoPath.c_str(), Summary).status == LoadStatus::NotRegularFile,
            "a FIFO loaded");
    Require(SameSummary(before, Summary), "a failed load changed the summary");
}

void CheckFormats(const char* path, const ReplaySummary& s)
{
    CheckCaption(path);
    // The path as given: UTF-8 kept, the rest replaced as the JSON
    // library's replacing serialiser does it.
    std::string shownPath;
    AppendUtf8Replacing(shownPath, path, strlen(path));
    std::string libraryQuoted = nlohmann::json(std::string(path))
                                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string quoted;
    AppendJsonQuoted(quoted, shownPath);
    Require(quoted == libraryQuoted, "a file name replaced otherwise than the JSON library does");
    Require(IsValidUtf8(shownPath), "a replaced file name is not UTF-8");

    // The first line is the file name as given, the caption line is made
    // of it too; the rest is UTF-8.
    std::string text = FormatSummaryText(path, s);
    std::string given = std::string(path) + "\n";
    Require(text.compare(0, given.size(), given) == 0, "text output's first line");
    char caption[CaptionSize];
    FormatCaption(path, caption);
    std::string captionLine = std::string("  Caption:              ") + caption + "\n";
    Require(text.compare(given.size(), captionLine.size(), captionLine) == 0,
            "text output's caption line");
    Require(IsValidUtf8(text.substr(given.size() + captionLine.size())), "text output is not UTF-8");

    std::string json = FormatSummaryJson(path, s);
    Require(IsValidUtf8(json), "JSON output is not UTF-8");
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    Require(!doc.is_discarded() && doc.is_object(), "JSON output does not parse");
    Require(doc["file"] == shownPath, "JSON file");
    Require(doc["driver"] == Cp1252ToUtf8(s.driverName), "JSON driver");
    Require(doc["track"] == Cp1252ToUtf8(s.trackName), "JSON track");
    const nlohmann::json& records = doc["records"];
    Require(records.is_array() && records.size() == Layout::RecordCount, "JSON records");
    for (int k = 0; k < Layout::RecordCount; k++) {
        Require(records[k]["ticks"] == s.records[k].ticks, "JSON ticks");
        Require(records[k]["name"] == Cp1252ToUtf8(s.records[k].name), "JSON record name");
        Require(records[k]["time"] == TimeText(s.records[k]).c_str(), "JSON time");
    }
}

// Fields of a and b in the comparison's terms, worked out here: the ones
// whose shown texts differ.
std::vector<std::string> DifferingFieldsOf(const std::vector<FieldComparison>& fields)
{
    std::vector<std::string> names;
    for (const FieldComparison& f : fields) {
        if (f.differs)
            names.push_back(f.name);
    }
    return names;
}

// B - A read as A - B: the sign turned.
std::string Negated(const std::string& change)
{
    if (change.empty())
        return change;
    return (change[0] == '-' ? "+" : "-") + change.substr(1);
}

// The comparison of a with b against b with a (and with itself, against
// a with a); gives the comparison of a with b.
std::vector<FieldComparison> CheckComparison(const ReplaySummary& a, const ReplaySummary& b, bool itself)
{
    std::vector<FieldComparison> ab = CompareSummaries(a, b);
    std::vector<FieldComparison> ba = CompareSummaries(b, a);
    Require(ab.size() == ba.size(), "the comparison's length depends on the order");
    for (size_t i = 0; i < ab.size(); i++) {
        const FieldComparison& f = ab[i];
        const FieldComparison& g = ba[i];
        Require(f.name == g.name && f.a == g.b && f.b == g.a && f.differs == g.differs &&
                    f.numeric == g.numeric,
                "the comparison is not symmetric");
        // The same bytes differ when one is the file's text and the other
        // the program's (a track's name as the file holds it and as the
        // table of tracks names it): they are shown in different code pages.
        Require(f.differs == (f.a != f.b || f.aFileText != f.bFileText),
                "a field differs without its values differing");
        Require(g.change == Negated(f.change), "the change the other way is not negated");
        Require(f.change.empty() == !(f.differs && f.numeric), "a change where none is due");
    }
    if (itself) {
        for (const FieldComparison& f : CompareSummaries(a, a))
            Require(!f.differs, "a summary differs from itself");
    }
    // Fields the summaries hold as texts, against the comparison.
    Require((strcmp(a.driverName, b.driverName) != 0) == ab[1].differs, "Driver compared wrongly");
    Require((strcmp(a.carName, b.carName) != 0) == ab[2].differs, "Car compared wrongly");
    for (int k = 0; k < Layout::RecordCount; k++) {
        const FieldComparison& name = ab[ab.size() - 3 * (Layout::RecordCount - k)];
        Require((strcmp(a.records[k].name, b.records[k].name) != 0) == name.differs,
                "a record name compared wrongly");
    }
    return ab;
}

// The difference of pathA and pathB (their comparison ab) as JSON names
// exactly the differing fields; as text too.
void CheckDifference(const char* pathA, const char* pathB, const std::vector<FieldComparison>& ab)
{
    std::string json;
    AppendDifferenceJson(json, pathA, pathB, ab);
    Require(IsValidUtf8(json), "the difference's JSON is not UTF-8");
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    Require(!doc.is_discarded() && doc.is_object() && doc["differences"].is_array(),
            "the difference's JSON does not parse");
    std::vector<std::string> want = DifferingFieldsOf(ab);
    const nlohmann::json& listed = doc["differences"];
    Require(listed.size() == want.size(), "the difference lists other fields");
    size_t i = 0;
    for (const FieldComparison& f : ab) {
        if (!f.differs)
            continue;
        Require(listed[i]["field"] == f.name, "the difference lists another field");
        Require(listed[i]["a"] != listed[i]["b"] || f.aFileText != f.bFileText,
                "the difference lists equal values");
        i++;
    }
    // As text: a line for each differing field after the header line,
    // or "none" on it.
    std::string text;
    AppendDifferenceText(text, pathA, pathB, ab);
    std::string head = std::string("Differences between ") + pathA + " and " + pathB;
    Require(text.compare(0, head.size(), head) == 0, "the difference's header line");
    std::string rest = text.substr(head.size());
    Require(want.empty() == (rest == ": none\n"), "the difference's text says none wrongly");
    size_t at = 0;
    for (const std::string& name : want) {
        at = rest.find("\n" + Cp1252ToUtf8(name.c_str()) + ": ", at);
        Require(at != std::string::npos, "the difference's text lacks a differing field");
        at++;
    }
}

// Two values alike as the model tells them: the same bytes, and both or
// neither the file's text.
bool AlikeInModel(const FieldValue& x, const FieldValue& y)
{
    return x.fileText == y.fileText && strcmp(x.text, y.text) == 0;
}

// The majority of count values as a plain model finds it: each value's
// count, the first of the most often held; odd the places not alike it.
size_t ModelMajority(const FieldValue* values, size_t count, std::vector<size_t>& odd)
{
    size_t best = 0, bestCount = 0;
    for (size_t i = 0; i < count; i++) {
        size_t held = 0;
        for (size_t j = 0; j < count; j++)
            held += AlikeInModel(values[i], values[j]) ? 1 : 0;
        if (held > bestCount) {
            best = i;
            bestCount = held;
        }
    }
    odd.clear();
    for (size_t i = 0; i < count; i++) {
        if (!AlikeInModel(values[i], values[best]))
            odd.push_back(i);
    }
    return best;
}

// The rows a comparison of many summaries has, made once.
const std::vector<const FieldRow*>& ShownRows()
{
    static const std::vector<const FieldRow*> rows = [] {
        std::vector<const FieldRow*> shown;
        for (const FieldRow& row : FieldRows()) {
            if (IsShownField(row))
                shown.push_back(&row);
        }
        return shown;
    }();
    return rows;
}

// The comparison of three summaries (a, b, c) field by field against the
// model: the names and the values of a and b those of their comparison as
// a pair (ab), the majority and the odd places the model's. With many, the
// three values also in a longer row (its pattern from pick) where they are
// not all the same, so that ties and classes of several values come up.
// Gives the comparison.
const std::vector<ManyFieldComparison>& CheckManyComparison(const ReplaySummary& a, const ReplaySummary& b,
                                                            const ReplaySummary& c,
                                                            const std::vector<FieldComparison>& ab, bool many,
                                                            uint32_t pick)
{
    static std::vector<ReplaySummary> three(3);
    static std::vector<ManyFieldComparison> fields;
    static std::vector<size_t> odd, modelOdd;  // for the longer row
    memcpy(&three[0], &a, sizeof a);
    memcpy(&three[1], &b, sizeof b);
    memcpy(&three[2], &c, sizeof c);
    CompareManyFields(three, ShownRows(), fields);
    Require(fields.size() == ab.size(), "the comparison of three has other fields than that of two");
    for (size_t k = 0; k < fields.size(); k++) {
        const ManyFieldComparison& f = fields[k];
        const FieldComparison& pair = ab[k];
        Require(f.values.size() == 3 && pair.name == f.name, "the comparison of three names another field");
        Require(pair.a == f.values[0].text && pair.aFileText == f.values[0].fileText && pair.b == f.values[1].text &&
                    pair.bFileText == f.values[1].fileText,
                "the comparison of three shows other values than that of two");
        // The model for three: each value's count from the three pairs.
        const FieldValue* v = f.values.data();
        const bool xy = AlikeInModel(v[0], v[1]), xz = AlikeInModel(v[0], v[2]), yz = AlikeInModel(v[1], v[2]);
        Require(xy == !pair.differs, "the comparison of three tells a and b apart otherwise than that of two");
        const int held[3] = {1 + xy + xz, 1 + xy + yz, 1 + xz + yz};
        size_t majority = 0;
        for (size_t i = 1; i < 3; i++)
            majority = held[i] > held[majority] ? i : majority;
        const bool alike[3][3] = {{true, xy, xz}, {xy, true, yz}, {xz, yz, true}};
        const bool oddAt[3] = {!alike[0][majority], !alike[1][majority], !alike[2][majority]};
        bool same = f.majority == majority && f.odd.size() == static_cast<size_t>(oddAt[0] + oddAt[1] + oddAt[2]);
        for (size_t place : f.odd)
            same = same && place < 3 && oddAt[place];
        Require(same, "the majority of three is not the model's");
    }
    if (!many)
        return fields;
    // Eleven values, each one of the three as two bits of pick choose, in
    // the fields where the three are not all the same.
    FieldValue row[11];
    for (const ManyFieldComparison& f : fields) {
        if (f.odd.empty())
            continue;
        for (size_t i = 0; i < 11; i++)
            memcpy(&row[i], &f.values[(pick >> (2 * i)) % 4 % 3], sizeof row[i]);
        size_t majority = ModelMajority(row, 11, modelOdd);
        Require(FieldMajority(row, 11, odd) == majority && odd == modelOdd, "the majority of eleven is not the model's");
    }
    return fields;
}

// --diff of three replays through the writers, in memory, as tarvik-dump
// hands its output on: the JSON parses back to the files, and to the
// fields with odd values, each with its values and odd places; the CSV is
// strict RFC 4180, a header and a row per such field; the text names each
// such field in order, or says none.
void CheckManyDifference(const char* const paths[3], const std::vector<ManyFieldComparison>& fields)
{
    std::vector<std::string> files(paths, paths + 3);
    std::vector<const ManyFieldComparison*> differing;
    for (const ManyFieldComparison& f : fields) {
        if (!f.odd.empty())
            differing.push_back(&f);
    }
    std::string out[3];
    const ManyDifferenceForm forms[3] = {ManyDifferenceForm::Text, ManyDifferenceForm::Json, ManyDifferenceForm::Csv};
    for (int k = 0; k < 3; k++) {
        ManyDifferenceWriter w;
        w.form = forms[k];
        w.paths = &files;
        BeginManyDifference(w, out[k]);
        for (const ManyFieldComparison& f : fields)
            AppendManyDifferenceField(w, out[k], f);
        EndManyDifference(w, out[k]);
    }

    Require(IsValidUtf8(out[1]), "the JSON of three is not UTF-8");
    nlohmann::json doc = nlohmann::json::parse(out[1], nullptr, false);
    Require(!doc.is_discarded() && doc.is_object() && doc["files"].size() == 3 && doc["differences"].is_array(),
            "the JSON of three does not parse");
    for (int i = 0; i < 3; i++) {
        std::string shown;
        AppendUtf8Replacing(shown, paths[i], strlen(paths[i]));
        Require(doc["files"][i] == shown, "the JSON of three names another file");
    }
    const nlohmann::json& listed = doc["differences"];
    Require(listed.size() == differing.size(), "the JSON of three lists other fields");
    for (size_t d = 0; d < differing.size(); d++) {
        const ManyFieldComparison& f = *differing[d];
        Require(listed[d]["field"] == Cp1252ToUtf8(f.name), "the JSON of three lists another field");
        Require(listed[d]["odd"] == f.odd, "the JSON of three gives other odd places");
        for (int i = 0; i < 3; i++) {
            std::string value;
            AppendDecodedUtf8(value, f.values[i].text, ProgramCodePage());
            Require(listed[d]["values"][i] == value, "the JSON of three gives another value");
        }
    }

    Require(IsValidUtf8(out[2]), "the CSV of three is not UTF-8");
    std::vector<CsvRecord> records;
    std::string why;
    Require(ReadStrictCsv(out[2], records, &why), "the CSV of three is not strict RFC 4180");
    Require(records.size() == differing.size() + 1, "the CSV of three has other rows");
    for (const CsvRecord& record : records)
        Require(record.size() == 4, "a CSV row of three of another length");
    for (size_t d = 0; d < differing.size(); d++)
        Require(records[d + 1][0] == Cp1252ToUtf8(differing[d]->name), "the CSV of three names another field");

    std::string head = std::string("Differences between ") + paths[0] + ", " + paths[1] + " and " + paths[2];
    Require(out[0].compare(0, head.size(), head) == 0, "the text of three's first line");
    std::string rest = out[0].substr(head.size());
    Require(differing.empty() == (rest == ": none\n"), "the text of three says none wrongly");
    size_t at = 0;
    for (const ManyFieldComparison* f : differing) {
        at = rest.find("\n" + Cp1252ToUtf8(f->name) + ": ", at);
        Require(at != std::string::npos, "the text of three lacks a field with an odd value");
        at++;
    }
}

// A text cell as --csv writes it: guarded when a spreadsheet would run it.
std::string DefusedText(std::string utf8, CsvCells cells)
{
    if (cells == CsvCells::Defused)
        DefuseCell(utf8);
    return utf8;
}

void CheckCsv(const char* const paths[], const ReplaySummary* const summaries[], int count)
{
    for (CsvCells cells : {CsvCells::Defused, CsvCells::Raw}) {
        std::string text;
        AppendCsvHeader(text);
        for (int i = 0; i < count; i++)
            AppendSummaryCsvRow(text, paths[i], *summaries[i], ProgramCodePage(), cells);
        Require(IsValidUtf8(text), "the CSV is not UTF-8");
        std::vector<CsvRecord> records;
        std::string why;
        Require(ReadStrictCsv(text, records, &why), "the CSV is not strict RFC 4180");
        Require(records.size() == static_cast<size_t>(count) + 1, "the CSV has other rows");
        for (int i = 0; i < count; i++) {
            const CsvRecord& row = records[static_cast<size_t>(i) + 1];
            Require(row.size() == records[0].size() && row.size() == static_cast<size_t>(CsvColumnCount()),
                    "a CSV row of another length");
            std::string path;
            AppendUtf8Replacing(path, paths[i], strlen(paths[i]));
            const ReplaySummary& s = *summaries[i];
            Require(row[0] == DefusedText(path, cells), "CSV file");
            Require(row[1] == DefusedText(Cp1252ToUtf8(s.trackName), cells), "CSV track");
            Require(row[2] == DefusedText(Cp1252ToUtf8(s.driverName), cells), "CSV driver");
            Require(row[3] == DefusedText(Cp1252ToUtf8(s.carName), cells), "CSV car");
            Require(row[row.size() - 3] == DefusedText(Cp1252ToUtf8(s.records[7].name), cells),
                    "CSV record 8 name");
            Require(row[row.size() - 1] == TimeText(s.records[7]).c_str(), "CSV record 8 time");
        }
    }
}

// tarvik-dump in-process on the scratch file: exit 0, nothing on its error
// stream, the same summary as the viewer's load and the same output as the
// formatting of that summary.
void CheckDump(const ReplaySummary& expected, bool json)
{
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0;
    size_t errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    Require(out && err, "open_memstream");
    std::string path = ScratchPath;
    char name[] = "tarvik-dump";
    char option[] = "--json";
    char* argv[] = {name, option, &path[0], nullptr};
    int status = json ? RunDump(3, argv, out, err) : RunDump(2, argv + 1, out, err);
    fclose(out);
    fclose(err);
    std::string printed(outText, outSize);
    std::string errors(errText, errSize);
    free(outText);
    free(errText);

    Require(status == 0, "tarvik-dump did not exit 0 on a regular file");
    Require(errors.empty(), "tarvik-dump wrote to its error stream");
    if (json) {
        // The object byte for byte, the list around it parsed back with the
        // object put as null.
        std::string object = FormatSummaryJson(path.c_str(), expected);
        size_t at = printed.find(object);
        Require(at != std::string::npos, "tarvik-dump --json object");
        std::string list = printed.substr(0, at) + "null" + printed.substr(at + object.size());
        nlohmann::json doc = nlohmann::json::parse(list, nullptr, false);
        Require(!doc.is_discarded() && doc.is_array() && doc.size() == 1 && doc[0].is_null(),
                "tarvik-dump --json output");
    } else {
        Require(printed == FormatSummaryText(path.c_str(), expected), "tarvik-dump text output");
    }
}

struct Captured {
    int status;
    std::string out;
    std::string err;
};

// RunDump in-process on args (the program's name first), its two streams
// kept in memory.
Captured RunDumpCaptured(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0;
    size_t errSize = 0;
    FILE* out = open_memstream(&outText, &outSize);
    FILE* err = open_memstream(&errText, &errSize);
    Require(out && err, "open_memstream");
    Captured c;
    c.status = RunDump(static_cast<int>(args.size()), argv.data(), out, err);
    fclose(out);
    fclose(err);
    c.out.assign(outText, outSize);
    c.err.assign(errText, errSize);
    free(outText);
    free(errText);
    return c;
}

// The byte ranges of the input last written, as CheckFields made and
// checked them: tarvik-dump --fields on the file of the same bytes must
// print them byte for byte.
struct CheckedRanges {
    std::string json;
    std::string text;
};
CheckedRanges Ranges;

// The byte ranges of data, as --fields writes them for a file of them: as
// JSON, the ranges cover the 4,583 bytes read exactly, in the table's
// order, and their hex is those bytes (zeros past the end); as text, the
// same. Kept in Ranges.
void CheckFields(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> held(data, data + size);
    ReplayBytes bytes;
    ReplayBytesOf(data, size, bytes);
    FieldDumpInput file{ScratchPath.c_str(), &bytes, size};
    std::string& json = Ranges.json;
    json.clear();
    AppendFieldsJson(json, file);
    Require(IsValidUtf8(json), "the ranges' JSON is not UTF-8");
    std::string why = CheckFieldsJsonText(json, held, static_cast<long>(size));
    if (!why.empty())
        fprintf(stderr, "%s", why.c_str());
    Require(why.empty(), "the ranges' JSON is not the bytes read");

    std::string& text = Ranges.text;
    text.clear();
    AppendFieldsText(text, file);
    Require(IsValidUtf8(text), "the ranges' text is not UTF-8");
    why = CheckFieldsText(text, ScratchPath, held);
    if (!why.empty())
        fprintf(stderr, "%s", why.c_str());
    Require(why.empty(), "the ranges' text is not the bytes read");
}

// tarvik-dump --fields on the scratch file, which holds the bytes that
// CheckFields took from memory: their ranges as CheckFields checked them,
// byte for byte, as text alone and as JSON in a list of one (the list
// parsed back with the ranges' object put as null).
void CheckFieldsDump()
{
    Captured json = RunDumpCaptured({"tarvik-dump", "--fields", "--json", ScratchPath});
    Require(json.status == 0 && json.err.empty(), "tarvik-dump --fields --json on a regular file");
    Require(IsValidUtf8(json.out), "tarvik-dump --fields --json output is not UTF-8");
    size_t at = json.out.find(Ranges.json);
    Require(at != std::string::npos, "tarvik-dump --fields --json ranges are not those of the bytes in memory");
    std::string list = json.out.substr(0, at) + "null" + json.out.substr(at + Ranges.json.size());
    nlohmann::json doc = nlohmann::json::parse(list, nullptr, false);
    Require(!doc.is_discarded() && doc.is_array() && doc.size() == 1 && doc[0].is_null(),
            "tarvik-dump --fields --json output");

    Captured text = RunDumpCaptured({"tarvik-dump", "--fields", ScratchPath});
    Require(text.status == 0 && text.err.empty(), "tarvik-dump --fields on a regular file");
    Require(text.out == Ranges.text, "tarvik-dump --fields text is not the ranges of the bytes in memory");
}

// Command lines around the scratch file ("@" stands for it, "@missing" for
// a path that does not exist, "@dir" for the scratch folder), with the exit
// status each must give.
struct CommandLine {
    const char* args[5];
    int status;
};

const CommandLine CommandLineTable[] = {
    {{"--help"}, 0},
    {{"--version"}, 0},
    {{}, 2},
    {{"--json"}, 2},
    {{"--bogus", "@"}, 2},
    {{"--", "@"}, 0},
    {{"@", "@"}, 0},
    {{"--json", "@missing", "@dir", "@"}, 1},
    {{"@missing"}, 1},
    {{"/dev/null"}, 1},
    {{"--csv", "@", "@"}, 0},
    {{"--csv", "--json", "@"}, 2},
    {{"--csv-raw", "@", "@"}, 0},
    {{"--csv-raw", "--diff", "@", "@"}, 0},
    {{"--diff", "@", "@"}, 0},
    {{"--diff", "--csv", "@", "@", "@"}, 0},
    {{"--diff", "--json", "@", "@"}, 0},
    {{"--diff", "--json", "@", "@", "@"}, 0},
    {{"--diff", "@", "@", "@"}, 0},
    {{"--diff", "--csv", "@", "@missing", "@"}, 2},
    {{"--diff", "@", "@missing"}, 2},
    {{"--diff", "@"}, 2},
    {{"-r", "--json", "@dir"}, 1},  // the FIFO in it is a row that cannot be read
    {{"--records", "--json", "@", "@"}, 0},
    {{"--records", "--csv", "@dir"}, 1},
    {{"--copies", "--json", "@", "@"}, 0},
    {{"--copies", "@", "@missing"}, 1},
    {{"--fields", "@", "@"}, 0},
    {{"--fields", "--json", "@missing", "@"}, 1},
    {{"--fields", "-r", "@dir"}, 1},
    {{"--fields", "--csv", "@"}, 2},
    {{"--fields", "--diff", "@", "@"}, 2},
};

void CheckDumpCommandLine(unsigned char pick)
{
    const CommandLine& line =
        CommandLineTable[pick % (sizeof CommandLineTable / sizeof CommandLineTable[0])];
    std::vector<std::string> args = {"tarvik-dump"};
    for (const char* a : line.args) {
        if (!a)
            break;
        std::string arg = a;
        if (arg == "@")
            arg = ScratchPath;
        else if (arg == "@missing")
            arg = ScratchDir + "/missing.rpl";
        else if (arg == "@dir")
            arg = ScratchDir;
        args.push_back(arg);
    }
    Captured run = RunDumpCaptured(args);
    int status = run.status;
    const std::string& printed = run.out;
    const std::string& errors = run.err;
    Require(status == line.status, "tarvik-dump's exit status for a command line");
    Require(IsValidUtf8(printed), "tarvik-dump's output is not UTF-8");
    Require((status == 0) == errors.empty(), "tarvik-dump's error stream and exit status disagree");
}

// The boards as a page: UTF-8 with no control character but its line ends,
// every '<' one of the page's own tags (no text of a replay is markup), a
// row per entry.
void CheckBoardsHtml(const std::vector<RecordBoard>& boards)
{
    static const char* const PageTagTable[] = {
        "<!DOCTYPE html>", "<html lang=\"en\">", "</html>", "<head>", "</head>", "<meta charset=\"utf-8\">",
        "<title>", "</title>", "<style>", "</style>", "<body>", "</body>", "<h1>", "</h1>", "<table>", "</table>",
        "<caption>", "</caption>", "<thead>", "</thead>", "<tbody>", "</tbody>", "<tr>", "</tr>",
        "<th scope=\"col\">", "</th>", "<td class=\"number\">", "<td>", "</td>",
    };
    std::string page;
    AppendBoardsHtml(page, boards, "Best times");
    Require(IsValidUtf8(page), "the boards' page is not UTF-8");
    size_t rows = 0;
    size_t entries = 0;
    for (const RecordBoard& board : boards)
        entries += board.entries.size();
    for (size_t at = 0; at < page.size(); at++) {
        unsigned char c = static_cast<unsigned char>(page[at]);
        Require(c >= 0x20 || c == '\n', "a control character on the boards' page");
        if (c != '<')
            continue;
        bool own = false;
        for (const char* tag : PageTagTable)
            own = own || page.compare(at, strlen(tag), tag) == 0;
        Require(own, "markup on the boards' page that is not the page's own");
        rows += page.compare(at, 9, "<tr><td c") == 0;
    }
    Require(rows == entries, "the boards' page has not a row per entry");
}

// Two replays' records merged into boards: every record with a name is on
// its board; each entry is there once, in order of time, name and car (as
// bytes), held by one replay or both. With written, the boards as JSON too,
// parsed back: placed 1, 2, 3 ..., each entry under its files.
void CheckRecordsMerge(const ReplaySummary& a, const char* pathA, const ReplaySummary& b,
                       const char* pathB, bool written)
{
    RecordPool pool;
    PoolReplay(pool, a);
    PoolReplay(pool, b);
    std::vector<RecordBoard> boards = MergeRecordBoards(pool, {1, 0}, {});
    size_t held = 0;
    for (const RecordBoard& board : boards) {
        for (size_t e = 0; e < board.entries.size(); e++) {
            const BoardEntry& onBoard = board.entries[e];
            const RecordText& entry = *onBoard.text;
            Require(entry.name[0] != '\0', "an empty place on a board");
            Require(onBoard.holderCount >= 1 && onBoard.holderCount <= 2, "an entry's replays");
            held += onBoard.holderCount;
            if (e == 0)
                continue;
            const BoardEntry& beforeOnBoard = board.entries[e - 1];
            const RecordText& before = *beforeOnBoard.text;
            int order = beforeOnBoard.ticks < onBoard.ticks ? -1 : beforeOnBoard.ticks > onBoard.ticks ? 1 : 0;
            if (order == 0)
                order = strcmp(before.name, entry.name);
            if (order == 0)
                order = strcmp(before.car, entry.car);
            Require(order < 0, "a board's entries out of order, or one twice");
        }
    }
    // Every record with a name is held: once per replay, fewer when a
    // replay holds the same entry twice.
    size_t named = 0;
    for (const ReplaySummary* s : {&a, &b}) {
        for (int k = 0; k < Layout::RecordCount; k++) {
            const RecordEntry& r = s->records[k];
            bool again = false;
            for (int j = 0; j < k && !again; j++) {
                const RecordEntry& q = s->records[j];
                again = q.ticks == r.ticks && strcmp(q.name, r.name) == 0 && strcmp(q.car, r.car) == 0;
            }
            named += r.name[0] && !again;
        }
    }
    Require(held == named, "a record missing from the boards, or held twice");
    if (!written)
        return;

    std::vector<std::string> names = {pathA, pathB};
    std::string json;
    AppendBoardsJson(json, boards, names);
    Require(IsValidUtf8(json), "the boards' JSON is not UTF-8");
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    Require(!doc.is_discarded() && doc.is_array() && doc.size() == boards.size(),
            "the boards' JSON does not parse back");
    for (size_t k = 0; k < boards.size(); k++) {
        const RecordBoard& board = boards[k];
        const nlohmann::json& records = doc[k]["records"];
        Require(records.is_array() && records.size() == board.entries.size(), "a board's entries");
        Require(doc[k]["direction"].is_null() == (board.direction == nullptr), "a board's direction");
        for (size_t e = 0; e < board.entries.size(); e++) {
            const BoardEntry& onBoard = board.entries[e];
            const RecordText& entry = *onBoard.text;
            const nlohmann::json& shown = records[e];
            Require(shown["place"] == e + 1 && shown["ticks"] == onBoard.ticks, "an entry's place or time");
            Require(shown["name"] == Cp1252ToUtf8(entry.name) && shown["car"] == Cp1252ToUtf8(entry.car),
                    "an entry's texts");
            Require(shown["replays"].size() == onBoard.holderCount, "an entry's replays");
            // pathB (rank 0) comes before pathA.
            if (onBoard.holderCount == 2)
                Require(shown["replays"][0] == std::string(pathB), "an entry's replays out of natural order");
        }
    }
    CheckBoardsHtml(boards);
}

// A date from the input's bytes: eight of them from at on (wrapping round),
// any int64; odd k only their low 32 bits, a date of 1901 to 2038.
int64_t DateOfInput(const uint8_t* data, size_t size, int k)
{
    uint64_t word = 0;
    for (int i = 0; i < 8 && size > 0; i++)
        word |= static_cast<uint64_t>(data[(static_cast<size_t>(k) * 8 + i) % size]) << (8 * i);
    return k % 2 ? static_cast<int32_t>(word) : static_cast<int64_t>(word);
}

// The best of a replay's records whose name is its driver's.
bool BestOf(const ReplaySummary& s, int32_t& best)
{
    bool any = false;
    for (const RecordEntry& r : s.records) {
        if (s.driverName[0] && strcmp(r.name, s.driverName) == 0 && (!any || r.ticks < best)) {
            best = r.ticks;
            any = true;
        }
    }
    return any;
}

// The fields in which b differs from a, as CompareSummaries has them, the
// records' left out: what a timeline's changes are.
std::vector<FieldComparison> SetupChanges(const ReplaySummary& a, const ReplaySummary& b)
{
    std::vector<FieldComparison> changes;
    for (FieldComparison& f : CompareSummaries(a, b)) {
        if (f.differs && f.name.compare(0, 7, "Record ") != 0)
            changes.push_back(std::move(f));
    }
    return changes;
}

// Four replays (the halves, the whole, and a copy of the first half, which
// counts as the first), each with a date from the input, pooled as the
// list pools them and put in time. --history --json parsed back: each
// counted replay once, by date and then name, its date written as such,
// its laps, Best and new best as defined, its changes what the comparison
// of the summaries themselves (not the pool's) gives. --progression --json:
// each step faster than the one before by its gain.
void CheckHistory(const uint8_t* data, size_t size, const ReplaySummary* const replays[3])
{
    const char* const names[4] = {"a.rpl", "b.rpl", "c.rpl", "d.rpl"};
    int64_t dates[4];
    HistoryPool pool;
    for (int k = 0; k < 4; k++) {
        dates[k] = DateOfInput(data, size, k);
        PoolHistoryReplay(pool, *replays[k % 3], dates[k]);
    }
    const std::vector<uint32_t> rank = {0, 1, 2, 3};
    const std::vector<uint32_t> firstOf = {0, 1, 2, 0};
    std::vector<std::string> fileNames(names, names + 4);
    std::string json;
    AppendTimelinesJson(json, AllTimelines(pool, rank, firstOf), HistoryOutput{pool, fileNames, BoardsSpill(), ProgramCodePage()});
    Require(IsValidUtf8(json), "the history's JSON is not UTF-8");
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    Require(!doc.is_discarded() && doc.is_array(), "the history's JSON does not parse back");
    int seen[4] = {0, 0, 0, 0};
    for (const nlohmann::json& timeline : doc) {
        Require(!timeline["replays"].empty(), "an empty timeline");
        int before = -1;
        bool anyBest = false;
        int64_t bestSoFar = 0;
        for (const nlohmann::json& replay : timeline["replays"]) {
            int k = replay["file"].get<std::string>()[0] - 'a';
            Require(k >= 0 && k < 3, "a replay left out is in a timeline");
            seen[k]++;
            const ReplaySummary& s = *replays[k];
            Require(before < 0 || dates[before] < dates[k] || (dates[before] == dates[k] && before < k),
                    "a timeline out of the order of dates and names");
            char date[ReplayDateSize + 8];
            if (FormatReplayDate(dates[k], date, sizeof date))
                Require(replay["date"] == date, "a replay's date");
            else
                Require(replay["date"].is_null(), "a date out of range written");
            Require(replay["laps"] == s.laps, "a replay's laps");
            int32_t best = 0;
            bool hasBest = BestOf(s, best);
            Require(hasBest ? replay["ticks"] == best : replay["ticks"].is_null(), "a replay's Best");
            bool newBest = hasBest && (!anyBest || best < bestSoFar);
            Require(replay["new_best"] == newBest, "a new best not as defined");
            if (newBest) {
                bestSoFar = best;
                anyBest = true;
            }
            std::vector<FieldComparison> changes;
            if (before >= 0)
                changes = SetupChanges(*replays[before], s);
            const nlohmann::json& shown = replay["changes"];
            Require(shown.size() == changes.size(), "a replay's changes");
            for (size_t c = 0; c < changes.size(); c++) {
                Require(shown[c]["field"] == changes[c].name && shown[c]["from"] == Cp1252ToUtf8(changes[c].a.c_str()) &&
                            shown[c]["to"] == Cp1252ToUtf8(changes[c].b.c_str()),
                        "a change not as the comparison has it");
            }
            before = k;
        }
    }
    Require(seen[0] == 1 && seen[1] == 1 && seen[2] == 1 && seen[3] == 0, "a replay not once in the timelines");

    json.clear();
    AppendProgressionsJson(json, AllProgressions(pool, rank, firstOf), HistoryOutput{pool, fileNames, BoardsSpill(), ProgramCodePage()});
    doc = nlohmann::json::parse(json, nullptr, false);
    Require(!doc.is_discarded() && doc.is_array(), "the progression's JSON does not parse back");
    for (const nlohmann::json& progression : doc) {
        const nlohmann::json& steps = progression["steps"];
        for (size_t k = 0; k < steps.size(); k++) {
            Require(steps[k]["file"] != "d.rpl", "a copy's step");
            if (k == 0) {
                Require(steps[k]["gain_ticks"].is_null(), "a first step's gain");
                continue;
            }
            int64_t gain = steps[k - 1]["ticks"].get<int64_t>() - steps[k]["ticks"].get<int64_t>();
            Require(gain > 0 && steps[k]["gain_ticks"] == gain, "a step no faster than the one before");
        }
    }
}

void CheckInt32sOfInput(const uint8_t* data, size_t size, bool cut)
{
    // The first 32 aligned words and the last one: times, flags and gears
    // that the mutator places anywhere.
    for (size_t at = 0; at + 4 <= size && at < 128; at += 4) {
        uint32_t v = static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                     (static_cast<uint32_t>(data[at + 2]) << 16) |
                     (static_cast<uint32_t>(data[at + 3]) << 24);
        CheckRecordTime(static_cast<int32_t>(v), cut);
    }
    if (size >= 4) {
        const uint8_t* p = data + size - 4;
        uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        CheckRecordTime(static_cast<int32_t>(v), cut);
    }
}

// A hash of an input's bytes, which picks the checks it gets (the same
// input always the same ones).
uint32_t HashOfBytes(const uint8_t* data, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; i++)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// Whether this input is written in every form and parsed back: one in 32
// by its hash, or all of them.
bool WrittenAndParsedBack(uint32_t hash)
{
    return EveryInputThroughAFile || (hash >> 27) == 0;
}

// Whether its halves and whole are compared as three replays: one in four
// by other bits of its hash, every one written, or all of them (the
// comparison of three would cost every input a sixth of its time).
bool ComparedAsThree(uint32_t hash)
{
    return WrittenAndParsedBack(hash) || (hash & 3) == 0;
}

// Whether the three's --diff is written and parsed back: one in four of
// those written, or all of them (parsing it back would cost the fuzzer a
// twentieth of its inputs).
bool DiffedAsThree(uint32_t hash)
{
    return EveryInputThroughAFile || (hash & 12) == 0;
}

// Whether it goes through a file too: one in 128 (among those written), or
// all of them.
bool ThroughAFile(uint32_t hash)
{
    return EveryInputThroughAFile || (hash >> 25) == 0;
}

// The bytes written to the scratch file: its one read loads what the bytes
// in memory gave (the summary last loaded from them), paths that cannot be
// opened change nothing, and tarvik-dump on the file prints what the
// formatting of that summary prints, and with --fields the ranges that
// CheckFields made of the same bytes.
void CheckThroughAFile(const uint8_t* data, size_t size)
{
    ReplaySummary fromMemory;
    memcpy(&fromMemory, &Summary, sizeof fromMemory);
    WriteScratch(data, size);
    Require(LoadReplaySummary(ScratchPath.c_str(), Summary).status == LoadStatus::Loaded,
            "a regular file did not load");
    CheckSummaryMatchesBytes(data, size, Summary);
    Require(SameSummary(fromMemory, Summary), "the file's load differs from the bytes' in memory");
    CheckUnopenable();
    CheckDump(Summary, size > 0 && (data[0] & 1) != 0);
    CheckFieldsDump();
    CheckDumpCommandLine(size > 0 ? data[size - 1] : 0);
}

}  // namespace

void FuzzEveryInputThroughAFile()
{
    EveryInputThroughAFile = true;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    Require(!ec, "no temporary folder");
    ScratchDir = (base / ("tarvik-fuzz-" + std::to_string(getpid()))).string();
    fs::create_directories(ScratchDir, ec);
    Require(!ec, "cannot make the scratch folder");
    ScratchPath = ScratchDir + "/input.rpl";
    FifoPath = ScratchDir + "/fifo.rpl";
    Require(mkfifo(FifoPath.c_str(), 0600) == 0, "cannot make the FIFO");
    atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The two halves in turn, then the whole: each on the summary the
    // previous one left.
    size_t half = size / 2;
    ReplaySummary first = LoadChecked(data, half);
    ReplaySummary second = LoadChecked(data + half, size - half);
    ReplaySummary whole = LoadChecked(data, size);

    // The same bytes once more after a different file give the same summary:
    // no field keeps a value from the file before.
    const uint8_t other[] = {1, 2, 3};
    LoadChecked(other, sizeof other);
    ReplaySummary again = LoadChecked(data, size);
    Require(SameSummary(whole, again), "a load depends on the file loaded before");

    // Times from the records and from words anywhere in the input; cut
    // short in every buffer size for the inputs written in every form.
    uint32_t hash = HashOfBytes(data, size);
    bool written = WrittenAndParsedBack(hash);
    for (const RecordEntry& r : Summary.records)
        CheckRecordTime(r.ticks, written);
    CheckInt32sOfInput(data, size, written);

    // The two halves as two replays: compared, their records merged; with
    // the whole, three replays compared.
    std::vector<FieldComparison> compared = CheckComparison(first, second, written);
    if (!ComparedAsThree(hash)) {
        CheckRecordsMerge(first, nullptr, second, nullptr, false);
        return 0;
    }
    const std::vector<ManyFieldComparison>& three = CheckManyComparison(first, second, whole, compared, written, hash);
    if (!written) {
        CheckRecordsMerge(first, nullptr, second, nullptr, false);
        return 0;
    }

    // The end of the input as a path: any bytes, any length.
    size_t tail = size < PathTextMax ? size : PathTextMax;
    std::string pathText(reinterpret_cast<const char*>(data + size - tail), tail);
    CheckFormats(pathText.c_str(), Summary);
    CheckFormats(ScratchPath.c_str(), Summary);
    CheckDifference(pathText.c_str(), ScratchPath.c_str(), compared);
    const char* const paths[] = {pathText.c_str(), ScratchPath.c_str(), "a,\"b\"\r\n.rpl"};
    if (DiffedAsThree(hash))
        CheckManyDifference(paths, three);
    const ReplaySummary* const summaries[] = {&first, &second, &whole};
    CheckCsv(paths, summaries, 3);
    CheckRecordsMerge(first, pathText.c_str(), second, ScratchPath.c_str(), true);
    const ReplaySummary* const inTime[3] = {&first, &second, &whole};
    CheckHistory(data, size, inTime);

    CheckFields(data, size);
    if (ThroughAFile(hash))
        CheckThroughAFile(data, size);
    return 0;
}
