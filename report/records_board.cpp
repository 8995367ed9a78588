// The merge: every record with a name keyed by its board, time, name, car
// and its replay's place in natural order, sorted once; equal keys next to
// one another are one entry, and their replays are its holders in order.
#include "records_board.h"

#include <string.h>

#include <algorithm>
#include <unordered_set>

#include "field_reader.h"
#include "track_table.h"

namespace {

// The directions in board order, as the summary names them.
const char* const BoardDirectionTable[BoardDirectionCount] = {
    "Forward",
    "Backward",
    "Forward/Mirrored",
    "Backward/Mirrored",
};

int32_t DirectionIndex(const char* direction)
{
    if (!direction)
        return BoardNoDirection;
    for (int32_t k = 0; k < BoardDirectionCount; k++) {
        if (strcmp(BoardDirectionTable[k], direction) == 0)
            return k;
    }
    return BoardNoDirection;
}

int32_t TrackIndex(RecordPool& pool, const ReplaySummary& summary)
{
    if (summary.trackKnown) {
        for (int k = 0; k < TrackCount(); k++) {
            if (strcmp(TrackIdAt(k), summary.trackId) == 0)
                return k;
        }
    }
    for (size_t k = 0; k < pool.unknownTracks.size(); k++) {
        if (pool.unknownTracks[k] == summary.trackId)
            return -1 - static_cast<int32_t>(k);
    }
    pool.unknownTracks.push_back(summary.trackId);
    return -static_cast<int32_t>(pool.unknownTracks.size());
}

// One record in the sort: its board, time, pool index and replay's rank.
struct MergeKey {
    uint32_t board;
    int32_t ticks;
    uint32_t record;
    uint32_t rank;
};

// Texts compared as bytes: strcmp compares them as unsigned char.
int CompareEntry(const PooledRecord& a, const PooledRecord& b)
{
    int order = strcmp(a.name, b.name);
    return order != 0 ? order : strcmp(a.car, b.car);
}

}  // namespace

const char* BoardDirectionText(int direction)
{
    return direction >= 0 && direction < BoardDirectionCount ? BoardDirectionTable[direction] : nullptr;
}

uint32_t PoolReplay(RecordPool& pool, const ReplaySummary& summary)
{
    uint32_t index = static_cast<uint32_t>(pool.replays.size());
    pool.replays.push_back(PooledReplay{TrackIndex(pool, summary), DirectionIndex(summary.direction)});
    for (const RecordEntry& entry : summary.records) {
        if (!entry.name[0])
            continue;
        PooledRecord record;
        memcpy(record.name, entry.name, sizeof record.name);
        memcpy(record.car, entry.car, sizeof record.car);
        record.ticks = entry.ticks;
        record.replay = index;
        pool.records.push_back(record);
    }
    return index;
}

std::vector<RecordBoard> MergeRecordBoards(const RecordPool& pool, const std::vector<uint32_t>& rank,
                                           const std::vector<uint32_t>& firstOf)
{
    // The unknown tracks after the known ones, by identifier.
    const size_t unknown = pool.unknownTracks.size();
    std::vector<uint32_t> unknownOrder(unknown);
    for (uint32_t k = 0; k < unknown; k++)
        unknownOrder[k] = k;
    std::sort(unknownOrder.begin(), unknownOrder.end(), [&pool](uint32_t a, uint32_t b) {
        return strcmp(pool.unknownTracks[a].c_str(), pool.unknownTracks[b].c_str()) < 0;
    });
    std::vector<uint32_t> unknownPlace(unknown);
    for (uint32_t k = 0; k < unknown; k++)
        unknownPlace[unknownOrder[k]] = static_cast<uint32_t>(TrackCount()) + k;

    const uint32_t perTrack = BoardDirectionCount + 1;
    const size_t boardCount = (static_cast<size_t>(TrackCount()) + unknown) * perTrack;
    auto boardOf = [&](const PooledReplay& replay) {
        uint32_t track = replay.track >= 0 ? static_cast<uint32_t>(replay.track)
                                           : unknownPlace[static_cast<size_t>(-1 - replay.track)];
        return track * perTrack + static_cast<uint32_t>(replay.direction);
    };
    auto counted = [&firstOf](uint32_t replay) {
        return firstOf.empty() || firstOf[replay] == replay;
    };
    auto rankOf = [&rank](uint32_t replay) { return rank.empty() ? replay : rank[replay]; };

    std::vector<uint32_t> replaysOf(boardCount, 0);
    for (uint32_t i = 0; i < pool.replays.size(); i++) {
        if (counted(i))
            replaysOf[boardOf(pool.replays[i])]++;
    }

    std::vector<MergeKey> keys;
    keys.reserve(pool.records.size());
    for (uint32_t k = 0; k < pool.records.size(); k++) {
        const PooledRecord& r = pool.records[k];
        if (counted(r.replay))
            keys.push_back(MergeKey{boardOf(pool.replays[r.replay]), r.ticks, k, rankOf(r.replay)});
    }
    std::sort(keys.begin(), keys.end(), [&pool](const MergeKey& a, const MergeKey& b) {
        if (a.board != b.board)
            return a.board < b.board;
        if (a.ticks != b.ticks)
            return a.ticks < b.ticks;
        int order = CompareEntry(pool.records[a.record], pool.records[b.record]);
        if (order != 0)
            return order < 0;
        return a.rank < b.rank;
    });

    std::vector<RecordBoard> boards;
    size_t next = 0;
    for (uint32_t b = 0; b < boardCount; b++) {
        if (replaysOf[b] == 0)
            continue;
        boards.emplace_back();
        RecordBoard& board = boards.back();
        uint32_t track = b / perTrack;
        const char* name = track < static_cast<uint32_t>(TrackCount())
                               ? FindTrackName(TrackIdAt(static_cast<int>(track)))
                               : pool.unknownTracks[unknownOrder[track - TrackCount()]].c_str();
        CopyText(board.track, TrackNameSize, name);
        board.trackKnown = track < static_cast<uint32_t>(TrackCount());
        board.direction = BoardDirectionText(static_cast<int>(b % perTrack));
        board.replays = replaysOf[b];
        const PooledRecord* last = nullptr;
        uint32_t lastReplay = 0;
        for (; next < keys.size() && keys[next].board == b; next++) {
            const PooledRecord& r = pool.records[keys[next].record];
            bool same = last && last->ticks == r.ticks && CompareEntry(*last, r) == 0;
            if (!same) {
                BoardEntry entry;
                entry.record = &r;
                entry.firstHolder = static_cast<uint32_t>(board.holders.size());
                entry.holderCount = 0;
                board.entries.push_back(entry);
            } else if (r.replay == lastReplay) {
                continue;  // the same entry twice in one replay
            }
            board.holders.push_back(r.replay);
            board.entries.back().holderCount++;
            last = &r;
            lastReplay = r.replay;
        }
    }
    return boards;
}

std::vector<uint32_t> EachDriversBest(const RecordBoard& board)
{
    std::vector<uint32_t> best;
    std::unordered_set<std::string> seen;
    for (uint32_t k = 0; k < board.entries.size(); k++) {
        if (seen.insert(board.entries[k].record->name).second)
            best.push_back(k);
    }
    return best;
}
