// What a path opens: a folder as a list, anything else in the main window.
#include "viewer.h"

#include "replay_scan.h"

bool OpensAsList(const PathChar* path)
{
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    PathString name = path;
    while (name.size() > 1 && name.back() == L'\\')
        name.pop_back();
    return !HasReplayExtension(name.c_str());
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
