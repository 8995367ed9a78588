// The folder walk on POSIX systems: opendir/readdir, and fstatat beside the
// listing (a link is looked at as a link first, then followed); and the
// reading threads' own tables of open files on Linux.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "replay_scan.h"
#include "scan_rows.h"

#if defined(__SANITIZE_THREAD__)
#define TARVIK_SHARED_FILE_TABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVIK_SHARED_FILE_TABLE 1
#endif
#endif

namespace {

PathString JoinRelative(const PathString& relative, const char* name)
{
    // The folder given has an empty relative path, so its entries take no leading slash: "" and
    // "a.rpl" give "a.rpl", "sub" and "b.rpl" give "sub/b.rpl".
    if (relative.empty())
        return name;
    return relative + '/' + name;
}

// A null info means the entry was not looked at: size and time stay 0, and listed is false so that
// these zeros are not taken for real values.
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

// Inode numbers are unique only within one device, so both numbers are needed to tell folders
// apart.
FolderId IdOf(const struct stat& info)
{
    return FolderId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

// Appends to files and folders and returns 0 or an errno value. What was found before a failed
// read stays in both lists.
int ListFolder(const PathPrefix& base, const PathString& relative, bool recursive,
               std::vector<FoundFile>& files, std::vector<SubFolder>& folders, const std::atomic<bool>* cancel)
{
    DIR* dir = opendir(JoinPath(base, relative).c_str());
    if (!dir)
        return errno;
    // The descriptor belongs to dir and is closed by closedir. Looking up bare names against it
    // spares joining a full path for each entry.
    int fd = dirfd(dir);
    int error = 0;
    size_t entries = 0;
    for (;;) {
        // Stopping here leaves error at 0, so the return value alone does not tell a cancelled
        // listing from a complete one.
        if (cancel && ListingLooksAtCancel(++entries) && cancel->load(std::memory_order_relaxed))
            break;
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on every pass because the fstatat calls below may have set it.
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
            // This look overwrites info with the target's, so the type, size, time and identity
            // used below are those of what the link leads to.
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
                folder.id = IdOf(info);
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
    // The saved error is returned, since closedir may change errno.
    return error;
}

bool LookAtFile(const PathString& path, uint64_t& size, int64_t& modified)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    modified = static_cast<int64_t>(info.st_mtime);
    return true;
}

LoadResult ReadListedFile(const PathString& path, const FoundFile&, ReplayBytes& bytes, ReplayFileFacts& facts)
{
    return ReadReplayFileWithFacts(path.c_str(), bytes, facts);
}

PathPrefix PrefixOfFolder(const PathString& folder)
{
    // There is no long form here: it is empty, and the limit is the largest size_t, which no
    // path's length reaches.
    return MakePathPrefix(folder, '/', PathString(), static_cast<size_t>(-1));
}

int LookAtRootFolder(const PathPrefix& base, FolderId& id)
{
    struct stat info;
    // stat follows links, so the folder given may itself be a link; id is then its target's.
    if (stat(base.folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    id = IdOf(info);
    return 0;
}

// The listing's look at a sub-folder gave its identity already.
int IdentifyFolder(const PathPrefix&, const SubFolder& sub, FolderId& id)
{
    id = sub.id;
    return 0;
}

// Each open and close takes the lock of the process's table of open files,
// and 16 threads opening and closing a file each few microseconds wait on
// one another for it. A reading thread opens, reads and closes each file
// itself and passes no descriptor on: on Linux it takes a table of its own
// (a copy of the process's, made once; the files in it stay open until the
// thread ends, as they are in the process's), so that its opens and closes
// wait on nobody's. Elsewhere, or should the copy fail, it reads with the
// process's table; and under ThreadSanitizer too, which takes a
// descriptor's number for one file throughout the process: two threads'
// tables each with their own file under the same number would look to it
// like one file's descriptor used by both without a lock.
void BeginReadingThread()
{
#if defined(__linux__) && !defined(TARVIK_SHARED_FILE_TABLE)
    unshare(CLONE_FILES);
#endif
}

int NaturalCompare(const PathChar* a, const PathChar* b)
{
    return PortableNaturalCompare(a, b);
}
