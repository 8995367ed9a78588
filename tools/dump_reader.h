// tarvik-dump's reader of the files named on the command line: each opened,
// read and closed on the pool of reading threads (read_pool.h), summarized
// there, and handed back to the dump's thread in the order named; a folder
// named is handed back as a read that failed (NotRegularFile), for the dump
// to scan with the same threads.
#ifndef TARVIK_DUMP_READER_H
#define TARVIK_DUMP_READER_H

#include <functional>
#include <string>

#include "path_char.h"
#include "replay_file.h"
#include "replay_summary.h"

// One argument as read.
struct NamedFile {
    const char* arg;        // as given
    PathString path;        // as opened (NativePath of arg)
    LoadResult result;
    ReplayBytes bytes;      // the file's bytes when result is Loaded
    ReplayFileFacts facts;  // of the file opened
    ReplaySummary summary;  // of bytes, when Loaded
    std::string text;       // what prepare made of it, when Loaded
};

// Reads args[0 .. count - 1] on threads threads (1: each on this thread,
// just before it is taken), calls prepare (when given) for each file that
// was read, on the thread that read it (so on several at once: it must
// touch nothing else that changes), and take for each, on this thread, in
// their order. The file may be moved from; it is valid until take returns.
void ReadNamedFiles(int count, char** args, int threads, const std::function<void(NamedFile& file)>& prepare,
                    const std::function<void(NamedFile& file)>& take);

#endif
