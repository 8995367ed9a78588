// Hostile replay files built from field values: the fuzzer's seeds, the
// files valgrind runs tarvik-dump over and the inputs of the hostile tests.
#ifndef TARVIK_HOSTILE_FILES_H
#define TARVIK_HOSTILE_FILES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "fixture_writer.h"

// One field the passes read: where it starts and how many bytes it has.
struct LayoutField {
    const char* name;
    long offset;
    int width;
};

extern const LayoutField LayoutFieldTable[];
extern const int LayoutFieldCount;

// File sizes that cut the layout at a field boundary: one byte before, at
// and after each field's start and end, within 0 .. Layout::FullSize,
// ascending and without repeats.
std::vector<long> FieldBoundaryCuts();

// size bytes, every one value.
std::vector<unsigned char> FilledBytes(unsigned char value, long size);

// size bytes from a fixed seed: the same bytes on every platform.
std::vector<unsigned char> RandomBytes(uint32_t seed, long size);

// Every text field filled to its whole width without a NUL, and the byte
// after each one (the file's end included) not NUL either: a reader that
// runs past a field's width shows the '!' that follows it.
std::vector<unsigned char> TextsWithoutNulBytes();
ReplayFixture FullWidthTextFixture();

// A named file's bytes.
struct HostileFile {
    std::string name;
    std::vector<unsigned char> bytes;
};

// The seed set: complete files of every track and direction, the believable
// file cut at every field boundary, all 0x00, all 0xFF, random bytes, texts
// without NUL, unknown and extreme gear values, extreme times and flags.
std::vector<HostileFile> SeedFiles();

#endif
