// tarvik-dump's command line: options, the files in turn, the exit status.
#include <stdio.h>
#include <string.h>

#include <string>

#include "summary_format.h"
#include "dump_main.h"
#include "native_path.h"
#include "replay_summary.h"

namespace {

const char UsageText[] =
    "Usage: tarvik-dump [--json] FILE...\n"
    "Print the track, driver, car, direction, laps, tuning and track records\n"
    "that a replay file (.rpl) holds, as the Tarvik window shows them.\n"
    "\n"
    "  --json     one JSON array, an object per file\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Texts are printed as UTF-8. Exit status: 0 all files read, 1 a file\n"
    "could not be opened, 2 bad usage.\n";

const char VersionText[] = "tarvik-dump 1.11 beta\n";

// Loads path into summary. Reports a path that is not a readable regular
// file on err and returns false. The gear pass's line, when it stopped on a
// value it does not know, goes to the process's standard error, as the
// viewer writes it.
bool LoadFresh(const char* path, ReplaySummary& summary, FILE* err)
{
    LoadResult result = LoadReplaySummary(NativePath(path).c_str(), summary);
    if (result.status != LoadStatus::Loaded) {
        fprintf(err, "tarvik-dump: cannot open '%s': %s\n", path, LoadResultText(result));
        return false;
    }
    if (summary.gearStop.stopped)
        fputs(GearRatioErrorLine, stderr);
    return true;
}

}  // namespace

int RunDump(int argc, char** argv, FILE* out, FILE* err)
{
    bool json = false;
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
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(UsageText, out);
            return 0;
        } else if (strcmp(arg, "--version") == 0) {
            fputs(VersionText, out);
            return 0;
        } else {
            fprintf(err, "tarvik-dump: unknown option '%s'\n", arg);
            fputs(UsageText, err);
            return 2;
        }
    }
    if (first >= argc) {
        fputs(UsageText, err);
        return 2;
    }

    int status = 0;
    int printed = 0;
    if (json)
        fputs("[", out);
    for (int i = first; i < argc; i++) {
        const char* path = argv[i];
        ReplaySummary summary;
        if (!LoadFresh(path, summary, err)) {
            status = 1;
            continue;
        }
        std::string text = json ? FormatSummaryJson(path, summary) : FormatSummaryText(path, summary);
        if (json)
            fputs(printed == 0 ? "\n" : ",\n", out);
        else if (printed > 0)
            fputs("\n", out);
        fputs(text.c_str(), out);
        printed++;
    }
    if (json)
        fputs(printed == 0 ? "]\n" : "\n]\n", out);
    return status;
}
