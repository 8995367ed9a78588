// Stream reading in pieces until the end, refused past the limit.
#include "whole_file.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include "path_parts.h"

namespace {

FILE* OpenForReading(const PathChar* path)
{
#ifdef _WIN32
    return _wfopen(path, L"rb");
#else
    return fopen(path, "rbe");
#endif
}

}  // namespace

int ReadWholeFile(const PathChar* path, size_t limit, std::string& bytes)
{
    bytes.clear();
    if (IsFolder(path))
        return EISDIR;
    FILE* file = OpenForReading(path);
    if (!file)
        return errno ? errno : ENOENT;
    char piece[1 << 15];
    int error = 0;
    for (;;) {
        size_t got = fread(piece, 1, sizeof piece, file);
        if (bytes.size() + got > limit) {
            error = EFBIG;
            break;
        }
        bytes.append(piece, got);
        if (got < sizeof piece) {
            if (ferror(file))
                error = EIO;
            break;
        }
    }
    fclose(file);
    if (error)
        bytes.clear();
    return error;
}
