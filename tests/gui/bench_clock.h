// What the window benches share: the clock in milliseconds, a median, and
// a paint made now.
#ifndef TARVIK_BENCH_CLOCK_H
#define TARVIK_BENCH_CLOCK_H

#include <windows.h>

#include <algorithm>
#include <vector>

// The performance counter in milliseconds.
inline double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The middle value, or the mean of the middle two (values not empty).
inline double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Paints window and every control in it now.
inline void PaintAll(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

#endif
