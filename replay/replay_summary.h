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

#include "replay_layout.h"
#include "replay_path.h"

constexpr int GearCount = 8;
constexpr int GearLabelSize = 6;    // "-0.50" and a NUL
constexpr int TrackNameSize = 32;   // longest display name is 21 characters
constexpr int LapsTextSize = 12;    // "-2147483648" and a NUL
constexpr int TimeTextSize = 32;

// The line the viewer and tarvik-dump write to standard error when the gear
// pass stops on a value it does not know.
constexpr char GearRatioErrorLine[] = "Error in read GearRatio\n";

struct RecordEntry {
    char name[Layout::RecordTextWidth + 1];
    char car[Layout::RecordTextWidth + 1];
    char timeText[TimeTextSize];
    int32_t ticks;
};

// Where the gear pass stopped: the gear (0 to 7, GearTable order) whose
// stored value has no label, and that value. Labels from that gear on are
// empty. A gear field that the file does not wholly hold stops it too.
struct GearStop {
    bool stopped;
    int gear;
    int32_t value;
};

struct ReplaySummary {
    char trackName[TrackNameSize];
    bool trackKnown;  // the identifier is one of TrackTable's
    char driverName[Layout::DriverNameWidth + 1];
    char carName[Layout::CarNameWidth + 1];
    const char* direction;  // one of the four direction texts, or null
    char lapsText[LapsTextSize];
    char gearLabels[GearCount][GearLabelSize];  // in GearTable order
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

// The first Layout::FullSize bytes of a replay: every field lies in them.
struct ReplayBytes {
    unsigned char data[Layout::FullSize];
    long length;  // how many came from the file; the rest are zero
};

enum class LoadStatus {
    Loaded,
    NotFound,        // no such file or folder
    NotRegularFile,  // a folder, a device, a pipe
    CannotRead,      // exists, but could not be opened or read
};

struct LoadResult {
    LoadStatus status;
    int error;  // the system's errno for NotFound and CannotRead, else 0
};

// Why a load failed, in a few words ("No such file or directory", "Is a
// directory", "Not a regular file", or the system's text); "" when loaded.
const char* LoadResultText(const LoadResult& result);

// Opens path once, read-only and without waiting (a FIFO or a device is
// refused before a byte is read), reads at most Layout::FullSize bytes and
// closes it. Bytes past the end of a short file are zero. bytes holds the
// file's bytes only when the result is Loaded.
LoadResult ReadReplayFile(const PathChar* path, ReplayBytes& bytes);

// What the open file's own information said when it was read: its size
// and when it was last written (seconds since 1970-01-01 UTC).
struct ReplayFileFacts {
    uint64_t size;
    int64_t modified;
};

// ReadReplayFile, and the facts of the file it opened (written whenever it
// was opened and looked at, whatever the result): one look at one file.
LoadResult ReadReplayFileWithFacts(const PathChar* path, ReplayBytes& bytes, ReplayFileFacts& facts);

// The three passes over a file's bytes, in the order they must run.
void ReadGearRatios(const ReplayBytes& bytes, ReplaySummary& out);
void ReadReplayInfo(const ReplayBytes& bytes, ReplaySummary& out);
void ReadRecords(const ReplayBytes& bytes, ReplaySummary& out);

// A fresh summary of bytes: every field written, by the three passes.
void SummarizeReplay(const ReplayBytes& bytes, ReplaySummary& out);

// ReadReplayFile, then SummarizeReplay into out. out is untouched unless
// the result is Loaded.
LoadResult LoadReplaySummary(const PathChar* path, ReplaySummary& out);

// Display name of the first TrackTable row whose identifier equals id
// exactly (case-sensitive), or null.
const char* FindTrackName(const char* id);

// The rows of TrackTable: their count and the identifier of each.
int TrackCount();
const char* TrackIdAt(int index);

// Index 0 to 20 of the RatioOffsetTable row whose stored value is value,
// or -1; the label of a row.
int FindRatioOffset(int32_t value);
const char* RatioStepLabel(int index);
int32_t RatioStepValue(int index);
constexpr int RatioStepCount = 21;

// The gears in GearTable order: the caption the window shows beside each
// ("1" to "6", "Reverse", "Final") and its offset in the file.
const char* GearCaption(int gear);
long GearOffset(int gear);

// Writes a record time as minutes:seconds:hundredths ("%02d:%02d:%02d") into
// out, which holds size bytes; negative ticks give "-" and the text of their
// absolute value. Always NUL-terminates when size > 0.
void FormatRecordTime(int32_t ticks, char* out, int size);

// The hundredths of a second that a record time shows: ticks * 100 / 64,
// truncated toward zero.
int64_t RecordHundredths(int32_t ticks);

// Writes hundredths in the record-time form, "-" in front when negative and
// plusSign (say "" or "+") in front otherwise. Always NUL-terminates when
// size > 0.
void FormatHundredths(int64_t hundredths, const char* plusSign, char* out, int size);

#endif
