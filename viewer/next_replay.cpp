// Next replay and Previous replay of the main window.
#include "viewer.h"

#include "caption.h"
#include "replay_scan.h"

namespace {

// The replay step files after the current one in its folder's natural
// order, by name: the current file need not be there any more.
bool FolderNeighbour(const PathString& current, int step, PathString& out)
{
    std::vector<PathString> names = ReplaysInFolder(FolderOf(current));
    const wchar_t* name = FileNameOnly(current.c_str());
    if (step > 0) {
        for (const PathString& path : names) {
            if (NaturalCompare(FileNameOnly(path.c_str()), name) > 0) {
                out = path;
                return true;
            }
        }
    } else {
        for (size_t k = names.size(); k > 0; k--) {
            if (NaturalCompare(FileNameOnly(names[k - 1].c_str()), name) < 0) {
                out = names[k - 1];
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void OpenNeighbourReplay(int step)
{
    const PathString current = MainWindowPath();
    PathString next;
    bool found = ListWindow ? ListNeighbour(current.c_str(), step, next)
                            : !current.empty() && FolderNeighbour(current, step, next);
    // At either end nothing changes: a beep says so without taking the
    // focus anywhere.
    if (!found || LoadReplayPath(next.c_str()) != 0) {
        MessageBeep(MB_OK);
        return;
    }
    // The list's selection follows the main window.
    ShowListRowOf(next.c_str());
}
