// Copies among the list's rows: the groups of the rows that can be copies
// (the same size and hash), found by FindCopies over those rows alone.
#include "list_copies.h"

#include <algorithm>

#include <wchar.h>

#include "copy_groups.h"
#include "records_board.h"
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

size_t CountOf(const CopyKeys& keys, uint64_t key)
{
    auto range = std::equal_range(keys.sorted.begin(), keys.sorted.end(), key);
    return static_cast<size_t>(range.second - range.first);
}

// Groups the rows which (indices in the rows' order) by their bytes and
// sets their Same as. A pair whose Same as already said so, both rows
// unchanged since, is not compared again. True when a Same as changed;
// copies gains the copies found less those that were.
bool MarkGroups(std::vector<ListRow>& rows, const PathPrefix& prefix, const std::vector<uint32_t>& which,
                size_t& copies)
{
    std::vector<CopyCandidate> candidates;
    candidates.reserve(which.size());
    for (uint32_t index : which)
        candidates.push_back(CopyCandidate{rows[index].size, rows[index].headHash});
    std::vector<uint32_t> firstOf = FindCopies(candidates, [&](uint32_t a, uint32_t b) {
        const ListRow& first = rows[which[a]];
        const ListRow& copy = rows[which[b]];
        if (first.copyChecked && copy.copyChecked && wcscmp(RowName(first), RowText(copy, SameAsColumn)) == 0)
            return true;
        return SameFileBytes(RowPath(prefix, first).c_str(), RowPath(prefix, copy).c_str());
    });
    bool changed = false;
    for (size_t k = 0; k < which.size(); k++) {
        ListRow& row = rows[which[k]];
        const PathChar* first = firstOf[k] == k ? L"" : RowName(rows[which[firstOf[k]]]);
        if (wcscmp(first, RowText(row, SameAsColumn)) != 0) {
            copies -= HasSameAs(row) ? 1 : 0;
            SetSameAs(row, first);
            copies += HasSameAs(row) ? 1 : 0;
            changed = true;
        }
        row.copyChecked = true;
    }
    return changed;
}

}  // namespace

bool MarkAllCopies(std::vector<ListRow>& rows, const PathPrefix& prefix, CopyKeys& keys)
{
    keys.copies = 0;
    for (const ListRow& row : rows)
        keys.copies += HasSameAs(row) ? 1 : 0;
    std::vector<uint32_t> which;
    which.reserve(rows.size());
    keys.sorted.clear();
    bool changed = false;
    for (uint32_t k = 0; k < rows.size(); k++) {
        if (WasRead(rows[k])) {
            which.push_back(k);
            keys.sorted.push_back(KeyOf(rows[k]));
        } else if (HasSameAs(rows[k])) {
            SetSameAs(rows[k], L"");
            keys.copies--;
            changed = true;
        }
    }
    std::sort(keys.sorted.begin(), keys.sorted.end());
    keys.sorted.shrink_to_fit();
    return MarkGroups(rows, prefix, which, keys.copies) || changed;
}

std::vector<uint64_t> KeysOfRows(const std::vector<ListRow>& rows, std::vector<PathString> names, size_t* copies)
{
    // A file that changed twice in one batch is one row.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<uint64_t> keys;
    for (const PathString& name : names) {
        int index = name.empty() ? -1 : FindRowNamed(rows, name);
        if (index < 0)
            continue;
        const ListRow& row = rows[static_cast<size_t>(index)];
        if (WasRead(row))
            keys.push_back(KeyOf(row));
        if (copies && HasSameAs(row))
            ++*copies;
    }
    return keys;
}

bool MarkCopiesAfter(std::vector<ListRow>& rows, const PathPrefix& prefix, CopyKeys& keys,
                     const std::vector<uint64_t>& before, size_t copiesBefore, const std::vector<uint64_t>& after)
{
    keys.copies -= copiesBefore;
    for (uint64_t key : before) {
        auto at = std::lower_bound(keys.sorted.begin(), keys.sorted.end(), key);
        if (at != keys.sorted.end() && *at == key)
            keys.sorted.erase(at);
    }
    for (uint64_t key : after)
        keys.sorted.insert(std::upper_bound(keys.sorted.begin(), keys.sorted.end(), key), key);
    // The keys of a group now (two rows or more), or of one before (a row
    // that went or changed left others of its key).
    std::vector<uint64_t> grouped;
    for (uint64_t key : after)
        if (CountOf(keys, key) >= 2)
            grouped.push_back(key);
    for (uint64_t key : before)
        if (CountOf(keys, key) >= 1)
            grouped.push_back(key);
    if (grouped.empty())
        return false;
    std::sort(grouped.begin(), grouped.end());
    grouped.erase(std::unique(grouped.begin(), grouped.end()), grouped.end());
    std::vector<uint32_t> which;
    for (uint32_t k = 0; k < rows.size(); k++)
        if (WasRead(rows[k]) && std::binary_search(grouped.begin(), grouped.end(), KeyOf(rows[k])))
            which.push_back(k);
    return MarkGroups(rows, prefix, which, keys.copies);
}

void PooledOrderOf(const std::vector<ListRow>& rows, size_t pooledCount, std::vector<uint32_t>& rank,
                   std::vector<uint32_t>& firstOf)
{
    rank.assign(pooledCount, 0);
    firstOf.assign(pooledCount, BoardLeftOut);
    for (size_t k = 0; k < rows.size(); k++) {
        const ListRow& row = rows[k];
        if (row.pooled == NotPooled || row.pooled >= pooledCount)
            continue;
        rank[row.pooled] = static_cast<uint32_t>(k);
        firstOf[row.pooled] = row.pooled;
    }
    // A copy counts as its group's first file, which is a row as well.
    for (const ListRow& row : rows) {
        if (row.pooled == NotPooled || row.pooled >= pooledCount || !HasSameAs(row))
            continue;
        int first = FindRowNamed(rows, RowText(row, SameAsColumn));
        if (first >= 0 && rows[first].pooled != NotPooled)
            firstOf[row.pooled] = rows[first].pooled;
    }
}
