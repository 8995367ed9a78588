// The merge: every record with a name keyed by its board, time, name, car
// and its replay's place in natural order, sorted once; equal keys next to
// one another are one entry, and their replays are its holders in order.
#include "records_board.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "aliases.h"
#include "byte_hash.h"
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
    // A folder's replays come track after track: the last one first.
    if (!pool.replays.empty()) {
        int32_t last = pool.replays.back().track;
        const char* id = last >= 0 ? TrackIdAt(last) : pool.unknownTracks[static_cast<size_t>(-1 - last)].c_str();
        if ((last >= 0) == summary.trackKnown && strcmp(id, summary.trackId) == 0)
            return last;
    }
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

// A name and car's hash: the pool's texts are zero past their ends, so
// the whole of both is hashed eight bytes at a time.
uint32_t HashText(const RecordText& text)
{
    return static_cast<uint32_t>(HashByteRun(&text, sizeof text));
}

bool SameText(const RecordText& a, const RecordText& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// A text as the pool keeps it: zero past its end (the summary's texts end
// at their NUL, what follows it is not theirs).
void CopyRecordText(char* out, size_t size, const char* text)
{
    memset(out, 0, size);
    memcpy(out, text, strnlen(text, size - 1));
}

// The slot of text (of hash hash) in pool.textSlots: the one that holds
// it, or the empty one where it goes.
size_t SlotOf(const RecordPool& pool, const RecordText& text, uint32_t hash)
{
    size_t mask = pool.textSlots.size() - 1;
    size_t slot = hash & mask;
    while (pool.textSlots[slot] != 0 && !SameText(pool.texts[pool.textSlots[slot] - 1], text))
        slot = (slot + 1) & mask;
    return slot;
}

// The index of text in pool.texts, added when new. The table of slots
// stays at most half full.
uint32_t TextIndex(RecordPool& pool, const RecordText& text, uint32_t hash)
{
    if (2 * (pool.texts.size() + 1) > pool.textSlots.size()) {
        std::vector<uint32_t> slots(pool.textSlots.empty() ? 64 : 2 * pool.textSlots.size(), 0);
        pool.textSlots.swap(slots);
        for (uint32_t k = 0; k < pool.texts.size(); k++)
            pool.textSlots[SlotOf(pool, pool.texts[k], HashText(pool.texts[k]))] = k + 1;
    }
    size_t slot = SlotOf(pool, text, hash);
    if (pool.textSlots[slot] == 0) {
        pool.texts.push_back(text);
        pool.textSlots[slot] = static_cast<uint32_t>(pool.texts.size());
    }
    return pool.textSlots[slot] - 1;
}

// One record in a board's sort: its time and its text's place in byte
// order (high), its replay's rank in natural order and its pool index
// (low), packed so that the sort compares two numbers; 16 bytes, so that
// the keys of every record take little room to fill and to move. The text
// is found again from its place (the pool's texts in byte order).
struct MergeKey {
    uint64_t high;  // the time biased to sort as unsigned, then the text's place
    uint64_t low;   // the replay's rank, then its pool index
};

MergeKey MakeMergeKey(int32_t ticks, uint32_t textRank, uint32_t rank, uint32_t replay)
{
    MergeKey key;
    key.high = (static_cast<uint64_t>(static_cast<uint32_t>(ticks) ^ 0x80000000u) << 32) | textRank;
    key.low = (static_cast<uint64_t>(rank) << 32) | replay;
    return key;
}

int32_t TicksOf(const MergeKey& key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(key.high >> 32) ^ 0x80000000u);
}

uint32_t TextRankOf(const MergeKey& key)
{
    return static_cast<uint32_t>(key.high);
}

uint32_t ReplayOf(const MergeKey& key)
{
    return static_cast<uint32_t>(key.low);
}

// Texts compared as bytes: strcmp compares them as unsigned char.
bool TextBefore(const RecordText& a, const RecordText& b)
{
    int order = strcmp(a.name, b.name);
    return (order != 0 ? order : strcmp(a.car, b.car)) < 0;
}

}  // namespace

const char* BoardDirectionText(int direction)
{
    return direction >= 0 && direction < BoardDirectionCount ? BoardDirectionTable[direction] : nullptr;
}

std::vector<uint32_t> UnknownTrackPlaces(const RecordPool& pool)
{
    const size_t unknown = pool.unknownTracks.size();
    std::vector<uint32_t> order(unknown);
    for (uint32_t k = 0; k < unknown; k++)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&pool](uint32_t a, uint32_t b) {
        return strcmp(pool.unknownTracks[a].c_str(), pool.unknownTracks[b].c_str()) < 0;
    });
    std::vector<uint32_t> places(unknown);
    for (uint32_t k = 0; k < unknown; k++)
        places[order[k]] = static_cast<uint32_t>(TrackCount()) + k;
    return places;
}

uint32_t BoardPlace(const PooledReplay& key, const std::vector<uint32_t>& unknownPlaces)
{
    uint32_t track = key.track >= 0 ? static_cast<uint32_t>(key.track)
                                    : unknownPlaces[static_cast<size_t>(-1 - key.track)];
    return track * (BoardDirectionCount + 1) + static_cast<uint32_t>(key.direction);
}

const char* PooledTrackName(const RecordPool& pool, int32_t track)
{
    return track >= 0 ? FindTrackName(TrackIdAt(track)) : pool.unknownTracks[static_cast<size_t>(-1 - track)].c_str();
}

void PrepareRecords(const ReplaySummary& summary, PreparedRecords& prepared)
{
    prepared.count = 0;
    for (const RecordEntry& entry : summary.records) {
        if (!entry.name[0])
            continue;
        RecordText& text = prepared.texts[prepared.count];
        CopyRecordText(text.name, sizeof text.name, entry.name);
        CopyRecordText(text.car, sizeof text.car, entry.car);
        prepared.hashes[prepared.count] = HashText(text);
        prepared.ticks[prepared.count] = entry.ticks;
        prepared.count++;
    }
}

uint32_t PoolPreparedReplay(RecordPool& pool, const ReplaySummary& summary, const PreparedRecords& prepared)
{
    uint32_t index = static_cast<uint32_t>(pool.replays.size());
    pool.replays.push_back(PooledReplay{TrackIndex(pool, summary), DirectionIndex(summary.direction)});
    for (uint32_t k = 0; k < prepared.count; k++) {
        uint32_t text = TextIndex(pool, prepared.texts[k], prepared.hashes[k]);
        pool.records.push_back(PooledRecord{text, prepared.ticks[k], index});
    }
    return index;
}

uint32_t PoolReplay(RecordPool& pool, const ReplaySummary& summary)
{
    PreparedRecords prepared;
    PrepareRecords(summary, prepared);
    return PoolPreparedReplay(pool, summary, prepared);
}

namespace {

// The pool's records are sorted out by board in runs of about this many.
constexpr size_t MergeRunSize = 1 << 16;

// One board's entries from its records' keys (first .. end - 1, sorted
// here).
// byText: the pool's texts in byte order.
void MergeBoard(const RecordPool& pool, const std::vector<uint32_t>& byText, MergeKey* first, MergeKey* end,
                RecordBoard& board)
{
    std::sort(first, end, [](const MergeKey& x, const MergeKey& y) {
        return x.high != y.high ? x.high < y.high : x.low < y.low;
    });
    // Equal times and texts next to one another are one entry: no more
    // entries than records. Made in vectors of this call's own and then
    // moved onto the board (the boards lie side by side, and other threads
    // may be making theirs).
    std::vector<BoardEntry> entries;
    std::vector<uint32_t> holders;
    entries.reserve(static_cast<size_t>(end - first));
    holders.reserve(static_cast<size_t>(end - first));
    const MergeKey* last = nullptr;
    for (const MergeKey* k = first; k != end; k++) {
        bool same = last && last->high == k->high;
        if (!same) {
            BoardEntry entry;
            entry.text = &pool.texts[byText[TextRankOf(*k)]];
            entry.ticks = TicksOf(*k);
            entry.firstHolder = static_cast<uint32_t>(holders.size());
            entry.holderCount = 0;
            entries.push_back(entry);
        } else if (ReplayOf(*k) == ReplayOf(*last)) {
            continue;  // the same entry twice in one replay
        }
        holders.push_back(ReplayOf(*k));
        entries.back().holderCount++;
        last = k;
    }
    board.entries = std::move(entries);
    board.holders = std::move(holders);
}

void EachOnThisThread(size_t count, const std::function<void(size_t index)>& work)
{
    for (size_t k = 0; k < count; k++)
        work(k);
}

}  // namespace

std::vector<RecordBoard> MergeRecordBoards(const RecordPool& pool, const std::vector<uint32_t>& rank,
                                           const std::vector<uint32_t>& firstOf)
{
    return MergeRecordBoards(pool, rank, firstOf, EachOnThisThread);
}

std::vector<RecordBoard> MergeRecordBoards(const RecordPool& pool, const std::vector<uint32_t>& rank,
                                           const std::vector<uint32_t>& firstOf, const EachOnThreads& each)
{
    std::vector<uint32_t> unknownPlace = UnknownTrackPlaces(pool);
    const size_t unknown = unknownPlace.size();
    const uint32_t perTrack = BoardDirectionCount + 1;
    const size_t placeCount = (static_cast<size_t>(TrackCount()) + unknown) * perTrack;
    // The unknown tracks in board order: their pool keys.
    std::vector<int32_t> unknownAt(unknown);
    for (size_t k = 0; k < unknown; k++)
        unknownAt[unknownPlace[k] - static_cast<uint32_t>(TrackCount())] = -1 - static_cast<int32_t>(k);
    auto counted = [&firstOf](uint32_t replay) {
        return firstOf.empty() || firstOf[replay] == replay;
    };
    auto rankOf = [&rank](uint32_t replay) { return rank.empty() ? replay : rank[replay]; };

    // Each replay's place in board order, and each place's replays.
    std::vector<uint32_t> placeOf(pool.replays.size());
    std::vector<uint32_t> replaysOf(placeCount, 0);
    for (uint32_t i = 0; i < pool.replays.size(); i++) {
        placeOf[i] = BoardPlace(pool.replays[i], unknownPlace);
        if (counted(i))
            replaysOf[placeOf[i]]++;
    }

    // The boards: the places that have replays, in board order.
    std::vector<uint32_t> boardAt(placeCount, 0);
    std::vector<RecordBoard> boards;
    for (uint32_t b = 0; b < placeCount; b++) {
        if (replaysOf[b] == 0)
            continue;
        boardAt[b] = static_cast<uint32_t>(boards.size());
        boards.emplace_back();
        RecordBoard& board = boards.back();
        uint32_t track = b / perTrack;
        board.trackKnown = track < static_cast<uint32_t>(TrackCount());
        board.key.track = board.trackKnown ? static_cast<int32_t>(track) : unknownAt[track - TrackCount()];
        board.key.direction = static_cast<int32_t>(b % perTrack);
        CopyText(board.track, TrackNameSize, PooledTrackName(pool, board.key.track));
        board.direction = BoardDirectionText(board.key.direction);
        board.replays = replaysOf[b];
    }
    // Each replay's board; BoardLeftOut for one not counted.
    std::vector<uint32_t> boardOf(pool.replays.size());
    for (uint32_t i = 0; i < pool.replays.size(); i++)
        boardOf[i] = counted(i) ? boardAt[placeOf[i]] : BoardLeftOut;

    // Each text's place in byte order: the sort compares numbers only.
    std::vector<uint32_t> byText(pool.texts.size());
    for (uint32_t k = 0; k < byText.size(); k++)
        byText[k] = k;
    std::sort(byText.begin(), byText.end(), [&pool](uint32_t a, uint32_t b) {
        return TextBefore(pool.texts[a], pool.texts[b]);
    });
    std::vector<uint32_t> textRank(pool.texts.size());
    for (uint32_t k = 0; k < byText.size(); k++)
        textRank[byText[k]] = k;

    // The records counted, board after board: each run of the pool's
    // records counted by board, the runs' places within each board laid
    // out in turn, and each run's keys put in their places.
    const size_t boardCount = boards.size();
    const size_t records = pool.records.size();
    const size_t runs = (records + MergeRunSize - 1) / MergeRunSize;
    std::vector<size_t> next(runs * boardCount, 0);  // run r's next key of board b: [r * boardCount + b]
    each(runs, [&](size_t r) {
        size_t* counts = next.data() + r * boardCount;
        const size_t end = std::min(records, (r + 1) * MergeRunSize);
        for (size_t k = r * MergeRunSize; k < end; k++) {
            uint32_t b = boardOf[pool.records[k].replay];
            if (b != BoardLeftOut)
                counts[b]++;
        }
    });
    std::vector<size_t> boardStart(boardCount + 1, 0);
    size_t total = 0;
    for (size_t b = 0; b < boardCount; b++) {
        boardStart[b] = total;
        for (size_t r = 0; r < runs; r++) {
            size_t count = next[r * boardCount + b];
            next[r * boardCount + b] = total;
            total += count;
        }
    }
    boardStart[boardCount] = total;
    std::unique_ptr<MergeKey[]> keys(new MergeKey[total]);
    each(runs, [&](size_t r) {
        size_t* at = next.data() + r * boardCount;
        const size_t end = std::min(records, (r + 1) * MergeRunSize);
        for (size_t k = r * MergeRunSize; k < end; k++) {
            const PooledRecord& record = pool.records[k];
            uint32_t b = boardOf[record.replay];
            if (b != BoardLeftOut)
                keys[at[b]++] = MakeMergeKey(record.ticks, textRank[record.text], rankOf(record.replay),
                                             record.replay);
        }
    });
    each(boardCount, [&](size_t b) {
        MergeBoard(pool, byText, keys.get() + boardStart[b], keys.get() + boardStart[b + 1], boards[b]);
    });
    return boards;
}

std::vector<uint32_t> EachDriversBest(const RecordBoard& board)
{
    std::vector<uint32_t> best;
    std::unordered_set<std::string> seen;
    for (uint32_t k = 0; k < board.entries.size(); k++) {
        if (seen.insert(board.entries[k].text->name).second)
            best.push_back(k);
    }
    return best;
}

std::vector<uint32_t> EachDriversBest(const RecordBoard& board, const Aliases* aliases, const CodePage& page)
{
    if (!aliases || aliases->stored.empty())
        return EachDriversBest(board);
    // Names compared as shown, in UTF-8: a stored name decoded, or its alias.
    std::vector<uint32_t> best;
    std::unordered_set<std::string> seen;
    std::string shown;
    for (uint32_t k = 0; k < board.entries.size(); k++) {
        const char* name = board.entries[k].text->name;
        shown.clear();
        if (const std::string* alias = AliasOf(*aliases, name))
            shown = *alias;
        else
            AppendDecodedUtf8(shown, name, page);
        if (seen.insert(shown).second)
            best.push_back(k);
    }
    return best;
}

RecordBoard BoardOfEntries(const RecordBoard& board, const std::vector<uint32_t>& entries)
{
    RecordBoard part;
    memcpy(part.track, board.track, sizeof part.track);
    part.trackKnown = board.trackKnown;
    part.direction = board.direction;
    part.replays = board.replays;
    part.entries.reserve(entries.size());
    for (uint32_t k : entries) {
        BoardEntry entry = board.entries[k];
        entry.firstHolder = static_cast<uint32_t>(part.holders.size());
        part.holders.insert(part.holders.end(), board.holders.begin() + board.entries[k].firstHolder,
                            board.holders.begin() + board.entries[k].firstHolder + entry.holderCount);
        part.entries.push_back(entry);
    }
    return part;
}
