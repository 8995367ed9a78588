// Record times: int32 counts of 1/64 second shown as mm:ss:hh.
#include "record_time.h"

namespace {

// Writes value (>= 0) with at least two digits at out; returns the end.
char* PutTwoOrMoreDigits(char* out, int64_t value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (n < 2)
        digits[n++] = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

}  // namespace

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
    // "%s%02lld:%02d:%02d" of the sign, minutes, seconds and hundredths, put
    // together by hand: a load formats eight of them. No tick count or
    // difference of two comes near INT64_MIN: negating is safe.
    char text[64];
    char* end = text;
    const char* sign = plusSign ? plusSign : "";
    if (hundredths < 0) {
        sign = "-";
        hundredths = -hundredths;
    }
    while (*sign && end < text + 8)
        *end++ = *sign++;
    int64_t seconds = hundredths / 100;
    end = PutTwoOrMoreDigits(end, seconds / 60);
    *end++ = ':';
    end = PutTwoOrMoreDigits(end, seconds % 60);
    *end++ = ':';
    end = PutTwoOrMoreDigits(end, hundredths % 100);
    int length = static_cast<int>(end - text);
    if (length > size - 1)
        length = size - 1;
    for (int i = 0; i < length; i++)
        out[i] = text[i];
    out[length] = '\0';
}

void FormatRecordTime(int32_t ticks, char* out, int size)
{
    FormatHundredths(RecordHundredths(ticks), "", out, size);
}
