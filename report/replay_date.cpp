// Seconds since 1970 into a UTC calendar date, without the C library's
// gmtime (whose range and thread safety differ between systems).
#include "replay_date.h"

#include "field_reader.h"

namespace {

constexpr int64_t SecondsPerDay = 86400;
// 0001-01-01 and 10000-01-01, in days from 1970-01-01.
constexpr int64_t FirstWrittenDay = -719162;
constexpr int64_t PastLastWrittenDay = 2932897;

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct CivilDate {
    int64_t year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, by
// eras of 400 years (146,097 days) counted from 0000-03-01.
CivilDate CivilFromDays(int64_t days)
{
    days += 719468;
    int64_t era = FloorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // from March
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

}  // namespace

bool IsWrittenDate(int64_t seconds)
{
    int64_t day = FloorDiv(seconds, SecondsPerDay);
    return day >= FirstWrittenDay && day < PastLastWrittenDay;
}

bool FormatReplayDate(int64_t seconds, char* out, int size)
{
    if (!IsWrittenDate(seconds)) {
        CopyText(out, size, DateOutOfRangeText);
        return false;
    }
    int64_t day = FloorDiv(seconds, SecondsPerDay);
    int64_t second = seconds - day * SecondsPerDay;
    CivilDate date = CivilFromDays(day);
    // "%04d-%02d-%02dT%02d:%02d:%02dZ", put together by hand: a history
    // writes thousands.
    char text[ReplayDateSize];
    const int parts[6] = {static_cast<int>(date.year), date.month, date.day, static_cast<int>(second / 3600),
                          static_cast<int>(second / 60 % 60), static_cast<int>(second % 60)};
    const char after[6] = {'-', '-', 'T', ':', ':', 'Z'};
    char* end = text;
    for (int k = 0; k < 6; k++) {
        int value = parts[k];
        if (k == 0) {
            *end++ = static_cast<char>('0' + value / 1000);
            *end++ = static_cast<char>('0' + value / 100 % 10);
        }
        *end++ = static_cast<char>('0' + value / 10 % 10);
        *end++ = static_cast<char>('0' + value % 10);
        *end++ = after[k];
    }
    *end = '\0';
    CopyText(out, size, text);
    return true;
}
