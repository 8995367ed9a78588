// What a folder's worker thread (the list's scan, its watch) is given:
// the folder, whether its sub-folders count, and whom it tells, how: the
// window, the message it posts and the number (wParam) that names this
// run among the window's runs, so that a stopped run's late messages are
// told apart.
#ifndef TARVIK_FOLDER_JOB_H
#define TARVIK_FOLDER_JOB_H

#include <windows.h>

#include "path_char.h"

struct FolderJob {
    HWND window;
    UINT message;
    WPARAM number;
    PathString folder;
    bool recursive;
};

#endif
