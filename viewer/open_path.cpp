// What a path opens: a folder as a list, anything else in the main window.
#include "viewer.h"

bool OpensAsList(const PathChar* path)
{
    // A folder is not a replay, whatever its name: its list is what the
    // user asked for.
    return IsFolder(path);
}

void OpenPath(const PathChar* path)
{
    if (OpensAsList(path))
        OpenListWindow(path);
    else
        LoadReplayPath(path);
}

namespace {

// Where the folder picker starts: the folder of what owner shows, the
// list's or the main window's replay's, whichever there is.
PathString StartFolderFor(HWND owner)
{
    if ((owner == ListWindow || MainWindowPath().empty()) && !ListWindowFolder().empty())
        return ListWindowFolder();
    PathString folder = FolderOf(MainWindowPath());
    // "C:" alone is the drive's current folder, not its root.
    if (folder.size() == 2 && folder[1] == L':')
        folder += L'\\';
    return folder;
}

}  // namespace

void OnOpenFolder(HWND owner)
{
    PathString folder;
    if (AskForFolder(owner, StartFolderFor(owner), folder))
        OpenListWindow(folder.c_str());
}
