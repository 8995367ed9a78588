// The folder picker of "Open folder": the system's file dialog in its
// folder-picking form (IFileOpenDialog with FOS_PICKFOLDERS) where the
// system has it, which also opens a path typed into its name box; else the
// shell's older folder browser, with the newer dialog style and a box for
// typing a path. Either starts in the folder it is given. shell32 and ole32
// are loaded on first use; the older browser needs OLE on this thread, the
// file dialog COM, which OleInitialize sets up as well.

// The file dialog's interfaces are declared for Vista and later; the
// program still runs on XP, where CoCreateInstance finds no such class.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600

#include "viewer.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

typedef HRESULT(WINAPI* OleInitializeProc)(void*);
typedef void(WINAPI* CoTaskMemFreeProc)(void*);
typedef HRESULT(WINAPI* CoCreateInstanceProc)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
typedef HRESULT(WINAPI* ItemFromPathProc)(PCWSTR, IBindCtx*, REFIID, void**);
typedef LPITEMIDLIST(WINAPI* BrowseForFolderProc)(BROWSEINFOW*);
typedef BOOL(WINAPI* PathFromIdListProc)(LPCITEMIDLIST, LPWSTR);

#ifndef BIF_NEWDIALOGSTYLE
#define BIF_NEWDIALOGSTYLE 0x0040
#endif

const UINT FolderFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

const wchar_t FolderTitle[] = L"Choose a folder of replays";

// The file dialog's class and the interfaces taken from it.
const CLSID FileOpenDialogClass = {0xdc1c5a9c, 0xe88a, 0x4dde, {0xa5, 0xa1, 0x60, 0xf8, 0x2a, 0x20, 0xae, 0xf7}};
const IID FileOpenDialogInterface = {0xd57c7288, 0xd4ad, 0x4768, {0xbe, 0x02, 0x9d, 0x96, 0x95, 0x32, 0xd9, 0x60}};
const IID ShellItemInterface = {0x43826d1e, 0xe718, 0x42ee, {0xbc, 0x55, 0xa1, 0xe2, 0x61, 0xc3, 0x7b, 0xfe}};

template <typename Proc>
Proc Function(const char* dll, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(SystemDllProc(dll, name)));
}

// What the file dialog came to: a folder chosen, cancelled, or no such
// dialog on this system (the older browser is asked instead).
enum class PickerResult { Chosen, Cancelled, Missing };

PickerResult AskWithFileDialog(HWND owner, const PathString& start, PathString& folder)
{
    auto create = Function<CoCreateInstanceProc>("ole32.dll", "CoCreateInstance");
    auto taskMemFree = Function<CoTaskMemFreeProc>("ole32.dll", "CoTaskMemFree");
    auto itemFromPath = Function<ItemFromPathProc>("shell32.dll", "SHCreateItemFromParsingName");
    if (!create || !taskMemFree || !itemFromPath)
        return PickerResult::Missing;
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(create(FileOpenDialogClass, nullptr, CLSCTX_INPROC_SERVER, FileOpenDialogInterface,
                      reinterpret_cast<void**>(&dialog))) ||
        !dialog)
        return PickerResult::Missing;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(FolderTitle);
    // The shell parses whole paths only.
    wchar_t whole[MAX_PATH] = L"";
    DWORD length = start.empty() ? 0 : GetFullPathNameW(start.c_str(), MAX_PATH, whole, nullptr);
    IShellItem* startItem = nullptr;
    if (length > 0 && length < MAX_PATH && IsFolder(whole) &&
        SUCCEEDED(itemFromPath(whole, nullptr, ShellItemInterface, reinterpret_cast<void**>(&startItem))) &&
        startItem) {
        dialog->SetFolder(startItem);
        startItem->Release();
    }
    PickerResult result = PickerResult::Cancelled;
    IShellItem* chosen = nullptr;
    if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&chosen)) && chosen) {
        wchar_t* path = nullptr;
        if (SUCCEEDED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
            if (path[0]) {
                folder = path;
                result = PickerResult::Chosen;
            }
            taskMemFree(path);
        }
        chosen->Release();
    }
    dialog->Release();
    return result;
}

// The older browser selects the start folder once it is up.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

bool AskWithFolderBrowser(HWND owner, const PathString& start, PathString& folder)
{
    auto taskMemFree = Function<CoTaskMemFreeProc>("ole32.dll", "CoTaskMemFree");
    auto browse = Function<BrowseForFolderProc>("shell32.dll", "SHBrowseForFolderW");
    auto pathOf = Function<PathFromIdListProc>("shell32.dll", "SHGetPathFromIDListW");
    if (!taskMemFree || !browse || !pathOf)
        return false;
    wchar_t display[MAX_PATH] = L"";
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = FolderTitle;
    info.ulFlags = FolderFlags;
    if (!start.empty()) {
        info.lpfn = BrowseCallback;
        info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    }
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

}  // namespace

bool AskForFolder(HWND owner, const PathString& start, PathString& folder)
{
    static bool oleReady;
    auto oleInitialize = Function<OleInitializeProc>("ole32.dll", "OleInitialize");
    if (!oleInitialize)
        return false;
    if (!oleReady)
        oleReady = SUCCEEDED(oleInitialize(nullptr));
    switch (AskWithFileDialog(owner, start, folder)) {
    case PickerResult::Chosen:
        return true;
    case PickerResult::Cancelled:
        return false;
    case PickerResult::Missing:
    default:
        return AskWithFolderBrowser(owner, start, folder);
    }
}
