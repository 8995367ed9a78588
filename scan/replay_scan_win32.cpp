// The folder walk on Windows: FindFirstFileExW with wide paths (in the
// \\?\ form once a path is longer than MAX_PATH allows), and the natural
// order of Explorer, StrCmpLogicalW.
#include <windows.h>
#include <errno.h>
#include <string.h>

#include "replay_scan.h"
#include "file_time.h"
#include "scan_rows.h"
#include "system_dll.h"

namespace {

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

bool EndsInSeparator(const PathString& path)
{
    if (path.empty())
        return false;
    wchar_t last = path.back();
    return last == L'\\' || last == L'/' || last == L':';
}

PathString JoinName(const PathString& relative, const wchar_t* name)
{
    if (relative.empty())
        return name;
    return relative + L'\\' + name;
}

// The folder given, as the long form's start: "\\?\C:\dir" or
// "\\?\UNC\server\share\dir"; empty when it cannot be made.
PathString LongFormOf(const PathString& folder)
{
    if (folder.compare(0, 4, L"\\\\?\\") == 0)
        return folder;
    DWORD size = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return PathString();
    PathString full(size, L'\0');
    DWORD got = GetFullPathNameW(folder.c_str(), size, &full[0], nullptr);
    if (got == 0 || got >= size)
        return PathString();
    full.resize(got);
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The longest path that goes without the long form: MAX_PATH less room
// for the "\\*" of a listing and the NUL.
constexpr size_t ShortPathLimit = MAX_PATH - 3;

// Opens path (following links and junctions) to learn what it is: its
// identity, size and times. False when it cannot be opened.
bool InfoOfTarget(const PathString& path, BY_HANDLE_FILE_INFORMATION& info, DWORD& error)
{
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    BOOL got = GetFileInformationByHandle(handle, &info);
    error = got ? 0 : GetLastError();
    CloseHandle(handle);
    return got != FALSE;
}

FoundFile Found(const PathString& relative, uint64_t size, const FILETIME* modified,
                FoundKind kind, int error)
{
    FoundFile file;
    file.relative = relative;
    file.size = size;
    file.modified = modified ? UnixSeconds(*modified) : 0;
    file.listed = modified != nullptr;
    file.kind = kind;
    file.error = error;
    return file;
}

HANDLE FindFirst(const PathString& pattern, WIN32_FIND_DATAW& data)
{
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) {
        // Systems before Windows 7 know neither the basic level nor the
        // large fetch.
        find = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                nullptr, 0);
    }
    return find;
}

FolderId IdOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return FolderId{info.dwVolumeSerialNumber,
                    (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

int ListFolder(const PathPrefix& base, const PathString& relative, bool recursive,
               std::vector<FoundFile>& files, std::vector<SubFolder>& folders, const std::atomic<bool>* cancel)
{
    PathString path = JoinPath(base, relative);
    PathString pattern = EndsInSeparator(path) ? path + L"*" : path + L"\\*";
    if (pattern.size() >= MAX_PATH && relative.empty() && !base.longForm.empty())
        pattern = base.longForm + L"*";  // the folder given is itself too long
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirst(pattern, data);
    if (find == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error);  // no entry at all
    }
    int result = 0;
    size_t entries = 0;
    do {
        if (cancel && ListingLooksAtCancel(++entries) && cancel->load(std::memory_order_relaxed))
            break;
        const wchar_t* name = data.cFileName;
        if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
            continue;
        bool replay = HasReplayExtension(name);
        bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (folder) {
            if (recursive)
                folders.push_back(SubFolder{JoinName(relative, name), link, FolderId()});
            continue;
        }
        if (!replay && !(link && recursive))
            continue;
        PathString fileRelative = JoinName(relative, name);
        uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (!link) {
            FoundKind kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) ? FoundKind::Other
                                                                             : FoundKind::Regular;
            files.push_back(Found(fileRelative, size, &data.ftLastWriteTime, kind, 0));
            continue;
        }
        // A link (that the listing does not mark as a folder's): to a folder it
        // is walked, to a file its row tells of the file it leads to.
        BY_HANDLE_FILE_INFORMATION info;
        DWORD error = 0;
        if (!InfoOfTarget(JoinPath(base, fileRelative), info, error)) {
            if (!replay)
                continue;
            files.push_back(Found(fileRelative, 0, nullptr, FoundKind::Missing, ErrnoOf(error)));
            continue;
        }
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (recursive)
                folders.push_back(SubFolder{fileRelative, true, FolderId()});
            continue;
        }
        if (!replay)
            continue;
        size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        files.push_back(Found(fileRelative, size, &info.ftLastWriteTime, FoundKind::Regular, 0));
    } while (FindNextFileW(find, &data));
    DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES && !(cancel && cancel->load(std::memory_order_relaxed)))
        result = ErrnoOf(error);
    FindClose(find);
    return result;
}

namespace {

LoadResult Result(LoadStatus status, int error)
{
    LoadResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Why a file could not be opened, as the C library's open says it.
LoadResult FailedOpen(const PathString& path, DWORD error)
{
    // Windows does not open a folder as a file: ask what the path is.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Result(LoadStatus::NotRegularFile, EISDIR);
    int code = error == ERROR_INVALID_NAME           ? ENOENT
               : error == ERROR_TOO_MANY_OPEN_FILES ? EMFILE
               : error == ERROR_NOT_ENOUGH_MEMORY   ? ENOMEM
                                                     : ErrnoOf(error);
    return Result(code == ENOENT || code == ENOTDIR ? LoadStatus::NotFound : LoadStatus::CannotRead, code);
}

// The open file's own size and time of last writing. False when it cannot
// be looked at.
bool FactsOfOpen(HANDLE handle, ReplayFileFacts& facts)
{
    LARGE_INTEGER size;
    FILETIME written;
    if (!GetFileSizeEx(handle, &size) || !GetFileTime(handle, nullptr, nullptr, &written))
        return false;
    facts.size = static_cast<uint64_t>(size.QuadPart);
    facts.modified = UnixSeconds(written);
    return true;
}

}  // namespace

// The calls a file costs are few (under Wine each open and close is a
// request to its server, and every other call on the handle a system call
// or more): the open, its type, one read, the close. The listing gave the
// size and time already; the handle is asked for them only when the bytes
// read say that the file changed since.
LoadResult ReadListedFile(const PathString& path, const FoundFile& file, ReplayBytes& bytes, ReplayFileFacts& facts)
{
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FailedOpen(path, GetLastError());
    // A FIFO or a device looks like an empty file in the listing; reading
    // one could wait for a writer forever.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return Result(LoadStatus::NotRegularFile, 0);
    }
    unsigned char* data = bytes.data;
    DWORD got = 0;
    while (got < static_cast<DWORD>(Layout::FullSize)) {
        DWORD n = 0;
        if (!ReadFile(handle, data + got, Layout::FullSize - got, &n, nullptr)) {
            DWORD error = GetLastError();
            CloseHandle(handle);
            return Result(LoadStatus::CannotRead, ErrnoOf(error));
        }
        if (n == 0)
            break;
        got += n;
    }
    uint64_t expected = file.size < static_cast<uint64_t>(Layout::FullSize) ? file.size : Layout::FullSize;
    if (file.listed && got == expected) {
        facts.size = file.size;
        facts.modified = file.modified;
    } else if (!FactsOfOpen(handle, facts)) {
        DWORD error = GetLastError();
        CloseHandle(handle);
        return Result(LoadStatus::CannotRead, ErrnoOf(error));
    }
    CloseHandle(handle);
    memset(bytes.data + got, 0, sizeof bytes.data - got);
    bytes.length = static_cast<long>(got);
    return Result(LoadStatus::Loaded, 0);
}

bool LookAtFile(const PathString& path, uint64_t& size, int64_t& modified)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    modified = UnixSeconds(data.ftLastWriteTime);
    return true;
}

PathPrefix PrefixOfFolder(const PathString& folder)
{
    return MakePathPrefix(folder, L'\\', LongFormOf(folder), ShortPathLimit);
}

int LookAtRootFolder(const PathPrefix& base, FolderId& id)
{
    BY_HANDLE_FILE_INFORMATION info;
    DWORD error = 0;
    if (!InfoOfTarget(JoinPath(base, PathString()), info, error) &&
        (base.longForm.empty() || !InfoOfTarget(base.longForm, info, error)))
        return ErrnoOf(error);
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ENOTDIR;
    id = IdOf(info);
    return 0;
}

// The folder a sub-folder's name leads to, through a link or junction.
int IdentifyFolder(const PathPrefix& base, const SubFolder& sub, FolderId& id)
{
    BY_HANDLE_FILE_INFORMATION info;
    DWORD error = 0;
    if (!InfoOfTarget(JoinPath(base, sub.relative), info, error))
        return ErrnoOf(error);
    id = IdOf(info);
    return 0;
}

namespace {

typedef int(WINAPI* StrCmpLogicalProc)(const wchar_t*, const wchar_t*);

StrCmpLogicalProc LoadLogicalCompare()
{
    return reinterpret_cast<StrCmpLogicalProc>(
        reinterpret_cast<void*>(SystemDllProc("shlwapi.dll", "StrCmpLogicalW")));
}

// shlwapi's StrCmpLogicalW, loaded when an order is first needed rather
// than at every start of the program; null when it cannot be. The scan's
// thread and the window's thread both sort: the static is made once, the
// first caller loading it while any other waits.
StrCmpLogicalProc LogicalCompareFunction()
{
    static const StrCmpLogicalProc function = LoadLogicalCompare();
    return function;
}

}  // namespace

int NaturalCompare(const PathChar* a, const PathChar* b)
{
    StrCmpLogicalProc compare = LogicalCompareFunction();
    return compare ? compare(a, b) : PortableNaturalCompare(a, b);
}

// The reading threads share the process's handles.
void BeginReadingThread()
{
}
