// Files dropped on the main dialog.
#include "viewer.h"

namespace {

const UINT AllFiles = 0xFFFFFFFF;

}  // namespace

void OnDropFiles(HDROP drop)
{
    char path[PathBufferSize];
    if (DragQueryFileA(drop, AllFiles, nullptr, 0) > 0) {
        // The length without the NUL; a name that does not fit is ignored.
        UINT length = DragQueryFileA(drop, 0, nullptr, 0);
        if (length > 0 && length < PathBufferSize &&
            DragQueryFileA(drop, 0, path, PathBufferSize) == length)
            LoadReplayAfresh(path);
    }
    DragFinish(drop);
}
