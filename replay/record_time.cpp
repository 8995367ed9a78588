// Record times: int32 counts of 1/64 second shown as mm:ss:hh.
#include <stdio.h>

#include "replay_summary.h"

int64_t RecordHundredths(int32_t ticks)
{
    // ticks * 100 / 64, truncated toward zero; 64-bit so that no int32 tick
    // count can overflow.
    return static_cast<int64_t>(ticks) * 25 / 16;
}

void FormatHundredths(int64_t hundredths, const char* plusSign, char* out, int size)
{
    if (size <= 0)
        return;
    const char* sign = plusSign;
    // No tick count or difference of two comes near INT64_MIN: negating is
    // safe.
    if (hundredths < 0) {
        sign = "-";
        hundredths = -hundredths;
    }
    int64_t seconds = hundredths / 100;
    snprintf(out, size, "%s%02lld:%02d:%02d", sign, static_cast<long long>(seconds / 60),
             static_cast<int>(seconds % 60), static_cast<int>(hundredths % 100));
}

void FormatRecordTime(int32_t ticks, char* out, int size)
{
    FormatHundredths(RecordHundredths(ticks), "", out, size);
}
