// FILETIME (100 ns since 1601-01-01 UTC) and the seconds since 1970-01-01
// UTC that the scan's rows keep. Windows only.
#ifndef TARVIK_FILE_TIME_H
#define TARVIK_FILE_TIME_H

#include <windows.h>

#include <stdint.h>

// Seconds from 1601-01-01 (FILETIME's start) to 1970-01-01.
constexpr int64_t FileTimeEpochSeconds = 11644473600LL;

inline int64_t UnixSeconds(const FILETIME& time)
{
    uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<int64_t>(ticks / 10000000u) - FileTimeEpochSeconds;
}

inline FILETIME FileTimeOf(int64_t seconds)
{
    uint64_t ticks = static_cast<uint64_t>(seconds + FileTimeEpochSeconds) * 10000000u;
    FILETIME time = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return time;
}

#endif
