// Files dropped on the main dialog: the first is loaded; two open a compare
// window of the pair as well.
#include "viewer.h"

namespace {

const UINT AllFiles = 0xFFFFFFFF;

typedef UINT(WINAPI* DragQueryFileProc)(HDROP, UINT, LPSTR, UINT);
typedef void(WINAPI* DragFinishProc)(HDROP);

// shell32's two drop functions, loaded at the first drop.
DragQueryFileProc DragQueryFileFunction;
DragFinishProc DragFinishFunction;

bool LoadDropFunctions()
{
    if (!DragQueryFileFunction || !DragFinishFunction) {
        DragQueryFileFunction = reinterpret_cast<DragQueryFileProc>(
            reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragQueryFileA")));
        DragFinishFunction = reinterpret_cast<DragFinishProc>(
            reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragFinish")));
    }
    return DragQueryFileFunction && DragFinishFunction;
}

}  // namespace

void OnDropFiles(HDROP drop)
{
    if (!LoadDropFunctions())
        return;
    char path[PathBufferSize];
    if (DragQueryFileFunction(drop, AllFiles, nullptr, 0) > 0) {
        // The length without the NUL; a name that does not fit is ignored.
        UINT length = DragQueryFileFunction(drop, 0, nullptr, 0);
        if (length > 0 && length < PathBufferSize &&
            DragQueryFileFunction(drop, 0, path, PathBufferSize) == length)
            LoadReplayAfresh(path);
        // Two files: the first in the main window, and the pair compared.
        CompareDroppedPair(drop, MainDialog);
    }
    DragFinishFunction(drop);
}
