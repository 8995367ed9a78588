// The file-open dialog of "Load file".
#include "viewer.h"

#include <commdlg.h>

namespace {

// The run's one path buffer.
wchar_t ChosenPath[PathBufferSize];

// The caption of Compare with...'s dialog, before the name of the replay
// that the chosen one is compared with.
const char CompareTitleStart[] = "Choose the replay to compare with ";

const wchar_t ReplayFilter[] = L"Replayfiles(*.rpl)\0*.rpl\0All Files\0*.*\0";

// Explorer style, resizable, no read-only box, current directory kept, the
// path and the file must exist, with a hook: 0x0088182C.
const DWORD OpenFlags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST |
                        OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
static_assert(OpenFlags == 0x0088182C, "file-open options");

typedef BOOL(WINAPI* GetOpenFileNameProc)(OPENFILENAMEW*);

// comdlg32's GetOpenFileNameW, loaded when "Load file" is first used.
GetOpenFileNameProc OpenFileNameFunction()
{
    static GetOpenFileNameProc function;
    if (!function)
        function = reinterpret_cast<GetOpenFileNameProc>(
            reinterpret_cast<void*>(SystemDllProc("comdlg32.dll", "GetOpenFileNameW")));
    return function;
}

UINT_PTR CALLBACK OpenHookProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

const wchar_t* AskForReplayFile(HWND owner, const wchar_t* title, const wchar_t* folder)
{
    ChosenPath[0] = L'\0';
    GetOpenFileNameProc getOpenFileName = OpenFileNameFunction();
    if (!getOpenFileName)
        return nullptr;
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.hwndOwner = owner;
    ofn.hInstance = AppInstance;
    ofn.lpstrFilter = ReplayFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = ChosenPath;
    ofn.nMaxFile = PathBufferSize;
    ofn.Flags = OpenFlags;
    ofn.lpfnHook = OpenHookProc;
    ofn.lpstrTitle = title;
    ofn.lpstrInitialDir = folder && folder[0] ? folder : nullptr;
    return getOpenFileName(&ofn) ? ChosenPath : nullptr;
}

const wchar_t* AskForFileToCompare(HWND owner, const PathString& a)
{
    size_t cut = a.find_last_of(L"\\/");
    PathString folder = cut == PathString::npos ? PathString() : a.substr(0, cut);
    PathString name = cut == PathString::npos ? a : a.substr(cut + 1);
    std::wstring title = Cp1252ToWide(CompareTitleStart) + name;
    return AskForReplayFile(owner, title.c_str(), folder.c_str());
}
