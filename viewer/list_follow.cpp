// The list view kept in place while its rows change under it.
#include "list_follow.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The shown position of each row (-1: not shown).
std::vector<int> PositionsOf(const LiveRows& live)
{
    std::vector<int> positions(live.rows->size(), -1);
    for (size_t k = 0; k < live.shown->size(); k++)
        positions[(*live.shown)[k]] = static_cast<int>(k);
    return positions;
}

int PositionOfName(const LiveRows& live, const std::vector<int>& positions, const PathString& name)
{
    int index = FindRowNamed(*live.rows, name);
    return index < 0 ? -1 : positions[index];
}

PathString NameAt(const LiveRows& live, int item)
{
    return RowName((*live.rows)[(*live.shown)[item]]);
}

void SetItemState(HWND list, int item, UINT state, UINT mask)
{
    LVITEMW lvi = {};
    lvi.stateMask = mask;
    lvi.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&lvi));
}

// The removals a listing found name their rows by hash: the rows' names
// are hashed once for all of them.
void NameHashedRemovals(const std::vector<ListRow>& rows, std::vector<WatchChange>& changes)
{
    std::vector<std::pair<uint64_t, size_t>> wanted;  // hash, change
    for (size_t k = 0; k < changes.size(); k++)
        if (changes[k].removed && changes[k].relative.empty())
            wanted.push_back(std::make_pair(changes[k].hash, k));
    if (wanted.empty())
        return;
    std::sort(wanted.begin(), wanted.end());
    for (const ListRow& row : rows) {
        uint64_t hash = NameHash(RowName(row));
        auto at = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(hash, size_t(0)));
        for (; at != wanted.end() && at->first == hash; ++at)
            changes[at->second].relative = RowName(row);
    }
}

}  // namespace

void FollowWatchBatch(HWND list, const LiveRows& live, WatchBatch& batch)
{
    if (batch.changes.empty())
        return;
    int count = static_cast<int>(live.shown->size());
    // What the view shows, by name: the selected rows, the focused one and
    // the one at the top. One row selected and focused is asked after
    // directly: a search for the selected rows looks at every row before
    // them.
    int focusedItem = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    std::vector<int> selectedItems;
    int selectedCount = static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    if (selectedCount == 1 && focusedItem >= 0 &&
        (SendMessageW(list, LVM_GETITEMSTATE, focusedItem, LVIS_SELECTED) & LVIS_SELECTED)) {
        selectedItems.push_back(focusedItem);
    } else {
        int item = -1;
        while (static_cast<int>(selectedItems.size()) < selectedCount &&
               (item = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, item, LVNI_SELECTED))) >= 0 &&
               item < count)
            selectedItems.push_back(item);
    }
    std::vector<PathString> selected;
    for (int at : selectedItems)
        selected.push_back(NameAt(live, at));
    PathString focused = focusedItem >= 0 && focusedItem < count ? NameAt(live, focusedItem) : PathString();
    int topItem = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    PathString top = topItem >= 0 && topItem < count ? NameAt(live, topItem) : PathString();
    std::vector<int> before = *live.shown;

    NameHashedRemovals(*live.rows, batch.changes);
    for (WatchChange& change : batch.changes) {
        if (change.removed)
            RemoveLiveRow(live, change.relative);
        else
            PutLiveRow(live, std::move(change.row), change.oldRelative);
        // A renamed row keeps its selection under its new name.
        if (!change.oldRelative.empty()) {
            for (PathString& name : selected)
                if (name == change.oldRelative)
                    name = change.relative;
            if (focused == change.oldRelative)
                focused = change.relative;
            if (top == change.oldRelative)
                top = change.relative;
        }
    }

    int newCount = static_cast<int>(live.shown->size());
    if (newCount != count)
        SendMessageW(list, LVM_SETITEMCOUNT, newCount, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    std::vector<int> positions = PositionsOf(live);
    std::vector<int> nowSelected;
    for (const PathString& name : selected) {
        int at = PositionOfName(live, positions, name);
        if (at >= 0)
            nowSelected.push_back(at);
    }
    int nowFocused = focused.empty() ? -1 : PositionOfName(live, positions, focused);
    if (nowSelected != selectedItems || nowFocused != focusedItem || newCount != count) {
        // A few rows are cleared one by one: clearing every row sends a
        // notification per row.
        if (selectedItems.size() <= 64) {
            for (int at : selectedItems)
                if (at < newCount)
                    SetItemState(list, at, 0, LVIS_SELECTED);
        } else {
            SetItemState(list, -1, 0, LVIS_SELECTED);
        }
        for (int at : nowSelected)
            SetItemState(list, at, LVIS_SELECTED, LVIS_SELECTED);
        if (nowFocused >= 0)
            SetItemState(list, nowFocused, LVIS_FOCUSED, LVIS_FOCUSED);
        if (!selected.empty() || !focused.empty())
            SendMessageW(list, LVM_SETSELECTIONMARK, 0, nowFocused);
    }
    // The row that was at the top stays there.
    int nowTop = top.empty() ? -1 : PositionOfName(live, positions, top);
    int currentTop = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    if (nowTop >= 0 && nowTop != currentTop && newCount > 0) {
        RECT first = {};
        first.left = LVIR_BOUNDS;
        if (SendMessageW(list, LVM_GETITEMRECT, currentTop, reinterpret_cast<LPARAM>(&first)))
            SendMessageW(list, LVM_SCROLL, 0, (nowTop - currentTop) * (first.bottom - first.top));
    }
    // Only the rows on the page that changed or moved are painted again.
    const std::vector<int>& shown = *live.shown;
    int first = 0;
    int common = static_cast<int>(std::min(before.size(), shown.size()));
    while (first < common && before[first] == shown[first])
        first++;
    int last = std::max(count, newCount) - 1;
    if (count == newCount)
        while (last >= first && before[last] == shown[last])
            last--;
    for (const WatchChange& change : batch.changes) {
        int at = change.removed ? -1 : PositionOfName(live, positions, change.relative);
        if (at >= 0) {
            first = std::min(first, at);
            last = std::max(last, at);
        }
    }
    int pageTop = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    int pageEnd = pageTop + static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    first = std::max(first, pageTop);
    last = std::min(std::min(last, pageEnd), newCount - 1);
    if (newCount < count)
        InvalidateRect(list, nullptr, FALSE);  // the page's last rows are blank now
    else if (first <= last)
        SendMessageW(list, LVM_REDRAWITEMS, first, last);
}

void GreyListRows(HWND list, bool grey)
{
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, grey ? GetSysColor(COLOR_GRAYTEXT) : CLR_DEFAULT);
    InvalidateRect(list, nullptr, FALSE);
}
