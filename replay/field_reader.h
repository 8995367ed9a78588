// The one way the passes read the file: seek to an absolute offset, read a
// fixed number of bytes. What the file does not hold reads as zero bytes.
#ifndef TARVIK_FIELD_READER_H
#define TARVIK_FIELD_READER_H

#include <stdint.h>
#include <stdio.h>

// Opens a replay for binary reading ("rb"). Anything but a regular file
// (a directory, a device, a pipe) counts as a file that cannot be opened.
FILE* OpenReplayFile(const char* path);

// Reads width bytes at offset into out; bytes past the end of the file (or
// after a failed read) are zero. Returns true when all width bytes came
// from the file.
bool ReadFieldBytes(FILE* file, long offset, unsigned char* out, int width);

int32_t ReadInt32At(FILE* file, long offset, bool* complete = nullptr);
int16_t ReadInt16At(FILE* file, long offset);
int8_t ReadInt8At(FILE* file, long offset);

// Reads a text field of width bytes into out, which holds width + 1 bytes:
// the text ends at the field's first NUL or after width bytes.
void ReadTextAt(FILE* file, long offset, char* out, int width);

// Copies src into dst (size bytes), cutting it to fit; always terminates.
void CopyText(char* dst, int size, const char* src);

#endif
