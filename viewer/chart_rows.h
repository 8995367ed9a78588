// A list's rows and a time chart's points, one for one, as one selection
// (the setup history's, the board's History): a click on a point selects
// its row alone, and the row with the focus is the point drawn as chosen.
#ifndef TARVIK_CHART_ROWS_H
#define TARVIK_CHART_ROWS_H

#include <windows.h>

// Selects item of list alone (none when -1), with the focus, scrolled into
// view, and chooses its point in chart. The rows selected before are let
// go one by one: a change of every row at once the list tells its window
// of row by row, which takes long for many rows under Wine.
void SelectChartRow(HWND list, HWND chart, int item);

// WM_NOTIFY from list or chart: a click on a point (its row selected, the
// focus to the list) or a change of the list's focus (its point chosen).
// True when it was one of those.
bool OnChartRowsNotify(HWND list, HWND chart, const NMHDR* header);

#endif
