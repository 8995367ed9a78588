#include "field_reader.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Opens path for binary reading ("rb") when it is a regular file.
FILE* OpenRegularFile(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(file);
        return nullptr;
    }
    return file;
}

#else

// Opens path for binary reading ("rb") when it is a regular file. Opening a
// FIFO for reading would wait for a writer, perhaps forever: the path is
// opened without waiting and anything but a regular file is refused before
// a byte is read (the flag changes nothing for a regular file).
FILE* OpenRegularFile(const char* path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

#endif

}  // namespace

bool ReadReplayBytes(const char* path, ReplayBytes& bytes)
{
    FILE* file = OpenRegularFile(path);
    if (!file)
        return false;
    // One read straight into bytes: no stream buffer to fill and no seek
    // per field, which is most of what a pass would otherwise cost.
    setvbuf(file, nullptr, _IONBF, 0);
    size_t got = fread(bytes.data, 1, sizeof bytes.data, file);
    fclose(file);
    memset(bytes.data + got, 0, sizeof bytes.data - got);
    bytes.length = static_cast<long>(got);
    return true;
}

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
    unsigned char b[4];
    bool whole = ReadFieldBytes(bytes, offset, b, 4);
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
    ReadFieldBytes(bytes, offset, reinterpret_cast<unsigned char*>(out), width);
    out[width] = '\0';
}

void CopyText(char* dst, int size, const char* src)
{
    if (size <= 0)
        return;
    int n = 0;
    while (n < size - 1 && src[n] != '\0') {
        dst[n] = src[n];
        n++;
    }
    dst[n] = '\0';
}
