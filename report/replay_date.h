// A replay's date: its file's last-write time, in seconds since
// 1970-01-01 UTC (ScanRow::modified), as the dump writes it.
#ifndef TARVIK_REPLAY_DATE_H
#define TARVIK_REPLAY_DATE_H

#include <stdint.h>

// "2026-05-01T18:22:05Z" and its NUL.
constexpr int ReplayDateSize = 21;

// The text of a date outside the years 1 to 9999, which no calendar date
// of four digits writes (a file system may store one; none is a race's).
constexpr char DateOutOfRangeText[] = "(date out of range)";

// Whether seconds falls within 0001-01-01T00:00:00Z to
// 9999-12-31T23:59:59Z (the proleptic Gregorian calendar; dates before
// 1970 and 1980 are dates like any other).
bool IsWrittenDate(int64_t seconds);

// The date as UTC, "2026-05-01T18:22:05Z", into out (at least
// ReplayDateSize bytes); DateOutOfRangeText when it is not IsWrittenDate.
// Returns IsWrittenDate(seconds).
bool FormatReplayDate(int64_t seconds, char* out, int size);

#endif
