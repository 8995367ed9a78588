// The history pool and what is read from it: timelines by date, the
// changes between two replays, the progressions of the fastest records.
#include "replay_history.h"

#include <string.h>

#include <algorithm>

#include "field_reader.h"
#include "field_table.h"
#include "summary_fields.h"
#include "track_table.h"

namespace {

// The bytes a row's value takes in the summary when the pool keeps it as
// part of a replay's setup: the numbers of every group but the records'
// (a gear its step, one byte), as the summary stores them; 0 for the
// rest (texts, records).
size_t SetupValueSize(const FieldRow& row)
{
    if (row.group == FieldGroup::Records || row.type == FieldType::Text)
        return 0;
    // Tested before the type switch, so that a gear's size comes from gearSteps and not from the
    // row's type.
    if (row.show == FieldShow::GearStep)
        return sizeof(ReplaySummary::gearSteps[0]);
    switch (row.type) {
    case FieldType::Int8:
        return sizeof(int8_t);
    case FieldType::Int16:
        return sizeof(int16_t);
    default:
        return sizeof(int32_t);
    }
}

// Whether the window shows the row's value from its stored bytes alone
// (not a text, nor the direction that two rows' flags give).
bool ShownFromOwnBytes(const FieldRow& row)
{
    switch (row.show) {
    case FieldShow::Number:
    case FieldShow::Slider:
    case FieldShow::GearStep:
    case FieldShow::CheckBox:
        return true;
    default:
        return false;
    }
}

// The layout of a setup, from the field table, into pool.
void MakeSetupLayout(HistoryPool& pool)
{
    // Values are packed one after another without padding. Rows of 4 bytes, a text, 1 byte and 4
    // bytes get the offsets 0, 4, 4 and 5, and setupSize becomes 9.
    uint32_t at = 0;
    for (const FieldRow& row : FieldRows()) {
        uint32_t size = static_cast<uint32_t>(SetupValueSize(row));
        if (size > 0)
            pool.setupValues.push_back(HistorySetupValue{&row, at, size});
        // Shown rows of size 0, such as texts, are listed here too, because they can change
        // between replays. Their offset is just where the next value starts, so size must be
        // checked before any bytes are read through it.
        if (IsShownField(row) && row.group != FieldGroup::Records)
            pool.changeRows.push_back(HistorySetupValue{&row, at, size});
        at += size;
    }
    pool.setupSize = at;
}

// The setup's values out of the summary into setup, or back.
void KeepSetup(const HistoryPool& pool, const ReplaySummary& summary, unsigned char* setup)
{
    // slot is the value's byte offset in ReplaySummary, at its offset in the packed setup. memcpy
    // is needed because a packed value may lie at an unaligned address.
    const unsigned char* from = reinterpret_cast<const unsigned char*>(&summary);
    for (const HistorySetupValue& value : pool.setupValues)
        memcpy(setup + value.at, from + value.row->slot, value.size);
}

void RestoreSetup(const HistoryPool& pool, const unsigned char* setup, ReplaySummary& summary)
{
    // Writes the pooled values and leaves every other byte of the summary as it was, so the caller
    // has to clear the summary first.
    unsigned char* to = reinterpret_cast<unsigned char*>(&summary);
    for (const HistorySetupValue& value : pool.setupValues)
        memcpy(to + value.row->slot, setup + value.at, value.size);
}

// Whether a setup's value is the same bytes in x and y.
bool SameBytes(const unsigned char* x, const unsigned char* y, uint32_t size)
{
    for (uint32_t k = 0; k < size; k++) {
        if (x[k] != y[k])
            return false;
    }
    return true;
}

// Gives equal texts one number, their index in texts, so drivers and cars can be compared as
// numbers later. Numbers follow the order of first appearance, not the alphabet; ByteRanks
// supplies that order.
uint32_t InternText(std::vector<std::string>& texts, std::unordered_map<std::string, uint32_t>& index,
                    const char* text)
{
    std::string key(text);
    auto found = index.find(key);
    if (found != index.end())
        return found->second;
    uint32_t k = static_cast<uint32_t>(texts.size());
    // texts takes its copy before the key is moved into the index; the other way round it would
    // store a moved-from string.
    texts.push_back(key);
    index.emplace(std::move(key), k);
    return k;
}

// The best of the records whose name is the driver's (bytes compared).
void FindBest(const ReplaySummary& summary, HistoryReplay& replay)
{
    replay.hasBest = false;
    replay.bestTicks = 0;
    // Without a driver name there is no best; otherwise records with an empty name would match it.
    if (!summary.driverName[0])
        return;
    for (const RecordEntry& entry : summary.records) {
        if (strcmp(entry.name, summary.driverName) != 0)
            continue;
        // hasBest is tested first because the initial 0 ticks is a placeholder and would beat
        // every positive time.
        if (!replay.hasBest || entry.ticks < replay.bestTicks)
            replay.bestTicks = entry.ticks;
        replay.hasBest = true;
    }
}

// firstOf maps each replay to the one that stands for it, and a replay counts when it maps to
// itself. With {0, 1, 0}, replay 2 is left out as a copy of replay 0. An empty firstOf counts
// every replay.
bool Counted(const std::vector<uint32_t>& firstOf, uint32_t replay)
{
    return firstOf.empty() || firstOf[replay] == replay;
}

// An empty rank falls back to the order in which the replays were pooled.
uint32_t RankOf(const std::vector<uint32_t>& rank, uint32_t replay)
{
    return rank.empty() ? replay : rank[replay];
}

// By date, then natural order of the names.
struct ByDate {
    // Both pointers are borrowed, so the pool and rank must outlive the comparison. The ranks
    // should be distinct: std::sort leaves replays of equal date and equal rank in no particular
    // order.
    const HistoryPool* pool;
    const std::vector<uint32_t>* rank;
    bool operator()(uint32_t a, uint32_t b) const
    {
        int64_t da = pool->replays[a].date;
        int64_t db = pool->replays[b].date;
        if (da != db)
            return da < db;
        return RankOf(*rank, a) < RankOf(*rank, b);
    }
};

// The entries of replays (in date order), their Bests and new bests.
void FillEntries(const HistoryPool& pool, const std::vector<uint32_t>& replays, Timeline& timeline)
{
    timeline.entries.reserve(replays.size());
    bool anyBest = false;
    int32_t bestSoFar = 0;
    // An entry is a new best when strictly faster than those before it, so a tie is not one. Bests
    // of 9600, none, 9600 and 9500 ticks give true, false, false, true. The result depends on
    // replays already being in date order.
    for (uint32_t i : replays) {
        const HistoryReplay& r = pool.replays[i];
        TimelineEntry entry{i, r.hasBest, r.bestTicks, false};
        if (r.hasBest && (!anyBest || r.bestTicks < bestSoFar)) {
            entry.newBest = true;
            bestSoFar = r.bestTicks;
            anyBest = true;
        }
        timeline.entries.push_back(entry);
    }
}

// Each text's place in the order of its bytes.
std::vector<uint32_t> ByteRanks(const std::vector<std::string>& texts)
{
    // order lists the text indices sorted by bytes, and ranks is its inverse. For the texts b, c,
    // a, order is {2, 0, 1} and ranks is {1, 2, 0}. Interned texts are distinct, so no two compare
    // equal.
    std::vector<uint32_t> order(texts.size());
    for (uint32_t k = 0; k < order.size(); k++)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&texts](uint32_t a, uint32_t b) {
        return strcmp(texts[a].c_str(), texts[b].c_str()) < 0;
    });
    std::vector<uint32_t> ranks(texts.size());
    for (uint32_t k = 0; k < order.size(); k++)
        ranks[order[k]] = k;
    return ranks;
}

// The progression of replays, given in date order.
void FillSteps(const HistoryPool& pool, const std::vector<uint32_t>& replays, Progression& progression)
{
    const std::vector<PooledRecord>& records = pool.records.records;
    bool any = false;
    int32_t fastest = 0;
    for (uint32_t i : replays) {
        // A replay's records run up to the next replay's firstRecord, and the last replay's to the
        // end of the pool. This holds because PoolHistoryReplay notes firstRecord before it adds
        // the records.
        uint32_t end = i + 1 < pool.replays.size() ? pool.replays[i + 1].firstRecord
                                                   : static_cast<uint32_t>(records.size());
        const PooledRecord* best = nullptr;
        for (uint32_t k = pool.replays[i].firstRecord; k < end; k++) {
            if (!best || records[k].ticks < best->ticks)
                best = &records[k];
        }
        // A replay without records, or one that only equals the fastest time so far, adds no step.
        if (!best || (any && best->ticks >= fastest))
            continue;
        ProgressionStep step;
        step.replay = i;
        // Points into the pool, so the pool has to outlive the progression and stay unchanged
        // while it is used.
        step.text = &pool.records.texts[best->text];
        step.ticks = best->ticks;
        step.hasGain = any;
        // Widened to 64 bits before subtracting, so that extreme tick values cannot overflow. A
        // fastest time of 9700 beaten by 9580 gives a gain of 120; the first step has no gain and
        // stores 0.
        step.gainTicks = any ? static_cast<int64_t>(fastest) - best->ticks : 0;
        progression.steps.push_back(step);
        fastest = best->ticks;
        any = true;
    }
}

// The counted replays of a track and direction, in date order.
std::vector<uint32_t> BoardReplaysByDate(const HistoryPool& pool, const PooledReplay& key,
                                         const std::vector<uint32_t>& rank, const std::vector<uint32_t>& firstOf)
{
    std::vector<uint32_t> replays;
    auto found = pool.boardReplays.find(BoardKeyNumber(key));
    // A track and direction that no pooled replay has gives an empty list, not an error.
    if (found == pool.boardReplays.end())
        return replays;
    for (uint32_t i : found->second) {
        if (Counted(firstOf, i))
            replays.push_back(i);
    }
    std::sort(replays.begin(), replays.end(), ByDate{&pool, &rank});
    return replays;
}

// The tracks and directions of the counted replays, in the boards' order.
std::vector<PooledReplay> BoardKeysInOrder(const HistoryPool& pool, const std::vector<uint32_t>& firstOf)
{
    std::vector<uint32_t> unknownPlaces = UnknownTrackPlaces(pool.records);
    std::vector<PooledReplay> keys;
    for (const auto& board : pool.boardReplays) {
        // The first counted replay supplies the key, since every replay in the list shares its
        // track and direction. A board whose replays are all uncounted gives no key.
        for (uint32_t i : board.second) {
            if (Counted(firstOf, i)) {
                keys.push_back(pool.records.replays[i]);
                break;
            }
        }
    }
    std::sort(keys.begin(), keys.end(), [&unknownPlaces](const PooledReplay& a, const PooledReplay& b) {
        return BoardPlace(a, unknownPlaces) < BoardPlace(b, unknownPlaces);
    });
    return keys;
}

}  // namespace

uint64_t BoardKeyNumber(const PooledReplay& key)
{
    // Track in the high half, direction in the low: track 3 with direction 1 gives
    // 0x0000000300000001. Both go through uint32_t because the track is negative when the table
    // does not know it, and a sign-extended direction would overwrite the track's bits.
    return (static_cast<uint64_t>(static_cast<uint32_t>(key.track)) << 32) | static_cast<uint32_t>(key.direction);
}

uint32_t PoolHistoryReplay(HistoryPool& pool, const ReplaySummary& summary, int64_t date)
{
    HistoryReplay replay;
    replay.date = date;
    replay.driver = InternText(pool.drivers, pool.driverIndex, summary.driverName);
    replay.car = InternText(pool.cars, pool.carIndex, summary.carName);
    // Must be read before PoolReplay appends this summary's records, as it marks where they begin.
    replay.firstRecord = static_cast<uint32_t>(pool.records.records.size());
    FindBest(summary, replay);
    uint32_t index = PoolReplay(pool.records, summary);
    // pool.replays, pool.records.replays and the setups are parallel, all indexed by the number
    // PoolReplay returns. Adding a replay to pool.records by any other way would put them out of
    // step.
    pool.replays.push_back(replay);
    // The layout is made once, with the first replay, and has to stay fixed afterwards, as every
    // stored setup is read back through it.
    if (pool.setupValues.empty())
        MakeSetupLayout(pool);
    // Setups lie end to end, replay i's at i * setupSize. The address is taken after the resize,
    // which may move the whole array.
    size_t at = pool.setups.size();
    pool.setups.resize(at + pool.setupSize);
    KeepSetup(pool, summary, &pool.setups[at]);
    pool.boardReplays[BoardKeyNumber(pool.records.replays[index])].push_back(index);
    return index;
}

void RestoreHistorySummary(const HistoryPool& pool, uint32_t replay, ReplaySummary& out)
{
    // Clears what the pool does not keep in its setups, the records among them, so that two
    // restored summaries do not differ by leftover bytes. It has to come before everything else
    // here.
    memset(&out, 0, sizeof out);
    out.loaded = true;
    const PooledReplay& key = pool.records.replays[replay];
    out.trackKnown = key.track >= 0;
    // A negative track is one the table does not know; its pooled name then serves as the id too.
    const char* id = key.track >= 0 ? TrackIdAt(key.track) : PooledTrackName(pool.records, key.track);
    CopyText(out.trackId, sizeof out.trackId, id);
    CopyText(out.trackName, sizeof out.trackName, PooledTrackName(pool.records, key.track));
    out.direction = BoardDirectionText(key.direction);
    const HistoryReplay& r = pool.replays[replay];
    CopyText(out.driverName, sizeof out.driverName, pool.drivers[r.driver].c_str());
    CopyText(out.carName, sizeof out.carName, pool.cars[r.car].c_str());
    RestoreSetup(pool, &pool.setups[replay * pool.setupSize], out);
}

std::vector<FieldComparison> HistoryChanges(const HistoryPool& pool, uint32_t before, uint32_t after)
{
    // Restores both summaries for a single comparison. A caller that already holds them can call
    // HistoryChangesOf directly and reuse its vector.
    ReplaySummary a;
    ReplaySummary b;
    RestoreHistorySummary(pool, before, a);
    RestoreHistorySummary(pool, after, b);
    std::vector<FieldComparison> changes;
    HistoryChangesOf(pool, before, a, after, b, changes);
    return changes;
}

// a and b must be the restored summaries of before and after: the quick checks read the pool by
// index, while the comparison itself reads a and b.
void HistoryChangesOf(const HistoryPool& pool, uint32_t before, const ReplaySummary& a, uint32_t after,
                      const ReplaySummary& b, std::vector<FieldComparison>& changes)
{
    changes.clear();
    // Only the rows that can differ are compared: a value the window shows
    // from the row's own stored bytes alone (a number, a text of the file)
    // shows the same when they are the same, and the track and direction
    // are the pool's.
    const PooledReplay& keyA = pool.records.replays[before];
    const PooledReplay& keyB = pool.records.replays[after];
    const unsigned char* x = &pool.setups[before * pool.setupSize];
    const unsigned char* y = &pool.setups[after * pool.setupSize];
    for (const HistorySetupValue& value : pool.changeRows) {
        const FieldRow& row = *value.row;
        // The size check comes first, as a row of size 0 has no bytes of its own in the setup and
        // would otherwise pass as unchanged.
        if (value.size > 0 && ShownFromOwnBytes(row) && SameBytes(x + value.at, y + value.at, value.size))
            continue;
        if (row.show == FieldShow::Text && strcmp(StoredFieldText(a, row), StoredFieldText(b, row)) == 0)
            continue;
        if (row.show == FieldShow::TrackName && keyA.track == keyB.track)
            continue;
        if (row.show == FieldShow::Direction && keyA.direction == keyB.direction)
            continue;
        // Getting past the quick checks does not yet make a change; CompareSummaryField decides,
        // and a field that does not differ is taken off again.
        changes.push_back(CompareSummaryField(a, b, row));
        if (!changes.back().differs)
            changes.pop_back();
    }
}

Timeline TimelineOf(const HistoryPool& pool, uint32_t replay, HistoryWiden widen,
                    const std::vector<uint32_t>& rank, const std::vector<uint32_t>& firstOf)
{
    Timeline timeline;
    // A copy is replaced by the replay that stands for it, as the copy itself is not counted and
    // would be missing from its own timeline. If firstOf names no pooled replay, the given one is
    // kept.
    if (!firstOf.empty() && firstOf[replay] < pool.replays.size())
        replay = firstOf[replay];
    const HistoryReplay& of = pool.replays[replay];
    timeline.key = pool.records.replays[replay];
    timeline.driver = widen.anyDriver ? HistoryAnyText : of.driver;
    timeline.car = widen.anyCar ? HistoryAnyText : of.car;
    std::vector<uint32_t> replays = BoardReplaysByDate(pool, timeline.key, rank, firstOf);
    // Drops the replays of other drivers and cars, except where widen lets any through. remove_if
    // keeps the order of the rest, so they stay sorted by date for FillEntries.
    replays.erase(std::remove_if(replays.begin(), replays.end(),
                                 [&](uint32_t i) {
                                     const HistoryReplay& r = pool.replays[i];
                                     return (!widen.anyDriver && r.driver != of.driver) ||
                                            (!widen.anyCar && r.car != of.car);
                                 }),
                  replays.end());
    FillEntries(pool, replays, timeline);
    return timeline;
}

std::vector<Timeline> AllTimelines(const HistoryPool& pool, const std::vector<uint32_t>& rank,
                                   const std::vector<uint32_t>& firstOf)
{
    // Driver and car numbers follow pooling order, so ranks are worked out once here to sort the
    // timelines by name.
    std::vector<uint32_t> driverRank = ByteRanks(pool.drivers);
    std::vector<uint32_t> carRank = ByteRanks(pool.cars);
    std::vector<Timeline> timelines;
    std::vector<uint32_t> group;
    for (const PooledReplay& key : BoardKeysInOrder(pool, firstOf)) {
        std::vector<uint32_t> replays = BoardReplaysByDate(pool, key, rank, firstOf);
        // By driver and car, the date order kept within each.
        std::stable_sort(replays.begin(), replays.end(), [&](uint32_t a, uint32_t b) {
            // The sort has to be stable: replays of the same driver and car compare equal, and
            // their date order must survive for FillEntries to find the new bests.
            const HistoryReplay& x = pool.replays[a];
            const HistoryReplay& y = pool.replays[b];
            if (x.driver != y.driver)
                return driverRank[x.driver] < driverRank[y.driver];
            return carRank[x.car] < carRank[y.car];
        });
        // The inner loop advances k past one run of equal driver and car, which the sort has made
        // adjacent. Each run holds at least its first replay, so the outer loop always moves on.
        for (size_t k = 0; k < replays.size();) {
            const HistoryReplay& first = pool.replays[replays[k]];
            group.clear();
            for (; k < replays.size() && pool.replays[replays[k]].driver == first.driver &&
                   pool.replays[replays[k]].car == first.car;
                 k++)
                group.push_back(replays[k]);
            timelines.emplace_back();
            Timeline& timeline = timelines.back();
            timeline.key = key;
            timeline.driver = first.driver;
            timeline.car = first.car;
            FillEntries(pool, group, timeline);
        }
    }
    return timelines;
}

Progression ProgressionOf(const HistoryPool& pool, const PooledReplay& key, const std::vector<uint32_t>& rank,
                          const std::vector<uint32_t>& firstOf)
{
    Progression progression;
    progression.key = key;
    std::vector<uint32_t> replays = BoardReplaysByDate(pool, key, rank, firstOf);
    // Counts every counted replay of the board, including those that add no step.
    progression.replays = static_cast<uint32_t>(replays.size());
    FillSteps(pool, replays, progression);
    return progression;
}

std::vector<Progression> AllProgressions(const HistoryPool& pool, const std::vector<uint32_t>& rank,
                                         const std::vector<uint32_t>& firstOf)
{
    std::vector<Progression> progressions;
    // Going through the ordered keys puts the progressions in the boards' order and leaves out
    // boards without a counted replay.
    for (const PooledReplay& key : BoardKeysInOrder(pool, firstOf))
        progressions.push_back(ProgressionOf(pool, key, rank, firstOf));
    return progressions;
}

uint32_t FirstHolder(const HistoryPool& pool, const RecordBoard& board, const BoardEntry& entry,
                     const std::vector<uint32_t>& rank)
{
    ByDate before{&pool, &rank};
    // An entry's holders are a run of holderCount indices in board.holders, and at least one is
    // required, as the first is read unconditionally. The whole run is scanned, so it need not be
    // in date order.
    uint32_t first = board.holders[entry.firstHolder];
    for (uint32_t h = 1; h < entry.holderCount; h++) {
        uint32_t other = board.holders[entry.firstHolder + h];
        if (before(other, first))
            first = other;
    }
    return first;
}
