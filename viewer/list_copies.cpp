// Copies among the list's rows: the groups of the rows that can be copies
// (the same size and hash), found by FindCopies over those rows alone.
#include "list_copies.h"

#include <algorithm>
#include <unordered_set>

#include "copy_groups.h"
#include "list_live.h"
#include "replay_file.h"
#include "scan_rows.h"

namespace {

// A row whose bytes were read (an unreadable row's hash is 0).
bool WasRead(const ListRow& row)
{
    return row.headHash != 0;
}

uint64_t KeyOf(const ListRow& row)
{
    return row.headHash ^ (row.size * 0x9E3779B97F4A7C15ull);
}

// Groups the rows which (indices in the rows' order) by their bytes and
// sets their Same as. A pair whose Same as already said so, both rows
// unchanged since, is not compared again. True when a Same as changed.
bool MarkGroups(std::vector<ListRow>& rows, const PathPrefix& prefix, const std::vector<uint32_t>& which)
{
    std::vector<CopyCandidate> candidates;
    candidates.reserve(which.size());
    for (uint32_t index : which)
        candidates.push_back(CopyCandidate{rows[index].size, rows[index].headHash});
    std::vector<uint32_t> firstOf = FindCopies(candidates, [&](uint32_t a, uint32_t b) {
        const ListRow& first = rows[which[a]];
        const ListRow& copy = rows[which[b]];
        if (first.copyChecked && copy.copyChecked && first.relative == RowText(copy, SameAsColumn))
            return true;
        return SameFileBytes(RowPath(prefix, first).c_str(), RowPath(prefix, copy).c_str());
    });
    bool changed = false;
    for (size_t k = 0; k < which.size(); k++) {
        ListRow& row = rows[which[k]];
        const PathString& first = firstOf[k] == k ? PathString() : rows[which[firstOf[k]]].relative;
        if (first != RowText(row, SameAsColumn)) {
            SetSameAs(row, first);
            changed = true;
        }
        row.copyChecked = true;
    }
    return changed;
}

}  // namespace

void MarkAllCopies(std::vector<ListRow>& rows, const PathPrefix& prefix)
{
    std::vector<uint32_t> which;
    which.reserve(rows.size());
    for (uint32_t k = 0; k < rows.size(); k++)
        if (WasRead(rows[k]))
            which.push_back(k);
    MarkGroups(rows, prefix, which);
}

bool MarkCopiesAfter(std::vector<ListRow>& rows, const PathPrefix& prefix, const std::vector<PathString>& changed)
{
    if (changed.empty())
        return false;
    std::unordered_set<PathString> names(changed.begin(), changed.end());
    // The groups to find again: those of the rows named (as they are now)
    // and those whose first file was one of them.
    std::unordered_set<uint64_t> keys;
    bool changedSameAs = false;
    for (ListRow& row : rows) {
        bool named = names.count(row.relative) != 0;
        const wchar_t* sameAs = RowText(row, SameAsColumn);
        bool namesOne = *sameAs && names.count(sameAs) != 0;
        if (!WasRead(row)) {
            if (*sameAs) {
                SetSameAs(row, PathString());
                changedSameAs = true;
            }
            continue;
        }
        if (named || namesOne)
            keys.insert(KeyOf(row));
    }
    std::vector<uint32_t> which;
    for (uint32_t k = 0; k < rows.size(); k++)
        if (WasRead(rows[k]) && keys.count(KeyOf(rows[k])) != 0)
            which.push_back(k);
    return MarkGroups(rows, prefix, which) || changedSameAs;
}
