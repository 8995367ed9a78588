// The one place a replay file is opened: once per load, read-only, for one
// bounded read of the bytes that hold every field; and twice side by side
// when two files may be copies of one another.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <vector>

#include "replay_file.h"

namespace {

#ifdef _WIN32

typedef struct _stat64 FileInfo;

int OpenForReading(const PathChar* path)
{
    return _wopen(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int InfoOfOpen(int fd, FileInfo* info)
{
    return _fstat64(fd, info);
}

// Windows does not open a folder as a file: ask what the path is.
bool IsFolder(const PathChar* path)
{
    FileInfo info;
    return _wstat64(path, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
}

long ReadSome(int fd, unsigned char* data, long size)
{
    return _read(fd, data, static_cast<unsigned>(size));
}

void CloseFile(int fd)
{
    _close(fd);
}

bool IsRegular(const FileInfo& info)
{
    return (info.st_mode & _S_IFMT) == _S_IFREG;
}

bool IsDirectoryMode(const FileInfo& info)
{
    return (info.st_mode & _S_IFMT) == _S_IFDIR;
}

#else

typedef struct stat FileInfo;

// Opening a FIFO for reading would wait for a writer, perhaps forever: the
// path is opened without waiting (the flag changes nothing for a regular
// file), and anything but a regular file is refused before a byte is read.
int OpenForReading(const PathChar* path)
{
    return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int InfoOfOpen(int fd, FileInfo* info)
{
    return fstat(fd, info);
}

bool IsFolder(const PathChar*)
{
    return false;  // open() takes a folder; fstat then tells
}

long ReadSome(int fd, unsigned char* data, long size)
{
    return static_cast<long>(read(fd, data, static_cast<size_t>(size)));
}

void CloseFile(int fd)
{
    close(fd);
}

bool IsRegular(const FileInfo& info)
{
    return S_ISREG(info.st_mode);
}

bool IsDirectoryMode(const FileInfo& info)
{
    return S_ISDIR(info.st_mode);
}

#endif

LoadResult Result(LoadStatus status, int error)
{
    LoadResult result;
    result.status = status;
    result.error = error;
    return result;
}

}  // namespace

LoadResult ReadReplayFileWithFacts(const PathChar* path, ReplayBytes& bytes, ReplayFileFacts& facts)
{
    int fd = OpenForReading(path);
    if (fd < 0) {
        int error = errno;
        if (IsFolder(path))
            return Result(LoadStatus::NotRegularFile, EISDIR);
        if (error == ENOENT || error == ENOTDIR)
            return Result(LoadStatus::NotFound, error);
        return Result(LoadStatus::CannotRead, error);
    }
    FileInfo info;
    if (InfoOfOpen(fd, &info) != 0) {
        int error = errno;
        CloseFile(fd);
        return Result(LoadStatus::CannotRead, error);
    }
    facts.size = static_cast<uint64_t>(info.st_size);
    facts.modified = static_cast<int64_t>(info.st_mtime);
    if (!IsRegular(info)) {
        CloseFile(fd);
        return Result(LoadStatus::NotRegularFile, IsDirectoryMode(info) ? EISDIR : 0);
    }
    // One read of at most Layout::FullSize bytes (a loop only in case the
    // system hands them over in parts): a file of any size costs the same.
    // A short file's bytes are all there once as many as its size are read:
    // no second read to learn that the end has come. (A size of 0 is not
    // taken at its word: some systems' files of generated text say 0.)
    unsigned char* data = bytes.data;
    long got = 0;
    long wanted = facts.size == 0 || facts.size >= static_cast<uint64_t>(Layout::FullSize)
                      ? Layout::FullSize
                      : static_cast<long>(facts.size);
    while (got < wanted) {
        long n = ReadSome(fd, data + got, Layout::FullSize - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            CloseFile(fd);
            return Result(LoadStatus::CannotRead, error);
        }
        if (n == 0)
            break;
        got += n;
    }
    CloseFile(fd);
    memset(bytes.data + got, 0, sizeof bytes.data - static_cast<size_t>(got));
    bytes.length = got;
    return Result(LoadStatus::Loaded, 0);
}

const char* LoadResultText(const LoadResult& result)
{
    switch (result.status) {
    case LoadStatus::Loaded:
        return "";
    case LoadStatus::NotRegularFile:
        return result.error == EISDIR ? "Is a directory" : "Not a regular file";
    case LoadStatus::NotFound:
    case LoadStatus::CannotRead:
    default:
        return result.error != 0 ? strerror(result.error) : "Cannot be read";
    }
}

void ReplayBytesOf(const unsigned char* data, size_t size, ReplayBytes& bytes)
{
    size_t got = size < sizeof bytes.data ? size : sizeof bytes.data;
    if (got > 0)
        memcpy(bytes.data, data, got);
    memset(bytes.data + got, 0, sizeof bytes.data - got);
    bytes.length = static_cast<long>(got);
}

LoadResult ReadReplayFile(const PathChar* path, ReplayBytes& bytes)
{
    ReplayFileFacts facts;
    return ReadReplayFileWithFacts(path, bytes, facts);
}

namespace {

// Reads up to size bytes, as many as the file still has; -1 on an error.
long ReadFull(int fd, unsigned char* data, long size)
{
    long got = 0;
    while (got < size) {
        long n = ReadSome(fd, data + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Opens path for SameFileBytes: a regular file and its size, else -1.
int OpenRegular(const PathChar* path, uint64_t& size)
{
    int fd = OpenForReading(path);
    if (fd < 0)
        return -1;
    FileInfo info;
    if (InfoOfOpen(fd, &info) != 0 || !IsRegular(info)) {
        CloseFile(fd);
        return -1;
    }
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

}  // namespace

bool SameFileBytes(const PathChar* a, const PathChar* b)
{
    uint64_t sizeA = 0;
    uint64_t sizeB = 0;
    int fdA = OpenRegular(a, sizeA);
    if (fdA < 0)
        return false;
    int fdB = OpenRegular(b, sizeB);
    if (fdB < 0) {
        CloseFile(fdA);
        return false;
    }
    bool same = sizeA == sizeB;
    constexpr long PieceSize = 1 << 16;
    std::vector<unsigned char> pieces(2 * static_cast<size_t>(PieceSize));
    unsigned char* pieceA = pieces.data();
    unsigned char* pieceB = pieceA + PieceSize;
    while (same) {
        long gotA = ReadFull(fdA, pieceA, PieceSize);
        long gotB = ReadFull(fdB, pieceB, PieceSize);
        same = gotA >= 0 && gotA == gotB && memcmp(pieceA, pieceB, static_cast<size_t>(gotA)) == 0;
        if (gotA < PieceSize)
            break;
    }
    CloseFile(fdA);
    CloseFile(fdB);
    return same;
}

uint64_t HashReplayBytes(const ReplayBytes& bytes)
{
    // Four lanes of eight bytes at a time, then the tail byte by byte;
    // each lane multiplies and rotates (the mixing of xxHash's rounds).
    const uint64_t Prime1 = 0x9E3779B185EBCA87ull;
    const uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t lanes[4] = {Prime1, Prime2, ~Prime1, ~Prime2};
    size_t length = bytes.length > 0 ? static_cast<size_t>(bytes.length) : 0;
    const unsigned char* data = bytes.data;
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        for (int lane = 0; lane < 4; lane++) {
            uint64_t word;
            memcpy(&word, data + i + 8 * lane, sizeof word);
            uint64_t v = lanes[lane] + word * Prime2;
            lanes[lane] = ((v << 31) | (v >> 33)) * Prime1;
        }
    }
    uint64_t h = static_cast<uint64_t>(length);
    for (int lane = 0; lane < 4; lane++)
        h = (h ^ lanes[lane]) * Prime1 + Prime2;
    for (; i < length; i++)
        h = (h ^ data[i]) * Prime1;
    h ^= h >> 29;
    h *= Prime2;
    h ^= h >> 32;
    return h;
}
