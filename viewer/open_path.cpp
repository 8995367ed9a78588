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

void OnOpenFolder(HWND owner)
{
    PathString folder;
    if (AskForFolder(owner, folder))
        OpenListWindow(folder.c_str());
}
