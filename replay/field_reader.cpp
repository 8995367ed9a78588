#include "field_reader.h"

#include <string.h>

#include "field_table.h"

namespace {

// A field of width bytes at offset lies wholly in the buffer: its bytes
// are read where they are (the buffer's bytes past the file's end are
// zero already).
bool InBuffer(long offset, int width)
{
    return offset >= 0 && offset <= Layout::FullSize - width;
}

}  // namespace

bool ReadFieldBytes(const ReplayBytes& bytes, long offset, unsigned char* out, int width)
{
    if (width <= 0)
        return true;
    memset(out, 0, width);
    if (offset < 0 || offset >= Layout::FullSize)
        return false;
    long end = offset + width;
    long stop = end < Layout::FullSize ? end : Layout::FullSize;
    memcpy(out, bytes.data + offset, static_cast<size_t>(stop - offset));
    return end <= bytes.length;
}

int32_t ReadInt32At(const ReplayBytes& bytes, long offset, bool* complete)
{
    unsigned char copy[4];
    const unsigned char* b = copy;
    bool whole;
    if (InBuffer(offset, 4)) {
        b = bytes.data + offset;
        whole = offset + 4 <= bytes.length;
    } else {
        whole = ReadFieldBytes(bytes, offset, copy, 4);
    }
    if (complete)
        *complete = whole;
    uint32_t v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(v);
}

int16_t ReadInt16At(const ReplayBytes& bytes, long offset)
{
    unsigned char b[2];
    ReadFieldBytes(bytes, offset, b, 2);
    uint16_t v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return static_cast<int16_t>(v);
}

int8_t ReadInt8At(const ReplayBytes& bytes, long offset)
{
    unsigned char b[1];
    ReadFieldBytes(bytes, offset, b, 1);
    return static_cast<int8_t>(b[0]);
}

void ReadTextAt(const ReplayBytes& bytes, long offset, char* out, int width)
{
    if (width > 0 && InBuffer(offset, width))
        memcpy(out, bytes.data + offset, static_cast<size_t>(width));
    else
        ReadFieldBytes(bytes, offset, reinterpret_cast<unsigned char*>(out), width);
    out[width > 0 ? width : 0] = '\0';
}

void CopyText(char* dst, int size, const char* src)
{
    if (size <= 0)
        return;
    size_t n = strnlen(src, static_cast<size_t>(size - 1));
    memmove(dst, src, n);
    dst[n] = '\0';
}

int32_t ReadFieldNumber(const ReplayBytes& bytes, const FieldRow& row)
{
    switch (row.type) {
    case FieldType::Int8:
        return ReadInt8At(bytes, row.offset);
    case FieldType::Int16:
        return ReadInt16At(bytes, row.offset);
    case FieldType::Int32:
    case FieldType::Fixed16:
        return ReadInt32At(bytes, row.offset);
    default:
        return 0;
    }
}
