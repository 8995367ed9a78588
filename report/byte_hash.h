// A hash of a run of bytes of a fixed size, eight at a time: the tables of
// names keep their texts zero past their ends, so whole slots are hashed.
#ifndef TARVIK_BYTE_HASH_H
#define TARVIK_BYTE_HASH_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

inline uint64_t HashByteRun(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = 0x9E3779B97F4A7C15ull;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        memcpy(&word, bytes + at, sizeof word);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; at < size; at++)
        h = (h ^ bytes[at]) * 0x100000001B3ull;
    return h ^ (h >> 32);
}

#endif
