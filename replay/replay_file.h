// The one read of a replay file: the bytes that hold every field, and what
// the file's own information said when it was read.
#ifndef TARVIK_REPLAY_FILE_H
#define TARVIK_REPLAY_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "replay_layout.h"
#include "path_char.h"

// The first Layout::FullSize bytes of a replay: every field lies in them.
struct ReplayBytes {
    unsigned char data[Layout::FullSize];
    long length;  // how many came from the file; the rest are zero
};

enum class LoadStatus {
    Loaded,
    NotFound,        // no such file or folder
    NotRegularFile,  // a folder, a device, a pipe
    CannotRead,      // exists, but could not be opened or read
};

struct LoadResult {
    LoadStatus status;
    int error;  // the system's errno for NotFound and CannotRead, else 0
};

// Why a load failed, in a few words ("No such file or directory", "Is a
// directory", "Not a regular file", or the system's text); "" when loaded.
const char* LoadResultText(const LoadResult& result);

// Opens path once, read-only and without waiting (a FIFO or a device is
// refused before a byte is read), reads at most Layout::FullSize bytes and
// closes it. Bytes past the end of a short file are zero. bytes holds the
// file's bytes only when the result is Loaded.
LoadResult ReadReplayFile(const PathChar* path, ReplayBytes& bytes);

// The bytes of a replay already in memory, size of them, as ReadReplayFile
// reads a file that holds them: at most Layout::FullSize, the rest zero.
void ReplayBytesOf(const unsigned char* data, size_t size, ReplayBytes& bytes);

// What the open file's own information said when it was read: its size
// and when it was last written (seconds since 1970-01-01 UTC).
struct ReplayFileFacts {
    uint64_t size;
    int64_t modified;
};

// ReadReplayFile, and the facts of the file it opened (written whenever it
// was opened and looked at, whatever the result): one look at one file.
LoadResult ReadReplayFileWithFacts(const PathChar* path, ReplayBytes& bytes, ReplayFileFacts& facts);

// Whether two regular files hold the same bytes, the whole of each: same
// size, then the same bytes read side by side in pieces. False when either
// cannot be opened or read, or is not a regular file.
bool SameFileBytes(const PathChar* a, const PathChar* b);

// A 64-bit hash of the bytes a read took (bytes.length of them): two reads
// of the same bytes give the same hash; different bytes, almost always a
// different one. For grouping, never as proof.
uint64_t HashReplayBytes(const ReplayBytes& bytes);

#endif
