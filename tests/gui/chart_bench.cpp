// The time chart drawn with 10,000 points, as the setup history of a long
// folder draws it: the points over three years, a new best now and then,
// into a buffer of an 800 x 300 chart and onto the window. Prints the
// median and the slowest of the rounds as "figure<TAB>value" lines (bench/run
// chart).
//
//   viewer_chart_bench [ROUNDS]      ROUNDS 51 unless given
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "time_chart.h"

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 51;
    if (rounds < 1 || !RegisterTimeChart())
        return 2;
    HWND window = CreateWindowExW(0, TimeChartClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return 2;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    const int count = 10000;
    std::vector<ChartPoint> points;
    int32_t best = 1 << 30;
    unsigned seed = 12345;
    for (int k = 0; k < count; k++) {
        seed = seed * 1103515245u + 12345u;
        int32_t ticks = 5400 + static_cast<int32_t>((seed >> 8) % 900) - k / 40;
        points.push_back({1700000000LL + k * 9461LL, ticks, ticks < best});
        best = std::min(best, ticks);
    }
    SendMessageW(window, ChartSetPoints, points.size(), reinterpret_cast<LPARAM>(points.data()));
    UpdateWindow(window);
    std::vector<double> figures = TimeChartDrawing(window, rounds);
    if (figures.empty())
        return 1;
    std::sort(figures.begin(), figures.end());
    printf("chart.draw_10000_ms\t%.2f\n", figures[figures.size() / 2]);
    printf("chart.draw_10000_slowest_ms\t%.2f\n", figures.back());
    printf("chart.rounds\t%d\n", rounds);
    DestroyWindow(window);
    return 0;
}
