// The watch thread of the list window. A change notification is a hint to
// look at a name again, never a record of what happened: each name it
// gives is looked at (gone, still growing, or complete and read), and a
// listing merged by name stands in for every notification missed.
#include "list_watch.h"

#include <errno.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "aliases.h"
#include "replay_layout.h"
#include "scan_rows.h"
#include "wide_text.h"

namespace {

// At most 64 KB (a watch of a network folder fails beyond that), in DWORDs
// so that the records within stay aligned.
const DWORD WatchBufferBytes = 64 * 1024;

const DWORD WatchFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                          FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// A file shorter than a whole replay is read once its size and time have
// stayed the same this long; it is looked at again this often meanwhile.
const DWORD SettleMs = 300;
const DWORD PendingLookMs = 50;
// A file another program holds without sharing is tried again this often,
// this many times, before its row says it cannot be read.
const DWORD LockedRetryMs = 300;
const int LockedTries = 10;

// A watch whose notifications come is trusted: the folder is listed again
// when they were lost (an overflow, an error), when it came back, and when
// its own time (a name in it came, went or was renamed) changed with no
// notification taken since the last listing, looked at this often; and, in
// case one was missed anyway, at the slow pace of the listing after it.
// The folder itself is looked at (is it still there, is it still the same
// folder) more often.
const DWORD FolderTimeLookMs = 30000;
const DWORD RelistMs = 15 * 60 * 1000;
const DWORD NoNotifyRelistMs = 2000;  // a folder whose watch cannot be set
const DWORD FolderLookMs = 500;

const uint64_t UnknownSize = static_cast<uint64_t>(-1);

std::atomic<size_t> FilesRead{0};

// A file the window has a row of. Kept by the hash of its name, not the
// name (the window holds the names): 32 bytes a row. Two names of one hash
// would share an entry; a file then missed is read at its next change.
struct Known {
    uint64_t hash;
    uint64_t size;     // UnknownSize: only the time is known
    int64_t modified;  // seconds, as a listing gives them
    uint64_t written;  // the time to the tick when looked at; 0: not known
};

bool HashBefore(const Known& known, uint64_t hash)
{
    return known.hash < hash;
}

uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A file waiting to be complete.
struct Pending {
    uint64_t size;
    FILETIME written;
    DWORD since;  // when size and time were last seen to change
    int lockedTries;
    PathString oldRelative;  // a rename waiting on the new name
};

struct FolderIdentity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
};

bool SameIdentity(const FolderIdentity& a, const FolderIdentity& b)
{
    return a.volume == b.volume && a.high == b.high && a.low == b.low;
}

}  // namespace

struct ListWatch {
    FolderJob job;
    HANDLE stop = nullptr;  // set: the thread ends at once
    std::atomic<bool> stopping{false};  // the same, for a listing under way
    HANDLE thread = nullptr;

    // The thread's own:
    std::vector<Known> known;  // in order of hash
    std::unordered_map<PathString, Pending> pending;
    PathPrefix base;
    HANDLE directory = INVALID_HANDLE_VALUE;
    HANDLE ioEvent = nullptr;
    OVERLAPPED overlapped;
    std::vector<DWORD> buffer;
    bool armed = false;
    bool notifies = true;  // false: the watch could not be set; listed often
    bool gone = false;
    bool relistDue = false;  // a sub-folder came, went or was renamed
    FolderIdentity identity;
    // The folder's own time when last listed, and whether notifications
    // have come since.
    FILETIME listedFolderTime = {};
    bool notifiedSinceList = false;
    std::vector<WatchChange> out;  // made this round, not yet handed over
    // The aliases file of the folder as last looked at: there or not, its
    // size and time (unknown until the first look, which so tells).
    bool aliasesKnown = false;
    bool aliasesThere = false;
    WIN32_FILE_ATTRIBUTE_DATA aliasesData = {};
    bool aliasesChanged = false;  // since the last hand-over

    CRITICAL_SECTION lock;
    // Guarded by lock:
    std::vector<WatchChange> ready;
    bool readyGone = false;
    bool readyAliases = false;
    bool posted = false;
};

namespace {

const Known* FindKnown(const ListWatch* watch, uint64_t hash)
{
    auto at = std::lower_bound(watch->known.begin(), watch->known.end(), hash, HashBefore);
    return at != watch->known.end() && at->hash == hash ? &*at : nullptr;
}

void SetKnown(ListWatch* watch, const Known& known)
{
    auto at = std::lower_bound(watch->known.begin(), watch->known.end(), known.hash, HashBefore);
    if (at != watch->known.end() && at->hash == known.hash)
        *at = known;
    else
        watch->known.insert(at, known);
}

bool EraseKnown(ListWatch* watch, uint64_t hash)
{
    auto at = std::lower_bound(watch->known.begin(), watch->known.end(), hash, HashBefore);
    if (at == watch->known.end() || at->hash != hash)
        return false;
    watch->known.erase(at);
    return true;
}

bool LookAt(const PathString& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != FALSE;
}

uint64_t SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FILETIME FolderTimeOf(const PathString& folder)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(folder.c_str(), GetFileExInfoStandard, &data))
        return FILETIME{};
    return data.ftLastWriteTime;
}

bool IdentityOf(const PathString& folder, FolderIdentity& identity)
{
    HANDLE handle = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL got = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!got || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.high = info.nFileIndexHigh;
    identity.low = info.nFileIndexLow;
    return true;
}

void Removed(ListWatch* watch, const PathString& relative)
{
    watch->pending.erase(relative);
    if (!EraseKnown(watch, NameHash(relative)))
        return;
    WatchChange change;
    change.relative = relative;
    change.removed = true;
    watch->out.push_back(std::move(change));
}

// Reads the file now: its row goes to the window. False when another
// program holds it and it should be tried again.
bool ReadNow(ListWatch* watch, const PathString& relative, const PathString& oldRelative, int lockedTries,
             uint64_t written)
{
    FoundFile file;
    file.relative = relative;
    file.size = 0;
    file.modified = 0;
    file.listed = false;
    file.kind = FoundKind::Regular;
    file.error = 0;
    ScanRow scanned;
    ReadFoundFile(watch->base, file, scanned);
    FilesRead++;
    if (scanned.state == RowState::Unreadable) {
        if (scanned.result.status == LoadStatus::NotFound) {
            if (!oldRelative.empty())
                Removed(watch, oldRelative);
            Removed(watch, relative);
            return true;
        }
        if (scanned.result.error == EACCES && lockedTries < LockedTries)
            return false;
    }
    SetKnown(watch, Known{NameHash(relative), scanned.size, scanned.modified, written});
    if (!oldRelative.empty() && oldRelative != relative)
        EraseKnown(watch, NameHash(oldRelative));
    WatchChange change;
    change.relative = relative;
    change.oldRelative = oldRelative;
    change.row = MakeListRow(scanned, 0);
    if (change.row.replay)
        change.summary.reset(new ReplaySummary(scanned.summary));
    watch->out.push_back(std::move(change));
    return true;
}

// A name to look at again: gone, growing (pending) or complete (read).
void LookAgain(ListWatch* watch, const PathString& relative, const PathString& oldRelative = PathString())
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!LookAt(JoinPath(watch->base, relative), data)) {
        if (!oldRelative.empty())
            Removed(watch, oldRelative);
        Removed(watch, relative);
        return;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder that came or went by name: what it holds is listed.
        if (!oldRelative.empty())
            Removed(watch, oldRelative);
        return;
    }
    uint64_t size = SizeOf(data);
    uint64_t written = TicksOf(data.ftLastWriteTime);
    DWORD now = GetTickCount();
    auto waiting = watch->pending.find(relative);
    const Known* seen = FindKnown(watch, NameHash(relative));
    bool renameWaits = waiting != watch->pending.end() && !waiting->second.oldRelative.empty();
    if (oldRelative.empty() && !renameWaits && seen && seen->size == size && seen->written == written &&
        written != 0) {
        // Read as it is now already (a second notification of one change).
        if (waiting != watch->pending.end())
            watch->pending.erase(waiting);
        return;
    }
    if (size >= static_cast<uint64_t>(Layout::FullSize) || !oldRelative.empty()) {
        // Whole, or renamed (a rename moves a file that is there already).
        int tries = waiting == watch->pending.end() ? 0 : waiting->second.lockedTries;
        PathString from = oldRelative;
        if (from.empty() && waiting != watch->pending.end())
            from = waiting->second.oldRelative;
        watch->pending.erase(relative);
        if (!ReadNow(watch, relative, from, tries, written))
            watch->pending[relative] = Pending{size, data.ftLastWriteTime, now, tries + 1, from};
        return;
    }
    if (waiting == watch->pending.end()) {
        watch->pending[relative] = Pending{size, data.ftLastWriteTime, now, 0, PathString()};
        return;
    }
    Pending& p = waiting->second;
    if (p.size != size || CompareFileTime(&p.written, &data.ftLastWriteTime) != 0) {
        p.size = size;
        p.written = data.ftLastWriteTime;
        p.since = now;
    }
}

// The files waiting: read those whose size and time have settled.
void LookAtPending(ListWatch* watch)
{
    std::vector<PathString> names;
    for (const auto& entry : watch->pending)
        names.push_back(entry.first);
    DWORD now = GetTickCount();
    for (const PathString& relative : names) {
        auto at = watch->pending.find(relative);
        if (at == watch->pending.end())
            continue;
        Pending before = at->second;
        DWORD wait = before.lockedTries > 0 ? LockedRetryMs : SettleMs;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!LookAt(JoinPath(watch->base, relative), data)) {
            if (!before.oldRelative.empty())
                Removed(watch, before.oldRelative);
            Removed(watch, relative);
            continue;
        }
        uint64_t size = SizeOf(data);
        bool changed = size != before.size || CompareFileTime(&before.written, &data.ftLastWriteTime) != 0;
        if (size >= static_cast<uint64_t>(Layout::FullSize) && before.lockedTries == 0) {
            LookAgain(watch, relative);
            continue;
        }
        if (changed) {
            at->second.size = size;
            at->second.written = data.ftLastWriteTime;
            at->second.since = now;
            continue;
        }
        if (now - before.since < wait)
            continue;
        watch->pending.erase(at);
        if (!ReadNow(watch, relative, before.oldRelative, before.lockedTries, TicksOf(data.ftLastWriteTime)))
            watch->pending[relative] =
                Pending{size, data.ftLastWriteTime, now, before.lockedTries + 1, before.oldRelative};
    }
}

// Looks at the folder's aliases file: changed when it came, went, or has
// another size or time than last seen.
void LookAtAliases(ListWatch* watch)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    PathString path = watch->job.folder + L"\\" + Utf8ToWide(AliasesFileName);
    bool there = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) != 0;
    bool same = watch->aliasesKnown && there == watch->aliasesThere &&
                (!there || (data.nFileSizeLow == watch->aliasesData.nFileSizeLow &&
                            data.nFileSizeHigh == watch->aliasesData.nFileSizeHigh &&
                            CompareFileTime(&data.ftLastWriteTime, &watch->aliasesData.ftLastWriteTime) == 0));
    watch->aliasesKnown = true;
    watch->aliasesThere = there;
    watch->aliasesData = data;
    if (!same)
        watch->aliasesChanged = true;
}

// A notification's name (below the folder) is the aliases file's.
bool IsAliasesName(const PathString& name)
{
    return lstrcmpiW(name.c_str(), Utf8ToWide(AliasesFileName).c_str()) == 0;
}

// Lists the folder again (names, sizes and times) and merges by name: the
// rows of files gone go, files new or of another size or time are looked
// at; nothing else is read. False when the folder cannot be listed.
bool Relist(ListWatch* watch)
{
    ScanOptions options;
    options.recursive = watch->job.recursive;
    options.cancel = &watch->stopping;
    std::vector<FoundFile> files;
    ScanResult result;
    PathPrefix base;
    LookAtAliases(watch);
    // Taken before the listing: a change while it runs shows next time.
    watch->listedFolderTime = FolderTimeOf(watch->job.folder);
    watch->notifiedSinceList = false;
    if (!ListReplayFiles(watch->job.folder.c_str(), options, base, files, result))
        return result.cancelled;
    watch->base = base;
    std::vector<uint64_t> listed;
    listed.reserve(files.size());
    for (FoundFile& file : files) {
        if (watch->stopping)
            return true;
        uint64_t hash = NameHash(file.relative);
        listed.push_back(hash);
        const Known* at = FindKnown(watch, hash);
        bool same = at && at->modified == file.modified && (at->size == UnknownSize || at->size == file.size);
        if (same || watch->pending.count(file.relative))
            continue;
        if (file.kind == FoundKind::Regular) {
            LookAgain(watch, file.relative);
            continue;
        }
        // Not a regular file: its row says so, and it is never opened.
        ScanRow scanned;
        PathString relative = file.relative;
        ReadFoundFile(watch->base, file, scanned);
        SetKnown(watch, Known{NameHash(relative), scanned.size, scanned.modified, 0});
        WatchChange change;
        change.relative = relative;
        change.row = MakeListRow(scanned, 0);
        watch->out.push_back(std::move(change));
    }
    // The rows of files no longer listed go; the window finds them by the
    // hash of their names.
    std::sort(listed.begin(), listed.end());
    std::vector<Known> kept;
    kept.reserve(watch->known.size());
    for (const Known& known : watch->known) {
        if (std::binary_search(listed.begin(), listed.end(), known.hash)) {
            kept.push_back(known);
            continue;
        }
        WatchChange change;
        change.hash = known.hash;
        change.removed = true;
        watch->out.push_back(std::move(change));
    }
    watch->known.swap(kept);
    return true;
}

void CloseDirectory(ListWatch* watch)
{
    if (watch->directory == INVALID_HANDLE_VALUE)
        return;
    if (watch->armed) {
        // Cancelled from the thread that started it; the buffer stays
        // until the system is done with it.
        CancelIo(watch->directory);
        DWORD bytes = 0;
        GetOverlappedResult(watch->directory, &watch->overlapped, &bytes, TRUE);
        watch->armed = false;
    }
    CloseHandle(watch->directory);
    watch->directory = INVALID_HANDLE_VALUE;
}

bool OpenDirectory(ListWatch* watch)
{
    CloseDirectory(watch);
    if (!IdentityOf(watch->job.folder, watch->identity))
        return false;
    watch->directory = CreateFileW(watch->job.folder.c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    watch->notifies = watch->directory != INVALID_HANDLE_VALUE;
    return true;
}

void Arm(ListWatch* watch)
{
    if (watch->armed || !watch->notifies || watch->directory == INVALID_HANDLE_VALUE)
        return;
    ZeroMemory(&watch->overlapped, sizeof watch->overlapped);
    ResetEvent(watch->ioEvent);
    watch->overlapped.hEvent = watch->ioEvent;
    if (ReadDirectoryChangesW(watch->directory, watch->buffer.data(), WatchBufferBytes, watch->job.recursive,
                              WatchFilter, nullptr, &watch->overlapped, nullptr)) {
        watch->armed = true;
        return;
    }
    // No notifications here (a network share that refuses them): the
    // folder is listed often instead.
    watch->notifies = false;
}

// Whether a name that is not a replay's is a sub-folder whose files the
// watch knows, or one that has just come: its files are then listed.
void LookAtFolderName(ListWatch* watch, const PathString& name, bool gone)
{
    if (!watch->job.recursive || watch->relistDue)
        return;
    if (!gone) {
        DWORD attributes = GetFileAttributesW(JoinPath(watch->base, name).c_str());
        watch->relistDue = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        return;
    }
    // Gone: a folder's files are not known by name here, so any name gone
    // that was not a replay's lists the folder.
    watch->relistDue = true;
}

// The notifications of one result. False when they were lost (an
// overflow): the folder is listed again.
bool TakeNotifications(ListWatch* watch)
{
    DWORD bytes = 0;
    BOOL got = GetOverlappedResult(watch->directory, &watch->overlapped, &bytes, FALSE);
    watch->armed = false;
    if (!got || bytes == 0)
        return false;
    watch->notifiedSinceList = true;
    const BYTE* start = reinterpret_cast<const BYTE*>(watch->buffer.data());
    DWORD offset = 0;
    PathString oldName;
    for (;;) {
        if (offset + sizeof(FILE_NOTIFY_INFORMATION) > bytes)
            return false;
        const FILE_NOTIFY_INFORMATION* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(start + offset);
        PathString name(info->FileName, info->FileNameLength / sizeof(WCHAR));
        bool replay = HasReplayExtension(name.c_str());
        if (IsAliasesName(name))
            LookAtAliases(watch);
        switch (info->Action) {
        case FILE_ACTION_RENAMED_OLD_NAME:
            oldName = replay ? name : PathString();
            if (!replay)
                LookAtFolderName(watch, name, true);  // what a folder held moves
            break;
        case FILE_ACTION_RENAMED_NEW_NAME:
            if (replay)
                LookAgain(watch, name, oldName);
            else if (!oldName.empty())
                Removed(watch, oldName);
            else
                LookAtFolderName(watch, name, false);
            oldName.clear();
            break;
        case FILE_ACTION_REMOVED:
            if (replay)
                Removed(watch, name);
            else
                LookAtFolderName(watch, name, true);
            break;
        default:  // added, modified
            if (replay)
                LookAgain(watch, name);
            else if (info->Action == FILE_ACTION_ADDED)
                LookAtFolderName(watch, name, false);
            break;
        }
        if (info->NextEntryOffset == 0)
            break;
        offset += info->NextEntryOffset;
    }
    if (!oldName.empty())
        Removed(watch, oldName);  // renamed to where the watch does not see
    return true;
}

// Hands the changes of this round to the window.
void HandOver(ListWatch* watch, bool force)
{
    if (watch->out.empty() && !force && !watch->aliasesChanged)
        return;
    EnterCriticalSection(&watch->lock);
    for (WatchChange& change : watch->out)
        watch->ready.push_back(std::move(change));
    watch->readyGone = watch->gone;
    watch->readyAliases = watch->readyAliases || watch->aliasesChanged;
    watch->aliasesChanged = false;
    bool post = !watch->posted;
    watch->posted = true;
    LeaveCriticalSection(&watch->lock);
    watch->out.clear();
    if (post)
        PostMessageW(watch->job.window, watch->job.message, watch->job.number, 0);
}

// Is the folder still there, and still the one watched? A folder that went
// keeps its rows (the window greys them); one that came back, or was put
// back under the same name, is watched and listed again.
void LookAtFolder(ListWatch* watch)
{
    FolderIdentity now;
    bool there = IdentityOf(watch->job.folder, now);
    if (!there) {
        if (!watch->gone) {
            watch->gone = true;
            CloseDirectory(watch);
            watch->pending.clear();
            HandOver(watch, true);
        }
        return;
    }
    if (!watch->gone && SameIdentity(now, watch->identity))
        return;
    bool wasGone = watch->gone;
    if (!OpenDirectory(watch))
        return;
    watch->gone = !Relist(watch);
    HandOver(watch, wasGone != watch->gone);
}

// The folder's handle closed and opened again. A folder deleted while
// watched may stay until the last handle to it closes (it does under Wine):
// once the rows of all its files have gone, the handle is let go, so that
// a folder deleted whole is seen to be gone.
void LetGoOfFolder(ListWatch* watch)
{
    CloseDirectory(watch);
    watch->identity = FolderIdentity();
    LookAtFolder(watch);
    if (!watch->gone)
        Arm(watch);
}

DWORD WINAPI RunWatch(void* parameter)
{
    ListWatch* watch = static_cast<ListWatch*>(parameter);
    watch->ioEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watch->buffer.assign(WatchBufferBytes / sizeof(DWORD), 0);
    watch->base = MakePathPrefix(watch->job.folder, L'\\', PathString(), static_cast<size_t>(-1));
    // Armed before the first listing, so that nothing between the two is
    // missed.
    watch->gone = !OpenDirectory(watch);
    Arm(watch);
    if (!watch->gone && !Relist(watch))
        watch->gone = true;
    HandOver(watch, watch->gone);
    DWORD lastList = GetTickCount();
    DWORD lastLook = lastList;
    DWORD lastTimeLook = lastList;
    for (;;) {
        Arm(watch);
        DWORD now = GetTickCount();
        DWORD every = watch->notifies ? RelistMs : NoNotifyRelistMs;
        DWORD wait = FolderLookMs - (now - lastLook < FolderLookMs ? now - lastLook : FolderLookMs);
        if (!watch->pending.empty() && wait > PendingLookMs)
            wait = PendingLookMs;
        HANDLE handles[2] = {watch->stop, watch->ioEvent};
        DWORD count = watch->armed ? 2 : 1;
        DWORD woke = WaitForMultipleObjects(count, handles, FALSE, wait);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
            break;
        bool hadRows = !watch->known.empty();
        if (woke == WAIT_OBJECT_0 + 1 && !TakeNotifications(watch)) {
            // An overflow or an error: the notifications say nothing
            // for sure; the listing does.
            LookAtFolder(watch);
            if (!watch->gone) {
                Relist(watch);
                lastList = GetTickCount();
            }
        }
        if (watch->relistDue && !watch->gone) {
            watch->relistDue = false;
            Relist(watch);
        }
        if (hadRows && watch->known.empty() && watch->pending.empty() && !watch->gone)
            LetGoOfFolder(watch);
        if (!watch->pending.empty())
            LookAtPending(watch);
        now = GetTickCount();
        if (now - lastLook >= FolderLookMs) {
            lastLook = now;
            LookAtFolder(watch);
        }
        if (!watch->gone && now - lastList >= every) {
            lastList = now;
            lastTimeLook = now;
            Relist(watch);
        } else if (!watch->gone && now - lastTimeLook >= FolderTimeLookMs) {
            lastTimeLook = now;
            LookAtAliases(watch);
            FILETIME folderTime = FolderTimeOf(watch->job.folder);
            if (CompareFileTime(&folderTime, &watch->listedFolderTime) != 0) {
                if (watch->notifiedSinceList) {
                    watch->listedFolderTime = folderTime;
                    watch->notifiedSinceList = false;
                } else {
                    lastList = now;
                    Relist(watch);
                }
            }
        }
        HandOver(watch, false);
    }
    CloseDirectory(watch);
    CloseHandle(watch->ioEvent);
    return 0;
}

}  // namespace

ListWatch* StartListWatch(const FolderJob& job, std::vector<KnownFile> known)
{
    ListWatch* watch = new ListWatch();
    watch->job = job;
    watch->known.reserve(known.size());
    for (const KnownFile& file : known)
        watch->known.push_back(Known{file.hash, UnknownSize, file.modified, 0});
    std::sort(watch->known.begin(), watch->known.end(),
              [](const Known& a, const Known& b) { return a.hash < b.hash; });
    InitializeCriticalSection(&watch->lock);
    watch->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (watch->stop)
        watch->thread = CreateThread(nullptr, 0, RunWatch, watch, 0, nullptr);
    return watch;
}

bool TakeWatchBatch(ListWatch* watch, WPARAM number, WatchBatch& batch)
{
    if (!watch || number != watch->job.number)
        return false;
    batch.changes.clear();
    EnterCriticalSection(&watch->lock);
    batch.changes.swap(watch->ready);
    batch.folderGone = watch->readyGone;
    batch.aliasesChanged = watch->readyAliases;
    watch->readyAliases = false;
    watch->posted = false;
    LeaveCriticalSection(&watch->lock);
    return true;
}

void EndListWatch(ListWatch* watch)
{
    if (!watch)
        return;
    if (watch->thread) {
        watch->stopping = true;
        SetEvent(watch->stop);
        WaitForSingleObject(watch->thread, INFINITE);
        CloseHandle(watch->thread);
    }
    if (watch->stop)
        CloseHandle(watch->stop);
    DeleteCriticalSection(&watch->lock);
    delete watch;
}

size_t ListWatchFilesRead()
{
    return FilesRead;
}
