// The rows of a list that follows its folder.
#include "list_live.h"

#include <algorithm>

#include <wchar.h>

namespace {

// The scan's order of names (ScanReplayFolder's).
int NameOrder(const PathChar* a, const PathString& b)
{
    int order = NaturalCompare(a, b.c_str());
    if (order != 0)
        return order;
    int units = wcscmp(a, b.c_str());
    return units < 0 ? -1 : units > 0 ? 1 : 0;
}

// Where relative goes among rows: the first row not before it.
size_t NamePlace(const std::vector<ListRow>& rows, const PathString& relative)
{
    size_t low = 0;
    size_t high = rows.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (NameOrder(RowName(rows[middle]), relative) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void Renumber(std::vector<ListRow>& rows, size_t from)
{
    for (size_t k = from; k < rows.size(); k++)
        rows[k].arrival = static_cast<uint32_t>(k);
}

// Takes index out of shown, if it is there.
void Unshow(const LiveRows& live, int index)
{
    std::vector<int>& shown = *live.shown;
    auto at = std::find(shown.begin(), shown.end(), index);
    if (at != shown.end())
        shown.erase(at);
}

// Puts index in shown where ArrangeRows would have it: by the sort, rows
// of equal value in the scan's order.
void Show(const LiveRows& live, int index)
{
    const std::vector<ListRow>& rows = *live.rows;
    if (!live.words->empty() && !RowMatches(rows[index], *live.words))
        return;
    std::vector<int>& shown = *live.shown;
    int column = live.sortColumn;
    bool ascending = live.ascending;
    auto before = [&rows, column, ascending](int a, int b) {
        if (column >= 0) {
            int order = CompareRows(rows[a], rows[b], column);
            if (order != 0)
                return ascending ? order < 0 : order > 0;
        }
        return a < b;
    };
    shown.insert(std::lower_bound(shown.begin(), shown.end(), index, before), index);
}

// Shifts the indices in shown at or past from by delta.
void ShiftShown(const LiveRows& live, int from, int delta)
{
    for (int& index : *live.shown)
        if (index >= from)
            index += delta;
}

}  // namespace

uint64_t NameHash(std::basic_string_view<PathChar> relative)
{
    uint64_t hash = 14695981039346656037ull;
    for (PathChar unit : relative) {
        hash ^= static_cast<uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    return hash;
}

int FindRowNamed(const std::vector<ListRow>& rows, const PathString& relative)
{
    size_t at = NamePlace(rows, relative);
    if (at < rows.size() && relative == RowName(rows[at]))
        return static_cast<int>(at);
    // An order that is not a strict one (under Wine) may have put it
    // elsewhere.
    for (size_t k = 0; k < rows.size(); k++)
        if (relative == RowName(rows[k]))
            return static_cast<int>(k);
    return -1;
}

void RemoveLiveRow(const LiveRows& live, const PathString& relative)
{
    int index = FindRowNamed(*live.rows, relative);
    if (index < 0)
        return;
    Unshow(live, index);
    live.rows->erase(live.rows->begin() + index);
    ShiftShown(live, index + 1, -1);
    Renumber(*live.rows, index);
}

void PutLiveRow(const LiveRows& live, ListRow row, const PathString& oldRelative)
{
    std::vector<ListRow>& rows = *live.rows;
    const PathString relative = RowName(row);
    if (!oldRelative.empty() && oldRelative != relative)
        RemoveLiveRow(live, oldRelative);
    int index = FindRowNamed(rows, relative);
    if (index >= 0) {
        // Read again: the same place in the natural order.
        Unshow(live, index);
        row.arrival = static_cast<uint32_t>(index);
        rows[index] = std::move(row);
        Show(live, index);
        return;
    }
    size_t place = NamePlace(rows, relative);
    ShiftShown(live, static_cast<int>(place), 1);
    rows.insert(rows.begin() + place, std::move(row));
    Renumber(rows, place);
    Show(live, static_cast<int>(place));
}
