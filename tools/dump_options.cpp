// tarvik-dump's options and its help.
#include "dump_options.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "read_pool.h"
#include "tarvik_version.h"

namespace {

// --history and --progression; false for another argument.
bool ParseHistoryOption(const char* arg, DumpOptions& options)
{
    if (strcmp(arg, "--history") == 0)
        options.history = true;
    else if (strcmp(arg, "--progression") == 0)
        options.progression = true;
    else
        return false;
    return true;
}

// Why the options asked for do not go with --history or --progression,
// into what (empty when they do).
void HistoryConflict(const DumpOptions& options, const char* csv, char* what, size_t size)
{
    what[0] = '\0';
    if (!options.history && !options.progression)
        return;
    if (options.history + options.progression + options.records + options.copies + options.diff +
            options.fields > 1)
        snprintf(what, size, "--history and --progression go with no --records, --copies, --fields or --diff");
    else if (options.progression && csv)
        snprintf(what, size, "--progression and %s cannot go together", csv);
}

const char UsageText[] =
    "Usage: tarvik-dump [--json | --csv | --csv-raw] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --diff [--json | --csv | --csv-raw] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --records [--per-driver] [--json | --csv | --html]\n"
    "                   [--aliases FILE] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --copies [--json] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --history [--json | --csv] [--aliases FILE] [-r]\n"
    "                   FILE|FOLDER...\n"
    "       tarvik-dump --progression [--json] [--aliases FILE] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --fields [--json] [-r] FILE|FOLDER...\n"
    "Print the track, driver, car, direction, laps, tuning and track records\n"
    "that replay files (.rpl) hold, as the Tarvik window shows them.\n"
    "\n"
    "  --json          one JSON array, an object per replay (with --diff: one\n"
    "                  object of the differences)\n"
    "  --csv           CSV (RFC 4180): a header row, then a row per replay; a\n"
    "                  text cell that starts with =, +, -, @, a tab or a CR\n"
    "                  (after any spaces) gets a ' before it, so that a\n"
    "                  spreadsheet shows it as text; numbers stay as they are\n"
    "  --csv-raw       the same CSV with every cell exactly as the text shows it\n"
    "  --diff A B      only the fields in which replay B differs from A, with\n"
    "                  both values and the change\n"
    "  --diff A B C... three replays or more (a FOLDER stands for its replays):\n"
    "                  the fields that differ, a value per file in their order,\n"
    "                  in brackets those that differ from the value most files\n"
    "                  hold (on a tie, the one that comes first):\n"
    "                  \"Brake Balance: 25 | [34] | 25\". With --json one object,\n"
    "                  {\"files\", \"encoding\", \"differences\": [{\"field\", \"values\",\n"
    "                  \"odd\"}]}, odd the places (from 0) of the bracketed ones;\n"
    "                  with --csv (also of two) a column per file, a row per\n"
    "                  field that differs\n"
    "  --records       the best times of all the replays: a board for each track\n"
    "                  and direction, each entry (name, car, time) once, by time,\n"
    "                  with the replays that hold it (copies once)\n"
    "  --per-driver    with --records: each driver's best, one entry per name\n"
    "                  (that driver's best time on the track and direction,\n"
    "                  with its car), placed 1, 2, 3 ... in order\n"
    "  --html          with --records: one HTML5 page, a table per board (no\n"
    "                  script, no URL; every name escaped)\n"
    "  --aliases FILE  with --records, --history and --progression: the names\n"
    "                  to show, from a UTF-8 file of lines \"Anna L. = Anna\n"
    "                  Lindqvist\" (the name as a replay stores it, then the\n"
    "                  name to show; blank lines and lines starting with #\n"
    "                  left out); a file or a line that cannot be read ends\n"
    "                  the run with status 2. JSON adds \"stored_name\" (in\n"
    "                  --history \"stored_driver\") where a name shown differs\n"
    "  --copies        the groups of files whose bytes are the same, each\n"
    "                  named by its first file in natural order\n"
    "  --history       each driver's setups in time: for each driver, car,\n"
    "                  track and direction, the replays by date (a replay's\n"
    "                  date is its file's last-write time, in UTC), each with\n"
    "                  its laps, its best time of those records that are the\n"
    "                  driver's, \"new best\" when it beats every earlier one,\n"
    "                  and what changed from the replay before, as --diff\n"
    "                  shows it (the records apart). With --csv a row per\n"
    "                  replay, its changes in one cell\n"
    "  --progression   how the fastest record of each track and direction\n"
    "                  fell: the replays by date, a step each time one holds\n"
    "                  a record faster than any earlier replay held, and by\n"
    "                  how much\n"
    "  --fields        every byte that is read, range by range: each field of\n"
    "                  the file (and each run of bytes no field covers, as\n"
    "                  \"unknown\") with its offset, size, type, bytes in hex,\n"
    "                  stored value and what the window shows; any file can be\n"
    "                  read so, a replay or not (with --json: an array, an\n"
    "                  object per file with its \"ranges\")\n"
    "  -r, --recursive folders with all their sub-folders\n"
    "  -j, --jobs N    read N files at once, each on a thread of its own (1 to\n"
    "                  16; by default as many as the machine has cores, at\n"
    "                  most 16); the output is the same whatever N is\n"
    "  --encoding NAME the code page of the replays' texts (driver, car,\n"
    "                  records): windows-1251, cp1251 or 1251 and so on;\n"
    "                  --encoding help lists them. By default Windows-1252,\n"
    "                  on Windows the system's ANSI code page\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "  --              end of the options: what follows is a file\n"
    "\n"
    "A FOLDER stands for every file in it whose name ends in .rpl (in any\n"
    "letter case), in natural order of their names (race2 before race10).\n"
    "Such a file is printed even when it does not look like a replay: it was\n"
    "named, through its folder.\n"
    "\n"
    "Output is UTF-8. File names are printed as given; in JSON and CSV bytes\n"
    "of a name that are not UTF-8 are replaced by U+FFFD. JSON names the code\n"
    "page of the replays' texts in each object's \"encoding\".\n"
    "\n"
    "With --fields, a line per range and its bytes under it, for example:\n"
    "     92 0x05C    12  Track                 text12      value \"Forest\"; shown \"Schwarzwald\"\n"
    "        46 6f 72 65 73 74 00 00 00 00 00 00\n"
    "A long run of one byte in an unknown range is written once with its count\n"
    "(\"00 \xC3\x97 944\"); a range past the end of a short file says so; the line\n"
    "under a file's name gives its size and the bytes after the first 4,583,\n"
    "which are not read. JSON: {\"file\", \"size\", \"unread\", \"ranges\": [{\"offset\",\n"
    "\"size\", \"field\", \"type\", \"hex\", \"value\", \"shown\", \"past_end\"}]}.\n"
    "\n"
    "Exit status: 0 every file read; 1 a file or folder could not be read\n"
    "(the rest is still printed); 2 bad usage.\n"
    "With --records, --copies, --history and --progression: 0 or 1 as above,\n"
    "copies or none (a group of copies counts once, as its first file).\n"
    "With --diff: 0 the replays are the same, 1 some field differs, 2 trouble\n"
    "(a file or folder missing or unreadable: nothing is printed; or bad\n"
    "usage).\n";

const char VersionText[] = "tarvik-dump " TARVIK_VERSION_TEXT_LOWER "\n";

// "windows-1252 (1252, cp1252): Western" for each code page.
void ListCodePages(FILE* out)
{
    for (int k = 0; k < CodePageCount(); k++) {
        const CodePage& page = CodePageAt(k);
        fprintf(out, "%-13s %d, cp%d  %s\n", page.name, page.number, page.number, page.title);
    }
}

// --per-driver, --html and --aliases FILE: true when arg is one of them
// (at moved past its value), with status set to DumpTrouble when it is
// missing its value.
bool ParseBoardsOption(int argc, char** argv, int& at, DumpOptions& options, bool& html, int& status, FILE* err)
{
    const char* arg = argv[at];
    if (strcmp(arg, "--per-driver") == 0) {
        options.perDriver = true;
    } else if (strcmp(arg, "--html") == 0) {
        html = true;
    } else if (strcmp(arg, "--aliases") == 0 || strncmp(arg, "--aliases=", 10) == 0) {
        const char* file = arg[9] == '=' ? arg + 10 : nullptr;
        if (!file) {
            if (at + 1 >= argc) {
                status = DumpBadUsage(err, "--aliases takes a file", nullptr);
                return true;
            }
            file = argv[++at];
        }
        options.aliases = file;
    } else {
        return false;
    }
    return true;
}

// What --per-driver, --html and --aliases go with; -1 when all is well,
// else the status of bad usage.
int CheckBoardsOptions(const DumpOptions& options, bool html, bool json, const char* csv, FILE* err)
{
    if (html && (json || csv)) {
        char what[64];
        snprintf(what, sizeof what, "--html and %s cannot go together", json ? "--json" : csv);
        return DumpBadUsage(err, what, nullptr);
    }
    const char* alone = html ? "--html" : options.perDriver ? "--per-driver" : nullptr;
    if (alone && !options.records) {
        char what[64];
        snprintf(what, sizeof what, "%s goes with --records", alone);
        return DumpBadUsage(err, what, nullptr);
    }
    if (options.aliases && !options.records && !options.history && !options.progression)
        return DumpBadUsage(err, "--aliases goes with --records, --history or --progression", nullptr);
    return -1;
}

// The number N of -j N, --jobs N: 1 to MaxReadThreads (more are taken as
// MaxReadThreads); 0 when it is not a number of at least 1.
int JobsOf(const char* text)
{
    if (!isdigit(static_cast<unsigned char>(text[0])))
        return 0;
    char* end = nullptr;
    long jobs = strtol(text, &end, 10);
    if (*end != '\0' || jobs < 1)
        return 0;
    return jobs > MaxReadThreads ? MaxReadThreads : static_cast<int>(jobs);
}

int BadEncoding(FILE* err, const char* name)
{
    fprintf(err, "tarvik-dump: unknown encoding '%s'; one of:", name);
    for (int k = 0; k < CodePageCount(); k++)
        fprintf(err, " %s", CodePageAt(k).name);
    fputs(" (or its number: 1251, cp1251)\n", err);
    return DumpTrouble;
}

}  // namespace

int DumpBadUsage(FILE* err, const char* what, const char* arg)
{
    if (what)
        fprintf(err, "tarvik-dump: %s%s%s\n", what, arg ? " " : "", arg ? arg : "");
    fputs(UsageText, err);
    return DumpTrouble;
}

const CodePage& DefaultReplayCodePage()
{
#ifdef _WIN32
    if (const CodePage* page = FindCodePage(static_cast<int>(GetACP())))
        return *page;
#endif
    return ProgramCodePage();
}

int ParseDumpOptions(int argc, char** argv, DumpOptions& options, FILE* out, FILE* err)
{
    bool json = false;
    bool html = false;
    int status = -1;
    const char* csv = nullptr;  // --csv or --csv-raw, as given
    int first = 1;
    for (; first < argc; first++) {
        const char* arg = argv[first];
        if (strcmp(arg, "--") == 0) {
            first++;
            break;
        }
        if (arg[0] != '-' || arg[1] == '\0')
            break;
        if (strcmp(arg, "--json") == 0) {
            json = true;
        } else if (strcmp(arg, "--csv") == 0 || strcmp(arg, "--csv-raw") == 0) {
            if (csv && strcmp(csv, arg) != 0)
                return DumpBadUsage(err, "--csv and --csv-raw cannot go together", nullptr);
            csv = arg;
            options.rawCells = strcmp(arg, "--csv-raw") == 0;
        } else if (strcmp(arg, "--fields") == 0) {
            options.fields = true;
        } else if (strcmp(arg, "--diff") == 0) {
            options.diff = true;
        } else if (strcmp(arg, "--records") == 0) {
            options.records = true;
        } else if (strcmp(arg, "--copies") == 0) {
            options.copies = true;
        } else if (ParseHistoryOption(arg, options)) {
            // --history or --progression, noted
        } else if (strcmp(arg, "-r") == 0 || strcmp(arg, "--recursive") == 0) {
            options.recursive = true;
        } else if (strcmp(arg, "-j") == 0 || strcmp(arg, "--jobs") == 0 || strncmp(arg, "--jobs=", 7) == 0 ||
                   (arg[1] == 'j' && isdigit(static_cast<unsigned char>(arg[2])))) {
            const char* number = arg[1] == 'j' ? (arg[2] != '\0' ? arg + 2 : nullptr)
                                 : arg[6] == '='  ? arg + 7
                                                  : nullptr;
            if (!number) {
                if (first + 1 >= argc)
                    return DumpBadUsage(err, "-j takes a number of threads", nullptr);
                number = argv[++first];
            }
            options.threads = JobsOf(number);
            if (options.threads == 0)
                return DumpBadUsage(err, "-j takes a number of threads from 1, not", number);
        } else if (strcmp(arg, "--encoding") == 0 || strncmp(arg, "--encoding=", 11) == 0) {
            const char* name = arg[10] == '=' ? arg + 11 : nullptr;
            if (!name) {
                if (first + 1 >= argc)
                    return DumpBadUsage(err, "--encoding takes a name", nullptr);
                name = argv[++first];
            }
            if (strcmp(name, "help") == 0) {
                ListCodePages(out);
                return DumpAllRead;
            }
            options.replayTexts = CodePageNamed(name);
            if (!options.replayTexts)
                return BadEncoding(err, name);
        } else if (ParseBoardsOption(argc, argv, first, options, html, status, err)) {
            if (status >= 0)
                return status;
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(UsageText, out);
            return DumpAllRead;
        } else if (strcmp(arg, "--version") == 0) {
            fputs(VersionText, out);
            return DumpAllRead;
        } else {
            fprintf(err, "tarvik-dump: unknown option '%s'\n", arg);
            return DumpBadUsage(err, nullptr, nullptr);
        }
    }
    if (csv && json) {
        char what[64];
        snprintf(what, sizeof what, "--json and %s cannot go together", csv);
        return DumpBadUsage(err, what, nullptr);
    }
    char conflict[96];
    HistoryConflict(options, csv, conflict, sizeof conflict);
    if (conflict[0])
        return DumpBadUsage(err, conflict, nullptr);
    if (options.records + options.copies + options.diff + options.fields > 1)
        return DumpBadUsage(err, "--records, --copies, --fields and --diff cannot go together", nullptr);
    if ((options.copies || options.fields) && csv) {
        char what[64];
        snprintf(what, sizeof what, "%s and %s cannot go together", options.copies ? "--copies" : "--fields", csv);
        return DumpBadUsage(err, what, nullptr);
    }
    status = CheckBoardsOptions(options, html, json, csv, err);
    if (status >= 0)
        return status;
    int files = argc - first;
    if (options.diff && files <= 0)
        return DumpBadUsage(err, DiffTakesTwo, nullptr);
    if (files <= 0)
        return DumpBadUsage(err, nullptr, nullptr);
    if (!options.replayTexts)
        options.replayTexts = &DefaultReplayCodePage();
    if (options.threads == 0)
        options.threads = DefaultReadThreads();
    options.form = json ? DumpForm::Json : csv ? DumpForm::Csv : html ? DumpForm::Html : DumpForm::Text;
    options.first = first;
    return -1;
}
