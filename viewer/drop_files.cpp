// Files and folders dropped on a Tarvik window: the first opens; two open a
// compare window of the pair as well, three or more one of them all, more
// than it holds a message that says so. The one reader of a drop's paths.
#include "viewer.h"

#include <stdio.h>

#include <vector>

#include "compare_parts.h"

namespace {

const UINT AllFiles = 0xFFFFFFFF;
const char DroppedFormat[] = " (%u dropped)";

typedef UINT(WINAPI* DragQueryFileProc)(HDROP, UINT, LPWSTR, UINT);
typedef void(WINAPI* DragFinishProc)(HDROP);

// shell32's two drop functions, loaded at the first drop.
DragQueryFileProc QueryFunction()
{
    static const DragQueryFileProc function = reinterpret_cast<DragQueryFileProc>(
        reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragQueryFileW")));
    return function;
}

DragFinishProc FinishFunction()
{
    static const DragFinishProc function = reinterpret_cast<DragFinishProc>(
        reinterpret_cast<void*>(SystemDllProc("shell32.dll", "DragFinish")));
    return function;
}

UINT DroppedCount(HDROP drop)
{
    return QueryFunction()(drop, AllFiles, nullptr, 0);
}

// The drop's path number index into path; false, path untouched, when it
// cannot be read or does not fit LongPathSize.
bool DroppedPath(HDROP drop, UINT index, PathString& path)
{
    DragQueryFileProc query = QueryFunction();
    // The length without the NUL.
    UINT length = query(drop, index, nullptr, 0);
    if (length == 0 || length >= LongPathSize)
        return false;
    std::vector<wchar_t> buffer(length + 1);
    if (query(drop, index, buffer.data(), length + 1) != length)
        return false;
    path.assign(buffer.data(), length);
    return true;
}

}  // namespace

std::vector<PathString> TakeDroppedPaths(HDROP drop)
{
    std::vector<PathString> paths;
    if (!QueryFunction() || !FinishFunction())
        return paths;
    const UINT count = DroppedCount(drop);
    for (UINT k = 0; k < count; k++) {
        PathString path;
        if (DroppedPath(drop, k, path))
            paths.push_back(path);
    }
    FinishFunction()(drop);
    return paths;
}

bool DroppedPair(HDROP drop, PathString& a, PathString& b)
{
    if (!QueryFunction() || DroppedCount(drop) != 2)
        return false;
    return DroppedPath(drop, 0, a) && DroppedPath(drop, 1, b);
}

void OnDropFiles(HDROP drop, HWND compareOwner, HWND droppedOn)
{
    if (!QueryFunction() || !FinishFunction())
        return;
    PathString path;
    PathString pair[2];
    const bool twoFiles = DroppedPair(drop, pair[0], pair[1]);
    // Three or more (up to a compare window's columns): each one that can
    // be named.
    std::vector<PathString> many;
    const UINT count = DroppedCount(drop);
    if (count >= 3 && count <= MaxCompareColumns) {
        for (UINT k = 0; k < count; k++) {
            PathString one;
            if (DroppedPath(drop, k, one))
                many.push_back(one);
        }
    }
    // A name that does not fit is ignored.
    if (!compareOwner && count > 0)
        DroppedPath(drop, 0, path);
    FinishFunction()(drop);
    // Opened after the drop is finished: a folder's list may take a while
    // to set up and the dropping program need not wait for it.
    if (!path.empty())
        OpenPath(path.c_str());
    // Two files: the pair compared as well, in front; three or more, all.
    HWND owner = compareOwner ? compareOwner : MainDialog;
    if (twoFiles)
        OpenCompareWindow(pair[0].c_str(), pair[1].c_str(), owner);
    else if (many.size() >= 3)
        OpenManyCompareWindow(many, owner);
    else if (count > MaxCompareColumns) {
        char dropped[32];
        snprintf(dropped, sizeof dropped, DroppedFormat, count);
        ShowMessage(droppedOn ? droppedOn : MainDialog, CompareTooManyText() + Cp1252ToWide(dropped));
    }
}
