// The one way the passes read the file: open it by path, read the bytes
// that hold the fields in one go, close it; then take each field at its
// absolute offset from those bytes. What the file does not hold reads as
// zero bytes.
#ifndef TARVIK_FIELD_READER_H
#define TARVIK_FIELD_READER_H

#include <stdint.h>

#include "replay_layout.h"

// The first Layout::FullSize bytes of a replay: every field lies in them.
struct ReplayBytes {
    unsigned char data[Layout::FullSize];
    long length;  // how many came from the file; the rest are zero
};

// Opens path for binary reading ("rb"), reads its first Layout::FullSize
// bytes into bytes and closes it. Returns false, with bytes untouched, when
// path is not a regular file that can be opened (a directory, a device and
// a pipe count as files that cannot be opened).
bool ReadReplayBytes(const char* path, ReplayBytes& bytes);

// Copies width bytes at offset into out; bytes the file did not hold are
// zero. Returns true when all width bytes came from the file.
bool ReadFieldBytes(const ReplayBytes& bytes, long offset, unsigned char* out, int width);

int32_t ReadInt32At(const ReplayBytes& bytes, long offset, bool* complete = nullptr);
int16_t ReadInt16At(const ReplayBytes& bytes, long offset);
int8_t ReadInt8At(const ReplayBytes& bytes, long offset);

// Reads a text field of width bytes into out, which holds width + 1 bytes:
// the text ends at the field's first NUL or after width bytes.
void ReadTextAt(const ReplayBytes& bytes, long offset, char* out, int width);

// Copies src into dst (size bytes), cutting it to fit; always terminates.
void CopyText(char* dst, int size, const char* src);

#endif
