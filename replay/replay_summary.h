// ReplaySummary: everything the main window shows about one replay, and the
// passes that fill it from a file.
//
// There is one summary for the whole run (Summary), all zero at start. Each
// pass opens the file by path, reads its fields, closes the file and writes
// its results here. Fields a load does not reach keep their earlier values.
#ifndef TARVIK_REPLAY_SUMMARY_H
#define TARVIK_REPLAY_SUMMARY_H

#include <stdint.h>

#include "replay_layout.h"

constexpr int GearCount = 8;
constexpr int GearLabelSize = 6;    // "-0.50" and a NUL
constexpr int TrackNameSize = 32;   // longest display name is 21 characters
constexpr int LapsTextSize = 12;    // "-2147483648" and a NUL
constexpr int TimeTextSize = 32;

struct RecordEntry {
    char name[Layout::RecordTextWidth + 1];
    char car[Layout::RecordTextWidth + 1];
    char timeText[TimeTextSize];
    int32_t ticks;
};

struct ReplaySummary {
    char trackName[TrackNameSize];
    char driverName[Layout::DriverNameWidth + 1];
    char carName[Layout::CarNameWidth + 1];
    const char* direction;  // one of the four direction texts, or null
    char lapsText[LapsTextSize];
    char gearLabels[GearCount][GearLabelSize];  // in GearTable order
    int32_t downforceLeft;
    int32_t downforceRight;
    int32_t tirePressureLeft;
    int32_t tirePressureRight;
    int16_t brakeBalance;
    int16_t rideHeight;
    int16_t travel;
    int16_t toeIn;
    int32_t stiffness;  // 16.16
    int8_t automaticFlag;
    int8_t damageFlag;
    int32_t timeTableSelector;
    RecordEntry records[Layout::RecordCount];
};

extern ReplaySummary Summary;

// Sets every field of Summary back to its start-of-run state.
void ResetReplaySummary();

// Main pass: driver, track, selector, tuning, flags, car, direction, laps.
// Returns 0, or -1 (summary untouched) when the file cannot be opened.
int ReadReplayInfo(const char* path);

// Records pass: the eight records. Uses the time-table selector stored by
// ReadReplayInfo, so it runs after it. Returns 0 or -1 like ReadReplayInfo.
int ReadRecords(const char* path);

// Gear pass: the eight gear labels. Returns -1 when the file cannot be
// opened, otherwise 0 (also when it stops on a value it does not know).
int ReadGearRatios(const char* path);

// Runs the three passes in the order the window uses: gears, main, records.
// Returns 0, or -1 when any pass could not open the file.
int LoadReplaySummary(const char* path);

// Display name of the first TrackTable row whose identifier equals id
// exactly (case-sensitive), or null.
const char* FindTrackName(const char* id);

// Index 0 to 20 of the RatioOffsetTable row whose stored value is value,
// or -1.
int FindRatioOffset(int32_t value);

// Writes a record time as minutes:seconds:hundredths ("%02d:%02d:%02d") into
// out, which holds size bytes; negative ticks give "-" and the text of their
// absolute value. Always NUL-terminates when size > 0.
void FormatRecordTime(int32_t ticks, char* out, int size);

#endif
