#include "field_reader.h"

#include <string.h>
#include <sys/stat.h>

FILE* OpenReplayFile(const char* path)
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

bool ReadFieldBytes(FILE* file, long offset, unsigned char* out, int width)
{
    memset(out, 0, width);
    if (fseek(file, offset, SEEK_SET) != 0)
        return false;
    size_t got = fread(out, 1, width, file);
    return got == static_cast<size_t>(width);
}

int32_t ReadInt32At(FILE* file, long offset, bool* complete)
{
    unsigned char b[4];
    bool whole = ReadFieldBytes(file, offset, b, 4);
    if (complete)
        *complete = whole;
    uint32_t v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                 (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(v);
}

int16_t ReadInt16At(FILE* file, long offset)
{
    unsigned char b[2];
    ReadFieldBytes(file, offset, b, 2);
    uint16_t v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return static_cast<int16_t>(v);
}

int8_t ReadInt8At(FILE* file, long offset)
{
    unsigned char b[1];
    ReadFieldBytes(file, offset, b, 1);
    return static_cast<int8_t>(b[0]);
}

void ReadTextAt(FILE* file, long offset, char* out, int width)
{
    ReadFieldBytes(file, offset, reinterpret_cast<unsigned char*>(out), width);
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
