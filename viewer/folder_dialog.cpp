// The folder picker of "Open folder": the shell's folder browser, with the
// newer dialog style (it needs OLE on this thread) and a box for typing a
// path. shell32 and ole32 are loaded on first use.
#include "viewer.h"

#include <shlobj.h>

namespace {

typedef HRESULT(WINAPI* OleInitializeProc)(void*);
typedef void(WINAPI* CoTaskMemFreeProc)(void*);
typedef LPITEMIDLIST(WINAPI* BrowseForFolderProc)(BROWSEINFOW*);
typedef BOOL(WINAPI* PathFromIdListProc)(LPCITEMIDLIST, LPWSTR);

#ifndef BIF_NEWDIALOGSTYLE
#define BIF_NEWDIALOGSTYLE 0x0040
#endif

const UINT FolderFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

template <typename Proc>
Proc Function(const char* dll, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(SystemDllProc(dll, name)));
}

}  // namespace

bool AskForFolder(HWND owner, PathString& folder)
{
    static bool oleReady;
    auto oleInitialize = Function<OleInitializeProc>("ole32.dll", "OleInitialize");
    auto taskMemFree = Function<CoTaskMemFreeProc>("ole32.dll", "CoTaskMemFree");
    auto browse = Function<BrowseForFolderProc>("shell32.dll", "SHBrowseForFolderW");
    auto pathOf = Function<PathFromIdListProc>("shell32.dll", "SHGetPathFromIDListW");
    if (!oleInitialize || !taskMemFree || !browse || !pathOf)
        return false;
    if (!oleReady)
        oleReady = SUCCEEDED(oleInitialize(nullptr));

    wchar_t display[MAX_PATH] = L"";
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = L"Choose a folder of replays";
    info.ulFlags = FolderFlags;
    LPITEMIDLIST chosen = browse(&info);
    if (!chosen)
        return false;
    wchar_t path[MAX_PATH] = L"";
    bool ok = pathOf(chosen, path) && path[0];
    taskMemFree(chosen);
    if (ok)
        folder = path;
    return ok;
}
