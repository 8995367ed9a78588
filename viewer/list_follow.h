// The list window's side of the watch: a batch of its folder's changes put
// into the rows, with the list view kept as it was (the rows selected, the
// focused one, the row at the top), its count following, and the rows
// greyed while the folder is gone.
#ifndef TARVIK_LIST_FOLLOW_H
#define TARVIK_LIST_FOLLOW_H

#include <windows.h>

#include "list_live.h"
#include "list_watch.h"

// Puts batch's changes into live's rows and shown, and the list view (a
// virtual one over shown) in step.
void FollowWatchBatch(HWND list, const LiveRows& live, WatchBatch& batch);

// Greys the list's texts (the folder is gone) or gives them their colour.
void GreyListRows(HWND list, bool grey);

#endif
