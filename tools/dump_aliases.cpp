#include "dump_aliases.h"

#include <string.h>

#include <string>

#include "native_path.h"
#include "whole_file.h"

int LoadDumpAliases(const DumpOptions& options, Aliases& aliases, FILE* err)
{
    if (!options.aliases)
        return -1;
    std::string bytes;
    int error = ReadWholeFile(NativePath(options.aliases).c_str(), DumpAliasesLimit, bytes);
    if (error != 0) {
        fprintf(err, "tarvik-dump: cannot read aliases '%s': %s\n", options.aliases, strerror(error));
        return DumpTrouble;
    }
    aliases = ParseAliases(bytes.data(), bytes.size(), *options.replayTexts);
    if (!aliases.problems.empty()) {
        fprintf(err, "tarvik-dump: %s\n", AliasProblemText(options.aliases, aliases.problems[0]).c_str());
        return DumpTrouble;
    }
    return -1;
}
