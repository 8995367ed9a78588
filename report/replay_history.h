// A folder's replays in time: each replay's date, the timelines of a
// driver's setups and the progression of a track's fastest record.
//
// A replay's date is its file's last-write time (ScanRow::modified,
// seconds since 1970-01-01 UTC; replay_date.h writes it). Replays of equal
// dates come in natural order of their names. A group of copies is one
// replay: its first file in natural order, with that file's date.
//
// A timeline holds the replays of one driver, car, track and direction
// (texts compared as the file's bytes), by date; widened, of any car or
// any driver (or both) on that track and direction. Each replay's Best is
// the best of its records whose name is the driver's (bytes compared;
// none when none is, and none for an empty driver's name: a record with
// an empty name is an empty place); a replay whose Best has fewer ticks
// than every earlier replay's of the timeline is a new best. Its changes
// are the fields in which it differs from the replay before, named and
// shown as tarvik-dump --diff has them (CompareSummaries), of every group
// but the records' (every replay holds the track's records as they stood
// when it was saved: they are not the driver's setup).
//
// A progression holds, for a track and direction, a step each time a
// replay (by date) holds a record with a name faster than every record of
// every earlier replay: its fastest such record, and by how many ticks it
// beat the step before.
//
// How a window uses it. The pool is kept as rows come, like the board's
// RecordPool (and it holds the board's: pool.records):
//   HistoryPool pool;
//   // a replay's row comes (a row read again or gone is left out through
//   // firstOf, as MergeRecordBoards has it, and pooled again):
//   row.pooled = PoolHistoryReplay(pool, summary, row.modified);
//   // the board's boards, as before:
//   MergeRecordBoards(pool.records, rank, firstOf);
//   // the setup history of replay i: cheap (the replays of i's track and
//   // direction are looked at, nothing else), changes not made yet:
//   Timeline t = TimelineOf(pool, i, HistoryWiden{anyCar, anyDriver}, rank, firstOf);
//   // a row k > 0 drawn: its Changes, in the window's one line
//   // (history_format.h):
//   AppendChangesLine(line, HistoryChanges(pool, t.entries[k - 1].replay,
//                                          t.entries[k].replay), page);
//   // the board's History of board b (MergeRecordBoards' key of it):
//   Progression p = ProgressionOf(pool, b.key, rank, firstOf);
//   // an entry's First seen:
//   pool.replays[FirstHolder(pool, board, entry, rank)].date
// rank[i] is replay i's place in natural order of the file names (empty:
// the pool's order is that order); firstOf[i] the first replay of i's
// group of copies, or i itself (empty: no copies), BoardLeftOut for one
// not counted at all. Only the first of a group is in any timeline.
//
// Everything here is portable: no windows, no printing, no globals.
#ifndef TARVIK_REPLAY_HISTORY_H
#define TARVIK_REPLAY_HISTORY_H

#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "compare.h"
#include "records_board.h"
#include "replay_summary.h"

// What the pool keeps of one replay besides its records.
struct HistoryReplay {
    int64_t date;          // seconds since 1970-01-01 UTC
    uint32_t driver;       // into HistoryPool::drivers
    uint32_t car;          // into HistoryPool::cars
    uint32_t firstRecord;  // its records in records.records from here to
                           // the next replay's firstRecord
    int32_t bestTicks;     // its Best when hasBest
    bool hasBest;
};

// Where one row's value lies: in the summary (row->slot) and in a
// replay's setup (at, size bytes; size 0 for a row the setup does not hold).
struct HistorySetupValue {
    const FieldRow* row;
    uint32_t at;
    uint32_t size;
};

// The replays given so far, in the order given.
struct HistoryPool {
    RecordPool records;                  // replay i's track, direction and records
    std::vector<HistoryReplay> replays;  // replay i's date, texts and Best
    // Replay i's setup: setupSize bytes from i * setupSize, the values of
    // the summary's fields other than texts and records, as it stores them.
    std::vector<unsigned char> setups;
    size_t setupSize = 0;
    // Made with the first replay, from the field table: the rows of a
    // setup in table order, and the shown rows that a change can be of
    // (every group's but the records'), in table order.
    std::vector<HistorySetupValue> setupValues;
    std::vector<HistorySetupValue> changeRows;
    std::vector<std::string> drivers;  // each driver's name once, as stored
    std::vector<std::string> cars;
    std::unordered_map<std::string, uint32_t> driverIndex;
    std::unordered_map<std::string, uint32_t> carIndex;
    // The replays of each track and direction (BoardKeyNumber), in the
    // order given.
    std::unordered_map<uint64_t, std::vector<uint32_t>> boardReplays;
};

// Adds one replay of the given date. Returns its index (the same in
// pool.records).
uint32_t PoolHistoryReplay(HistoryPool& pool, const ReplaySummary& summary, int64_t date);

// A number for a track and direction, for HistoryPool::boardReplays.
uint64_t BoardKeyNumber(const PooledReplay& key);

// The summary of replay i as far as the pool keeps it: every field but the
// records (left empty).
void RestoreHistorySummary(const HistoryPool& pool, uint32_t replay, ReplaySummary& out);

// The fields in which replay after differs from replay before, in the
// order of CompareSummaries, the records' fields left out.
std::vector<FieldComparison> HistoryChanges(const HistoryPool& pool, uint32_t before, uint32_t after);

// The same into changes, of the summaries of before and after already
// restored (RestoreHistorySummary): for a writer that walks a timeline.
void HistoryChangesOf(const HistoryPool& pool, uint32_t before, const ReplaySummary& a, uint32_t after,
                      const ReplaySummary& b, std::vector<FieldComparison>& changes);

struct HistoryWiden {
    bool anyCar = false;
    bool anyDriver = false;
};

// For the driver and car of a timeline widened to any.
constexpr uint32_t HistoryAnyText = 0xFFFFFFFFu;

struct TimelineEntry {
    uint32_t replay;  // the pool's index
    bool hasBest;
    int32_t bestTicks;
    bool newBest;
};

struct Timeline {
    PooledReplay key;  // its track and direction
    uint32_t driver;   // HistoryPool::drivers, or HistoryAnyText
    uint32_t car;      // HistoryPool::cars, or HistoryAnyText
    std::vector<TimelineEntry> entries;  // by date, then natural order
};

// The timeline of replay (the one of its group's first file; empty when
// replay is not counted and no other replay has its texts).
Timeline TimelineOf(const HistoryPool& pool, uint32_t replay, HistoryWiden widen,
                    const std::vector<uint32_t>& rank, const std::vector<uint32_t>& firstOf);

// Every timeline (not widened) that a counted replay has: in the boards'
// order of tracks and directions, then drivers and cars in the order of
// their bytes.
std::vector<Timeline> AllTimelines(const HistoryPool& pool, const std::vector<uint32_t>& rank,
                                   const std::vector<uint32_t>& firstOf);

struct ProgressionStep {
    uint32_t replay;         // the pool's index
    const RecordText* text;  // the record's name and car, in pool.records
    int32_t ticks;
    bool hasGain;            // false for the first step
    int64_t gainTicks;       // the step before's ticks less these
};

struct Progression {
    PooledReplay key;  // its track and direction
    uint32_t replays;  // the replays of that track and direction, copies once
    std::vector<ProgressionStep> steps;
};

// The progression of one track and direction.
Progression ProgressionOf(const HistoryPool& pool, const PooledReplay& key, const std::vector<uint32_t>& rank,
                          const std::vector<uint32_t>& firstOf);

// The progression of every track and direction that a counted replay has,
// in the boards' order.
std::vector<Progression> AllProgressions(const HistoryPool& pool, const std::vector<uint32_t>& rank,
                                         const std::vector<uint32_t>& firstOf);

// The earliest of an entry's holders (by date, then natural order): its
// date is the entry's First seen. board is MergeRecordBoards' of
// pool.records.
uint32_t FirstHolder(const HistoryPool& pool, const RecordBoard& board, const BoardEntry& entry,
                     const std::vector<uint32_t>& rank);

#endif
