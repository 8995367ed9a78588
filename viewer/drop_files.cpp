// Files and folders dropped on a Tarvik window: the first opens; two open a
// compare window of the pair as well.
#include "viewer.h"

#include <vector>

namespace {

const UINT AllFiles = 0xFFFFFFFF;

typedef UINT(WINAPI* DragQueryFileProc)(HDROP, UINT, LPWSTR, UINT);
typedef void(WINAPI* DragFinishProc)(HDROP);

// shell32's two drop functions, loaded at the first drop.
DragQueryFileProc DragQueryFileFunction;
DragFinishProc DragFinishFunction;

bool LoadDropFunctions()
{
    if (!DragQueryFileFunction || !DragFinishFunction) {
        DragQueryFileFunction = reinterpret_cast<DragQueryFileProc>(
            reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragQueryFileW")));
        DragFinishFunction = reinterpret_cast<DragFinishProc>(
            reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragFinish")));
    }
    return DragQueryFileFunction && DragFinishFunction;
}

}  // namespace

void OnDropFiles(HDROP drop, HWND compareOwner)
{
    if (!LoadDropFunctions())
        return;
    PathString path;
    PathString pair[2];
    const bool twoFiles = DroppedPair(drop, pair[0], pair[1]);
    if (!compareOwner && DragQueryFileFunction(drop, AllFiles, nullptr, 0) > 0) {
        // The length without the NUL; a name that does not fit is ignored.
        UINT length = DragQueryFileFunction(drop, 0, nullptr, 0);
        if (length > 0 && length < LongPathSize) {
            std::vector<wchar_t> buffer(length + 1);
            if (DragQueryFileFunction(drop, 0, buffer.data(), length + 1) == length)
                path.assign(buffer.data(), length);
        }
    }
    DragFinishFunction(drop);
    // Opened after the drop is finished: a folder's list may take a while
    // to set up and the dropping program need not wait for it.
    if (!path.empty())
        OpenPath(path.c_str());
    // Two files: the pair compared as well, in front.
    if (twoFiles)
        OpenCompareWindow(pair[0].c_str(), pair[1].c_str(), compareOwner ? compareOwner : MainDialog);
}
