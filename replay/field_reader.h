// Every field comes from a file's bytes through these readers: a field at
// its absolute offset, little-endian from unsigned bytes. What the file did
// not hold reads as zero bytes; nothing reads past the buffer.
#ifndef TARVIK_FIELD_READER_H
#define TARVIK_FIELD_READER_H

#include <stdint.h>

#include "replay_file.h"

// Copies width bytes at offset into out; bytes the file did not hold are
// zero. Returns true when all width bytes came from the file.
bool ReadFieldBytes(const ReplayBytes& bytes, long offset, unsigned char* out, int width);

int32_t ReadInt32At(const ReplayBytes& bytes, long offset, bool* complete = nullptr);
int16_t ReadInt16At(const ReplayBytes& bytes, long offset);
int8_t ReadInt8At(const ReplayBytes& bytes, long offset);

struct FieldRow;

// The number a row of a whole-number type stores in bytes, by its type
// (a 16.16 value as its int32); 0 for a text row.
int32_t ReadFieldNumber(const ReplayBytes& bytes, const FieldRow& row);

// Reads a text field of width bytes into out, which holds width + 1 bytes:
// the text ends at the field's first NUL or after width bytes.
void ReadTextAt(const ReplayBytes& bytes, long offset, char* out, int width);

// Copies src into dst (size bytes), cutting it to fit; always terminates.
void CopyText(char* dst, int size, const char* src);

#endif
