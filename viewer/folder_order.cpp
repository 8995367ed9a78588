// The replays of one folder in natural order, for Next and Previous replay
// without a list: the names only, read from the folder's listing.
#include "viewer.h"

#include <algorithm>

#include "replay_scan.h"

PathString FolderOf(const PathString& path)
{
    size_t slash = path.rfind(L'\\');
    return slash == PathString::npos ? PathString() : path.substr(0, slash);
}

std::vector<PathString> ReplaysInFolder(const PathString& folder)
{
    std::vector<PathString> names;
    PathString pattern = (folder.empty() ? PathString(L".") : folder) + L"\\*";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            HasReplayExtension(entry.cFileName))
            names.push_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    std::stable_sort(names.begin(), names.end(), [](const PathString& a, const PathString& b) {
        return NaturalCompare(a.c_str(), b.c_str()) < 0;
    });
    for (PathString& name : names)
        name = folder.empty() ? name : folder + L"\\" + name;
    return names;
}
