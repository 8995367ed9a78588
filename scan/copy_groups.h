// Copies: files whose bytes are the same. Two files are copies when they
// have the same size, the same first bytes (those a read takes, already
// read: compared through their hash) and then the same whole file (a
// replay may be longer than the part a read takes, and two different races
// can begin with the same bytes). The files are given in the order that
// names a group: the first file of a group names it.
#ifndef TARVIK_COPY_GROUPS_H
#define TARVIK_COPY_GROUPS_H

#include <stdint.h>

#include <functional>
#include <vector>

struct CopyCandidate {
    uint64_t size;      // the whole file's size
    uint64_t headHash;  // HashReplayBytes of the bytes read
};

// For each file of files, the index of the first file of its group of
// copies: itself when it is the first, or has no copy. sameBytes(a, b)
// compares two whole files (a < b) and is called only for files of the
// same size and hash.
std::vector<uint32_t> FindCopies(const std::vector<CopyCandidate>& files,
                                 const std::function<bool(uint32_t a, uint32_t b)>& sameBytes);

// The groups of two files or more, each in file order, the groups in the
// order of their first files.
std::vector<std::vector<uint32_t>> CopyGroups(const std::vector<uint32_t>& firstOf);

#endif
