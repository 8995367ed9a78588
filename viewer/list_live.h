// The list's rows as its folder changes: a row put in, replaced, renamed or
// taken out, in its place, without arranging the other rows again. The
// rows stay in the scan's order (natural order of relative, each row's
// arrival its index); shown stays filtered and sorted as it was. Nothing
// here touches a window.
#ifndef TARVIK_LIST_LIVE_H
#define TARVIK_LIST_LIVE_H

#include <stdint.h>

#include <string_view>
#include <vector>

#include "list_rows.h"

struct LiveRows {
    std::vector<ListRow>* rows;
    std::vector<int>* shown;
    const std::vector<std::wstring>* words;
    int sortColumn;  // -1: the scan's order
    bool ascending;
};

// A hash of a row's name (64-bit FNV-1a of its UTF-16 units).
uint64_t NameHash(std::basic_string_view<PathChar> relative);

// The index of the row named relative, or -1.
int FindRowNamed(const std::vector<ListRow>& rows, const PathString& relative);

// Puts row in: in place of the row of the same name, or of oldRelative's
// (a rename), or new in its place of the natural order; and in shown where
// its sort puts it, when it matches the filter.
void PutLiveRow(const LiveRows& live, ListRow row, const PathString& oldRelative);

// Takes out the row named relative (nothing when there is none).
void RemoveLiveRow(const LiveRows& live, const PathString& relative);

#endif
