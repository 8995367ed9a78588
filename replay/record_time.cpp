// Record times: int32 counts of 1/64 second shown as mm:ss:hh.
#include <stdio.h>

#include "replay_summary.h"

void FormatRecordTime(int32_t ticks, char* out, int size)
{
    if (size <= 0)
        return;
    // Hundredths = ticks * 100 / 64, truncated toward zero. 64-bit so that
    // no int32 tick count can overflow; the sign is written in front.
    int64_t n = static_cast<int64_t>(ticks) * 25 / 16;
    const char* sign = "";
    if (n < 0) {
        sign = "-";
        n = -n;
    }
    int64_t seconds = n / 100;
    snprintf(out, size, "%s%02lld:%02d:%02d", sign,
             static_cast<long long>(seconds / 60), static_cast<int>(seconds % 60),
             static_cast<int>(n % 100));
}
