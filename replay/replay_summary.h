// ReplaySummary: everything the main window shows about one replay, and the
// load that fills one from a file.
//
// A load opens the file once, reads the bytes that hold every field in one
// read, closes it, and runs three passes over those bytes: gears, main,
// records (the records pass uses the selector the main pass stores). Each
// summary belongs to its caller; nothing here keeps state or prints.
#ifndef TARVIK_REPLAY_SUMMARY_H
#define TARVIK_REPLAY_SUMMARY_H

#include <stdint.h>

#include "replay_file.h"
#include "replay_layout.h"

constexpr int GearCount = 8;
constexpr int TrackNameSize = 32;   // longest display name is 21 characters
constexpr int TimeTextSize = 32;    // a record time's text and its NUL

// The line the viewer and tarvik-dump write to standard error when the gear
// pass stops on a value it does not know.
constexpr char GearRatioErrorLine[] = "Error in read GearRatio\n";

struct RecordEntry {
    char name[Layout::RecordTextWidth + 1];
    char car[Layout::RecordTextWidth + 1];
    int32_t ticks;  // 1/64 s, from the time table the selector picks
};

// Where the gear pass stopped: the gear (0 to 7, GearTable order) whose
// stored value has no label, and that value. Labels from that gear on are
// empty. A gear field that the file does not wholly hold stops it too.
struct GearStop {
    bool stopped;
    int gear;
    int32_t value;
};

// Numbers are kept as the file stores them; what the window shows for
// each is made where it is shown.
struct ReplaySummary {
    bool loaded;  // filled from a file's bytes; an empty summary shows no
                  // laps and no record times
    char trackId[Layout::TrackIdWidth + 1];  // as stored
    char trackName[TrackNameSize];  // TrackTable's name, or the identifier
    bool trackKnown;                // the identifier is one of TrackTable's
    char driverName[Layout::DriverNameWidth + 1];
    char carName[Layout::CarNameWidth + 1];
    int32_t mirroredFlag;
    int32_t backwardFlag;
    const char* direction;  // one of the four direction texts, or null
    int32_t laps;
    // In GearTable order: 1 + the RatioOffsetTable index of the gear's
    // step, 0 for no label (so that an empty summary shows none); read it
    // with GearStepOf.
    uint8_t gearSteps[GearCount];
    GearStop gearStop;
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

// The three passes over a file's bytes, in the order they must run: the
// rows of the field table of the gear ratios, of the track and tuning,
// and of the records (which use the selector the second pass stores).
void ReadGearRatios(const ReplayBytes& bytes, ReplaySummary& out);
void ReadReplayInfo(const ReplayBytes& bytes, ReplaySummary& out);
void ReadRecords(const ReplayBytes& bytes, ReplaySummary& out);

// A fresh summary of bytes: every field written, by the three passes.
void SummarizeReplay(const ReplayBytes& bytes, ReplaySummary& out);

// ReadReplayFile, then SummarizeReplay into out. out is untouched unless
// the result is Loaded.
LoadResult LoadReplaySummary(const PathChar* path, ReplaySummary& out);

// The RatioOffsetTable index of gear k's step, or -1 for no label.
int GearStepOf(const ReplaySummary& summary, int gear);

// The text of the laps as the window shows them ("%d"; "" for an empty
// summary) into out.
void FormatLaps(const ReplaySummary& summary, char* out, int size);

#endif
