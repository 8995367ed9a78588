// The time chart: a child window that draws times against dates, a point
// for each time, a step line of the best (lowest) so far and a mark on each
// new best, with the dates below and the times to the left; drawn with GDI
// into a buffer of the client area's size at the window's DPI. A click on a
// point tells the parent which (WM_NOTIFY, ChartPointClicked); it knows
// nothing of replays.
#ifndef TARVIK_TIME_CHART_H
#define TARVIK_TIME_CHART_H

#include <windows.h>

#include <stdint.h>

#include <vector>

extern const wchar_t TimeChartClass[];

// Registers TimeChartClass once for the run; false when it cannot be.
bool RegisterTimeChart();

// One point: a date (seconds since 1970-01-01 UTC) and a time in record
// ticks (1/64 s). A point with negative ticks has no time: it is not drawn
// and has no place, but keeps its index. The points come in date order.
struct ChartPoint {
    int64_t date;
    int32_t ticks;
    bool newBest;  // drawn marked
};

// An axis label as drawn: its text and its rectangle in client pixels.
struct ChartLabel {
    wchar_t text[32];
    RECT place;
};

// The chart's messages. ChartSetPoints: wParam the count, lParam a const
// ChartPoint* (copied). ChartSetChosen: wParam the point drawn as chosen
// (-1: none). ChartGetPointPlace: wParam a point, lParam a POINT* that
// gets its centre in client pixels; TRUE when it is drawn. ChartGetLabel:
// wParam the label's index (the times' first, then the dates'), lParam a
// ChartLabel*; TRUE when there is one.
constexpr UINT ChartSetPoints = WM_APP + 80;
constexpr UINT ChartSetChosen = WM_APP + 81;
constexpr UINT ChartGetPointPlace = WM_APP + 82;
constexpr UINT ChartGetLabel = WM_APP + 83;

// The notification a click on a point sends its parent.
constexpr UINT ChartPointClicked = 0x7A01;
struct ChartClick {
    NMHDR header;
    int point;
};

// The chart as a packed device-independent bitmap (a BITMAPINFOHEADER and
// 24-bit rows, bottom up), as CF_DIB holds it; empty when it cannot be
// drawn.
std::vector<unsigned char> ChartPicture(HWND chart);

// Draws the chart into a memory bitmap of its size rounds times and
// returns the milliseconds each took (for the benchmark).
std::vector<double> TimeChartDrawing(HWND chart, int rounds);

#endif
