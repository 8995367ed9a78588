// A list's rows and a time chart's points as one selection (chart_rows.h).
#include "chart_rows.h"

#include <commctrl.h>

#include "time_chart.h"

// Row index and point index are the same number, with -1 for none. A click on a point changes the
// list through SelectChartRow; a focus change in the list comes back as LVN_ITEMCHANGED, which
// only updates the chart, so the two do not chase each other.
void SelectChartRow(HWND list, HWND chart, int item)
{
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // The search starts after the given row, so -1 begins at row 0: with rows 2 and 5 selected, at
    // runs 2, 5, -1.
    for (int at = -1;
         (at = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(at), LVNI_SELECTED))) >= 0;)
        SendMessageW(list, LVM_SETITEMSTATE, at, reinterpret_cast<LPARAM>(&none));
    // The focused row need not be selected, so the loop above can miss it.
    int focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused >= 0)
        SendMessageW(list, LVM_SETITEMSTATE, focused, reinterpret_cast<LPARAM>(&none));
    if (item >= 0) {
        LVITEMW chosen = {};
        chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&chosen));
        SendMessageW(list, LVM_ENSUREVISIBLE, item, FALSE);
    }
    SendMessageW(chart, ChartSetChosen, static_cast<WPARAM>(item), 0);
}

bool OnChartRowsNotify(HWND list, HWND chart, const NMHDR* header)
{
    if (header->hwndFrom == chart && header->code == ChartPointClicked) {
        SelectChartRow(list, chart, reinterpret_cast<const ChartClick*>(header)->point);
        SetFocus(list);
        return true;
    }
    if (header->hwndFrom == list && header->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
        // The XOR keeps only a focus bit that differs; changes of selection alone leave the chart
        // as it is.
        if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_FOCUSED)) {
            // The change may concern the row losing the focus, so the list is asked which row has
            // it now.
            int focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            SendMessageW(chart, ChartSetChosen, static_cast<WPARAM>(focused), 0);
        }
        return true;
    }
    return false;
}
