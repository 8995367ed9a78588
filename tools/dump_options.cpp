// tarvik-dump's options and its help.
#include "dump_options.h"

#include <string.h>

#include "tarvik_version.h"

namespace {

const char UsageText[] =
    "Usage: tarvik-dump [--json | --csv] [-r] FILE|FOLDER...\n"
    "       tarvik-dump --diff [--json] FILE-A FILE-B\n"
    "       tarvik-dump --fields [--json] [-r] FILE|FOLDER...\n"
    "Print the track, driver, car, direction, laps, tuning and track records\n"
    "that replay files (.rpl) hold, as the Tarvik window shows them.\n"
    "\n"
    "  --json          one JSON array, an object per replay (with --diff: one\n"
    "                  object of the differences)\n"
    "  --csv           CSV (RFC 4180): a header row, then a row per replay\n"
    "  --diff A B      only the fields in which replay B differs from A, with\n"
    "                  both values and the change\n"
    "  --fields        every byte that is read, range by range: each field of\n"
    "                  the file (and each run of bytes no field covers, as\n"
    "                  \"unknown\") with its offset, size, type, bytes in hex,\n"
    "                  stored value and what the window shows; any file can be\n"
    "                  read so, a replay or not (with --json: an array, an\n"
    "                  object per file with its \"ranges\")\n"
    "  -r, --recursive folders with all their sub-folders\n"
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
    "of a name that are not UTF-8 are replaced by U+FFFD.\n"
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
    "With --diff: 0 the two are the same, 1 they differ, 2 trouble (a file\n"
    "missing or unreadable, or bad usage).\n";

const char VersionText[] = "tarvik-dump " TARVIK_VERSION_TEXT_LOWER "\n";

int BadUsage(FILE* err, const char* what, const char* arg)
{
    if (what)
        fprintf(err, "tarvik-dump: %s%s%s\n", what, arg ? " " : "", arg ? arg : "");
    fputs(UsageText, err);
    return DumpTrouble;
}

}  // namespace

int ParseDumpOptions(int argc, char** argv, DumpOptions& options, FILE* out, FILE* err)
{
    bool json = false;
    bool csv = false;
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
        } else if (strcmp(arg, "--csv") == 0) {
            csv = true;
        } else if (strcmp(arg, "--fields") == 0) {
            options.fields = true;
        } else if (strcmp(arg, "--diff") == 0) {
            options.diff = true;
        } else if (strcmp(arg, "-r") == 0 || strcmp(arg, "--recursive") == 0) {
            options.recursive = true;
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(UsageText, out);
            return DumpAllRead;
        } else if (strcmp(arg, "--version") == 0) {
            fputs(VersionText, out);
            return DumpAllRead;
        } else {
            fprintf(err, "tarvik-dump: unknown option '%s'\n", arg);
            return BadUsage(err, nullptr, nullptr);
        }
    }
    if (json && csv)
        return BadUsage(err, "--json and --csv cannot go together", nullptr);
    if (options.diff && csv)
        return BadUsage(err, "--diff and --csv cannot go together", nullptr);
    if (options.fields && csv)
        return BadUsage(err, "--fields and --csv cannot go together", nullptr);
    if (options.fields && options.diff)
        return BadUsage(err, "--fields and --diff cannot go together", nullptr);
    int files = argc - first;
    if (options.diff && files != 2)
        return BadUsage(err, "--diff takes two files", nullptr);
    if (files <= 0)
        return BadUsage(err, nullptr, nullptr);
    options.form = json ? DumpForm::Json : csv ? DumpForm::Csv : DumpForm::Text;
    options.first = first;
    return -1;
}
