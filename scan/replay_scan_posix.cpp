// The folder walk on POSIX systems: opendir/readdir, and fstatat beside the
// listing (a link is looked at as a link first, then followed).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <utility>

#include "replay_scan.h"
#include "scan_rows.h"

namespace {

typedef std::pair<dev_t, ino_t> FolderId;

struct SubFolder {
    PathString relative;
    FolderId id;
    bool viaLink;
};

PathString JoinRelative(const PathString& relative, const char* name)
{
    if (relative.empty())
        return name;
    return relative + '/' + name;
}

FoundFile Found(const PathString& relative, const struct stat* info, FoundKind kind, int error)
{
    FoundFile file;
    file.relative = relative;
    file.size = info ? static_cast<uint64_t>(info->st_size) : 0;
    file.modified = info ? static_cast<int64_t>(info->st_mtime) : 0;
    file.listed = info != nullptr;
    file.kind = kind;
    file.error = error;
    return file;
}

// Lists one folder: its replays into files, its sub-folders (when the scan
// is recursive) into folders. Returns 0, or the errno of a listing that failed (what
// it found before failing is kept).
int ListFolder(const PathString& path, const PathString& relative, bool recursive,
               std::vector<FoundFile>& files, std::vector<SubFolder>& folders)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return errno;
    int fd = dirfd(dir);
    int error = 0;
    for (;;) {
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (!entry) {
            error = errno;  // 0 at the end of the listing
            break;
        }
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        bool replay = HasReplayExtension(name);
        // The type from the listing saves a look for what cannot matter.
        if (entry->d_type == DT_REG && !replay)
            continue;
        if (entry->d_type == DT_DIR && !recursive)
            continue;
        if (!replay && !recursive)
            continue;
        // A regular file needs no look of its own: its row takes the size
        // and time from the file as it is read.
        if (entry->d_type == DT_REG) {
            files.push_back(Found(JoinRelative(relative, name), nullptr, FoundKind::Regular, 0));
            continue;
        }
        struct stat info;
        if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (replay)
                files.push_back(Found(JoinRelative(relative, name), nullptr, FoundKind::Missing, errno));
            continue;
        }
        bool viaLink = false;
        if (S_ISLNK(info.st_mode)) {
            viaLink = true;
            if (fstatat(fd, name, &info, 0) != 0) {
                if (replay)
                    files.push_back(Found(JoinRelative(relative, name), nullptr, FoundKind::Missing, errno));
                continue;
            }
        }
        if (S_ISDIR(info.st_mode)) {
            if (recursive) {
                SubFolder folder;
                folder.relative = JoinRelative(relative, name);
                folder.id = FolderId(info.st_dev, info.st_ino);
                folder.viaLink = viaLink;
                folders.push_back(folder);
            }
            continue;
        }
        if (!replay)
            continue;
        FoundKind kind = S_ISREG(info.st_mode) ? FoundKind::Regular : FoundKind::Other;
        files.push_back(Found(JoinRelative(relative, name), &info, kind, 0));
    }
    closedir(dir);
    return error;
}

}  // namespace

bool LookAtFile(const PathString& path, uint64_t& size, int64_t& modified)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    modified = static_cast<int64_t>(info.st_mtime);
    return true;
}

namespace {

// The folder's files, listed: what ListReplayFiles and ScanReplayFolder share.
bool ListInto(const PathChar* folder, const ScanOptions& options, ProgressPacer& pacer, PathPrefix& base,
              std::vector<FoundFile>& files, ScanResult& result)
{
    PathString given = folder;
    base = MakePathPrefix(given, '/', PathString(), static_cast<size_t>(-1));
    struct stat rootInfo;
    if (stat(folder, &rootInfo) != 0) {
        result.problems.push_back(ScanProblem{given, errno});
        return false;
    }
    if (!S_ISDIR(rootInfo.st_mode)) {
        result.problems.push_back(ScanProblem{given, ENOTDIR});
        return false;
    }
    auto list = [&base, &options](const PathString& relative, std::vector<FoundFile>& found,
                                  std::vector<SubFolder>& folders) {
        return ListFolder(JoinPath(base, relative), relative, options.recursive, found, folders);
    };
    // The listing's look at a sub-folder gave its identity already.
    auto identify = [](const SubFolder& sub, FolderId& id, int&) {
        id = sub.id;
        return true;
    };
    return WalkFolders<FolderId, SubFolder>(base, options, pacer, FolderId(rootInfo.st_dev, rootInfo.st_ino),
                                            list, identify, files, result);
}

}  // namespace

bool ListReplayFiles(const PathChar* folder, const ScanOptions& options, PathPrefix& base,
                     std::vector<FoundFile>& files, ScanResult& result)
{
    ProgressPacer pacer(options);
    return ListInto(folder, options, pacer, base, files, result);
}

ScanResult ScanReplayFolder(const PathChar* folder, const ScanOptions& options)
{
    ScanResult result;
    ProgressPacer pacer(options);
    PathPrefix base;
    std::vector<FoundFile> files;
    if (!ListInto(folder, options, pacer, base, files, result))
        return result;
    ReadFoundFiles(base, files, options, pacer, result);
    return result;
}

int NaturalCompare(const PathChar* a, const PathChar* b)
{
    return PortableNaturalCompare(a, b);
}
