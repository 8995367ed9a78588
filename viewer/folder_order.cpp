// The replays of one folder in natural order, for Next and Previous replay
// without a list: the names only, read from the folder's listing.
#include "viewer.h"

#include "replay_scan.h"

PathString FolderOf(const PathString& path)
{
    size_t slash = path.rfind(L'\\');
    return slash == PathString::npos ? PathString() : path.substr(0, slash);
}

std::vector<PathString> ReplaysInFolder(const PathString& folder)
{
    // The scan's own listing and order (a bare name's folder is the
    // current one).
    std::vector<PathString> names = ReplayNamesInFolder(folder.empty() ? L"." : folder.c_str());
    for (PathString& name : names)
        name = folder.empty() ? name : folder + L"\\" + name;
    return names;
}
