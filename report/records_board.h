// Best times across replays: for each track and direction, every replay's
// records merged into one board.
//
// A replay's records belong to the track and direction it states. An entry
// (name, car, time in ticks; texts compared as bytes) appears once on its
// board, whatever number of replays hold it, sorted by time, then name,
// then car; a record with an empty name is an empty place and is left out.
// Boards come in the order of the track table, then the tracks it does not
// know (by their identifier as stored, compared as bytes); each track's in
// the order Forward, Backward, Forward/Mirrored, Backward/Mirrored, then the
// replays that state no direction. A group of copies counts as one replay:
// its first file, in natural order of the names.
#ifndef TARVIK_RECORDS_BOARD_H
#define TARVIK_RECORDS_BOARD_H

#include <stdint.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "replay_summary.h"
#include "replay_text.h"

struct Aliases;

// A name and car as stored (the replay's bytes), kept once however many
// records hold them.
struct RecordText {
    char name[Layout::RecordTextWidth + 1];
    char car[Layout::RecordTextWidth + 1];
};

// What a board keeps of one record with a name.
struct PooledRecord {
    uint32_t text;    // into RecordPool::texts
    int32_t ticks;
    uint32_t replay;  // the pool's index of its replay
};

// What a board keeps of one replay: the track and direction it states.
struct PooledReplay {
    int32_t track;      // TrackTable index; -1 - k for RecordPool::unknownTracks[k]
    int32_t direction;  // BoardDirectionTable index; BoardNoDirection for none
};

// The replays given so far, in the order given.
struct RecordPool {
    std::vector<PooledReplay> replays;
    std::vector<PooledRecord> records;
    std::deque<RecordText> texts;            // each name and car once; never move as the pool grows
    std::vector<uint32_t> textSlots;         // open hash of texts: index + 1, 0 empty
    std::vector<std::string> unknownTracks;  // identifiers as stored, in the order met
};

constexpr int BoardDirectionCount = 4;
constexpr uint32_t BoardLeftOut = 0xFFFFFFFFu;
constexpr int BoardNoDirection = BoardDirectionCount;

// The board's direction texts, in board order (the summary's own texts).
const char* BoardDirectionText(int direction);

// Adds one replay's track, direction and records with a name to pool.
// Returns its index.
uint32_t PoolReplay(RecordPool& pool, const ReplaySummary& summary);

// A replay's records with a name made ready for a pool from its summary
// alone (so on any thread, while the pool is in use on another): their
// texts as the pool keeps them and the texts' hashes. PoolReplay is
// PrepareRecords and then PoolPreparedReplay.
struct PreparedRecords {
    uint32_t count;
    RecordText texts[Layout::RecordCount];
    uint32_t hashes[Layout::RecordCount];
    int32_t ticks[Layout::RecordCount];
};
void PrepareRecords(const ReplaySummary& summary, PreparedRecords& prepared);
uint32_t PoolPreparedReplay(RecordPool& pool, const ReplaySummary& summary, const PreparedRecords& prepared);

// The boards' order of tracks: for each of pool.unknownTracks, its place
// after the track table's (TrackCount() and on, by identifier as bytes).
std::vector<uint32_t> UnknownTrackPlaces(const RecordPool& pool);

// A track and direction's place in the boards' order: tracks in order
// (a known one at its TrackTable index, an unknown one at its place in
// unknownPlaces), each track's directions in BoardDirectionTable order and
// then none.
uint32_t BoardPlace(const PooledReplay& key, const std::vector<uint32_t>& unknownPlaces);

// A pooled track's name: TrackTable's, or the identifier as stored.
const char* PooledTrackName(const RecordPool& pool, int32_t track);

struct BoardEntry {
    // Its name and car (as stored, the replay's bytes), in the pool: the
    // pool must outlive the boards (it may grow meanwhile).
    const RecordText* text;
    int32_t ticks;
    uint32_t firstHolder;  // into RecordBoard::holders
    uint32_t holderCount;  // replays that hold it, copies once
};

struct RecordBoard {
    char track[TrackNameSize];  // TrackTable's name, or the identifier as stored
    bool trackKnown;
    const char* direction;  // null for the replays that state none
    PooledReplay key;       // its track and direction as the pool has them
    uint32_t replays;       // replays of this track and direction, copies once
    std::vector<BoardEntry> entries;  // in board order; place k is entries[k - 1]
    // The pool indices of the replays holding each entry, in natural order
    // of their names: entries[k].holderCount of them from firstHolder on.
    std::vector<uint32_t> holders;
};

// The boards of every replay in pool. rank[i] is replay i's place in the
// natural order of the file names (empty: the pool's order is that order).
// firstOf[i] is the replay of which i is a copy, the first of its group in
// natural order, or i itself (empty: no copies); only the first of a group
// is counted. A replay whose firstOf is BoardLeftOut is not counted at all
// (a pooled replay whose file has since been read again or gone).
std::vector<RecordBoard> MergeRecordBoards(const RecordPool& pool, const std::vector<uint32_t>& rank,
                                           const std::vector<uint32_t>& firstOf);

// Runs work(0) .. work(count - 1), each once, in any order and on any
// threads, and returns once all are done.
typedef std::function<void(size_t count, const std::function<void(size_t index)>& work)> EachOnThreads;

// The same merge on several threads: the records sorted out by board in
// runs of the pool's records at once, then each board's entries made on
// its own (a board touches nothing of another's); the boards are those
// of MergeRecordBoards, whatever the threads.
std::vector<RecordBoard> MergeRecordBoards(const RecordPool& pool, const std::vector<uint32_t>& rank,
                                           const std::vector<uint32_t>& firstOf, const EachOnThreads& each);

// Each driver's best: of every name, its first entry on board (its best
// time, and of equal times the car first by bytes), in board order.
// Returns indices of board.entries.
std::vector<uint32_t> EachDriversBest(const RecordBoard& board);

// The same with the names shown: a name aliases gives another name to show
// (its left names in page's bytes) counts as that name, so that one
// driver's spellings are one driver; null or no aliases: as above.
std::vector<uint32_t> EachDriversBest(const RecordBoard& board, const Aliases* aliases, const CodePage& page);

// A board of some of board's entries (indices, in the order given) with
// their holders, placed 1, 2, 3 ... in that order; the rest as board's.
RecordBoard BoardOfEntries(const RecordBoard& board, const std::vector<uint32_t>& entries);

#endif
