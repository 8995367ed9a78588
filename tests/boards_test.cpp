// Best times across replays and copies: the merge of the boards in memory,
// the groups of copies, and tarvik-dump --records and --copies on files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "copy_groups.h"
#include "csv_reader.h"
#include "dump_runner.h"
#include "fixture_writer.h"
#include "records_board.h"
#include "records_format.h"
#include "temp_dir.h"
#include "test_support.h"

namespace {

// A replay of track and direction holding records (name, car, ticks);
// the places it leaves are empty.
struct RecordSpec {
    std::string name;
    std::string car;
    // Signed, because the boards must also order a time below zero: the first test holds one of
    // -20 ticks, which comes before 400.
    int32_t ticks;
};

// Starts from a default fixture and sets just the track, the two direction flags and the records,
// so replays built with the same arguments hold the same data. The flags are plain ints so that a
// test can pass one out of range, such as 7.
ReplayFixture RaceOf(const std::string& track, int mirrored, int backward,
                     const std::vector<RecordSpec>& records)
{
    ReplayFixture f;
    f.trackId = track;
    f.mirrored = mirrored;
    f.backward = backward;
    // A fixture has eight places; a ninth record in the list would be dropped here without notice,
    // so a test that needs more must spread them over several replays, as the one with 320 names
    // does.
    for (size_t k = 0; k < records.size() && k < 8; k++)
        f.records[k] = FixtureRecord{records[k].name, records[k].car, records[k].ticks, records[k].ticks};
    return f;
}

// An entry as the tests compare it: name, car, ticks and its holders.
struct Seen {
    std::string name;
    std::string car;
    int32_t ticks;
    std::vector<uint32_t> holders;
    // Holders are compared as a sequence, not as a set, so every comparison with a wanted list
    // also checks the order in which an entry names its replays.
    bool operator==(const Seen& o) const
    {
        return name == o.name && car == o.car && ticks == o.ticks && holders == o.holders;
    }
};

// Found by GoogleTest through its name and argument type when a comparison fails; without it the
// values would be printed as raw bytes. Holders appear as a count, not as their numbers.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{" << s.name << ", " << s.car << ", " << s.ticks << ", holders " << s.holders.size() << "}";
}

// Flattens a board into values that own their strings, in the board's own order, so that one
// comparison covers order, texts, times and holders.
std::vector<Seen> EntriesOf(const RecordBoard& board)
{
    std::vector<Seen> seen;
    for (const BoardEntry& e : board.entries) {
        // All entries of a board share one holders array; each has its own run in it, holderCount
        // long from firstHolder. An entry with firstHolder 3 and holderCount 2 is held by the
        // replays at holders[3] and holders[4].
        std::vector<uint32_t> holders(board.holders.begin() + e.firstHolder,
                                      board.holders.begin() + e.firstHolder + e.holderCount);
        seen.push_back(Seen{e.text->name, e.text->car, e.ticks, holders});
    }
    return seen;
}

// The boards of replays; their entries point into the tests' one pool,
// made afresh by each merge.
RecordPool Pool;

// Pools the replays in the order given, so a replay's index in the list is the number that
// holders, rank and firstOf use. With rank left empty, holders come in index order; with firstOf
// left empty, no replay counts as a copy. The boards returned stay usable until the next call,
// which replaces the pool that their texts live in.
std::vector<RecordBoard> Merge(const std::vector<ReplayFixture>& replays,
                               const std::vector<uint32_t>& rank = {},
                               const std::vector<uint32_t>& firstOf = {})
{
    RecordPool& pool = Pool;
    // Without a fresh pool, replays of an earlier call would take part in this merge, and the
    // count of Pool.texts in the test of many names would include their texts.
    pool = RecordPool();
    for (const ReplayFixture& f : replays)
        PoolReplay(pool, SummaryOfFixture(f));
    return MergeRecordBoards(pool, rank, firstOf);
}

TEST(RecordsBoard, EntriesByTimeThenNameThenCarAsBytes)
{
    // Ties on time go by name, then by car, each as bytes: capitals before
    // small letters, a byte above 0x7F after both.
    std::vector<ReplayFixture> replays = {
        RaceOf("Forest", 0, 0, {{"b", "Car", 500}, {"a", "Zeta", 500}, {"a", "Alfa", 500}}),
        RaceOf("Forest", 0, 0, {{"\xE9mile", "Car", 400}, {"Zoe", "Car", 400}, {"zoe", "Car", 400},
                                {"a", "car", 500}, {"c", "Car", -20}, {"late", "Car", 900}}),
    };
    std::vector<RecordBoard> boards = Merge(replays);
    ASSERT_EQ(boards.size(), 1u);
    // Compared as signed chars, 0xE9 would be negative and put the third name at 400 before "Zoe";
    // as bytes it is 233, after "zoe". In the same way "car" (0x63) follows "Zeta" (0x5A) among
    // the cars of "a" at 500.
    std::vector<Seen> want = {
        {"c", "Car", -20, {1}},       {"Zoe", "Car", 400, {1}},  {"zoe", "Car", 400, {1}},
        {"\xE9mile", "Car", 400, {1}}, {"a", "Alfa", 500, {0}}, {"a", "Zeta", 500, {0}},
        {"a", "car", 500, {1}},       {"b", "Car", 500, {0}},    {"late", "Car", 900, {1}},
    };
    EXPECT_EQ(EntriesOf(boards[0]), want);
    EXPECT_EQ(boards[0].replays, 2u);
}

TEST(RecordsBoard, AnEntryOnceWithEveryReplayHoldingItInNaturalOrder)
{
    std::vector<ReplayFixture> replays = {
        RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}, {"Bo", "Ford", 6100}}),
        RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}, {"Anna", "Audi", 6000}}),  // twice in one
        RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}, {"Anna", "Fiat", 6000}, {"Bo", "Ford", 6101}}),
    };
    // The files' natural order: replay 2 first, then 0, then 1.
    std::vector<RecordBoard> boards = Merge(replays, {1, 2, 0});
    ASSERT_EQ(boards.size(), 1u);
    // rank gives each replay's place, indexed by replay: {1, 2, 0} puts replay 0 second, replay 1
    // third and replay 2 first, hence holders {2, 0, 1}. Read the other way, as a list of replays
    // in order, it would give {1, 2, 0}. Replay 1 holds Anna's entry in two places but is named
    // once.
    std::vector<Seen> want = {
        {"Anna", "Audi", 6000, {2, 0, 1}},
        {"Anna", "Fiat", 6000, {2}},
        {"Bo", "Ford", 6100, {0}},
        {"Bo", "Ford", 6101, {2}},
    };
    EXPECT_EQ(EntriesOf(boards[0]), want);
}

// More records than one run of the merge's sorting out by board holds:
// boards whose records come from every run, entries held by replays far
// apart, the files' natural order the reverse of the pool's, and copies
// left out; merged on this thread and with the runs and boards taken in
// reverse order. Each board is its records grouped by time, name and car,
// their holders in natural order.
TEST(RecordsBoard, RecordsOfManyRunsOnEveryBoard)
{
    const uint32_t count = 9000;
    const char* const tracks[] = {"Forest", "alps", "castle"};
    std::vector<ReplayFixture> replays;
    std::vector<uint32_t> rank(count);
    std::vector<uint32_t> firstOf(count);
    for (uint32_t k = 0; k < count; k++) {
        std::vector<RecordSpec> records;
        for (uint32_t r = 0; r < 8; r++)
            records.push_back({"D" + std::to_string((k * 5 + r) % 40), "C" + std::to_string(r % 3),
                               static_cast<int32_t>(5000 + (k * 7 + r * 13) % 500)});
        replays.push_back(RaceOf(tracks[k % 3], 0, 0, records));
        rank[k] = count - 1 - k;
        firstOf[k] = k % 1000 == 7 ? k - 3 : k;  // a copy of a replay of the same track, before it
    }
    // What each board must hold: by track name, its entries in order.
    std::map<std::string, std::map<std::tuple<int32_t, std::string, std::string>, std::vector<uint32_t>>> want;
    std::map<std::string, uint32_t> counted;
    for (uint32_t k = 0; k < count; k++) {
        if (firstOf[k] != k)
            continue;
        ReplaySummary summary = SummaryOfFixture(replays[k]);
        counted[summary.trackName]++;
        for (const RecordEntry& e : summary.records) {
            std::vector<uint32_t>& holders = want[summary.trackName][{e.ticks, e.name, e.car}];
            if (holders.empty() || holders.back() != k)
                holders.push_back(k);
        }
    }
    RecordPool& pool = Pool;
    pool = RecordPool();
    for (const ReplayFixture& f : replays)
        PoolReplay(pool, SummaryOfFixture(f));
    ASSERT_GT(pool.records.size(), size_t{1} << 16);
    EachOnThreads reversed = [](size_t n, const std::function<void(size_t)>& work) {
        for (size_t k = n; k-- > 0;)
            work(k);
    };
    for (bool inReverse : {false, true}) {
        SCOPED_TRACE(inReverse ? "in reverse" : "in order");
        std::vector<RecordBoard> boards =
            inReverse ? MergeRecordBoards(pool, rank, firstOf, reversed) : MergeRecordBoards(pool, rank, firstOf);
        ASSERT_EQ(boards.size(), want.size());
        for (const RecordBoard& board : boards) {
            SCOPED_TRACE(board.track);
            ASSERT_EQ(want.count(board.track), 1u);
            std::vector<Seen> expected;
            for (const auto& entry : want[board.track]) {
                std::vector<uint32_t> holders(entry.second.rbegin(), entry.second.rend());  // natural order
                expected.push_back(Seen{std::get<1>(entry.first), std::get<2>(entry.first), std::get<0>(entry.first),
                                        holders});
            }
            EXPECT_EQ(board.replays, counted[board.track]);
            EXPECT_TRUE(EntriesOf(board) == expected);
        }
    }
}

TEST(RecordsBoard, ManyNamesAndCarsEachOnce)
{
    // 320 names and cars, twice each: the pool's table of texts grows
    // several times and still finds every one again.
    std::vector<ReplayFixture> replays;
    // The second pass builds the same 40 replays again as numbers 40 to 79, so each text is looked
    // up once more after the table has grown to its full size.
    for (int pass = 0; pass < 2; pass++) {
        for (int r = 0; r < 40; r++) {
            std::vector<RecordSpec> records;
            for (int k = 0; k < 8; k++) {
                int n = 8 * r + k;
                // Names repeat every 97 (n = 0, 97, 194 and 291 are all "Driver 0") while cars do
                // not, so a table that matched on the name alone would end with 97 texts, not 320.
                // The ticks rise with n, which makes an entry's place on the board equal to its n.
                records.push_back({"Driver " + std::to_string(n % 97), "Car " + std::to_string(n), 1000 + n});
            }
            replays.push_back(RaceOf("Forest", 0, 0, records));
        }
    }
    std::vector<RecordBoard> boards = Merge(replays);
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(boards[0].entries.size(), 320u);
    // One text per pair of name and car: the second pass must find the 320 that are there and add
    // none.
    EXPECT_EQ(Pool.texts.size(), 320u);
    for (size_t k = 0; k < 320; k++) {
        const BoardEntry& e = boards[0].entries[k];
        EXPECT_EQ(e.ticks, static_cast<int32_t>(1000 + k));
        EXPECT_EQ(std::string(e.text->car), "Car " + std::to_string(k));
        // Stops the test here on a wrong count, since the next line reads two holders from the
        // entry's run.
        ASSERT_EQ(e.holderCount, 2u);
        // The same record sits in replay r of the first pass and r + 40 of the second. Entry 100,
        // for example, is r = 12, k = 4, so its holders are 12 and 52.
        EXPECT_EQ(boards[0].holders[e.firstHolder + 1], boards[0].holders[e.firstHolder] + 40);
    }
}

// The name alone decides whether a place is empty: a car and a time of 10 ticks without a name are
// left out, though they would lead the board, while a name without a car stays.
TEST(RecordsBoard, EmptyNamesAreEmptyPlaces)
{
    std::vector<ReplayFixture> replays = {
        RaceOf("Forest", 0, 0, {{"", "Audi", 10}, {"Anna", "", 6000}, {"", "", 0}}),
    };
    std::vector<RecordBoard> boards = Merge(replays);
    ASSERT_EQ(boards.size(), 1u);
    // The five places the fixture leaves are empty too.
    std::vector<Seen> want = {{"Anna", "", 6000, {0}}};
    EXPECT_EQ(EntriesOf(boards[0]), want);
}

TEST(RecordsBoard, ACopyCountsOnceUnderItsFirstFile)
{
    // All three replays hold the same record, so the merge can tell the copy from the other replay
    // just by firstOf: {0, 0, 2} sends replay 1 to replay 0 and leaves 0 and 2 as their own
    // firsts. The copy then adds neither to the replay count nor to the holders.
    ReplayFixture race = RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}});
    std::vector<ReplayFixture> replays = {race, race, RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}})};
    // Replay 1 is a copy of replay 0; replay 2 only holds the same entry.
    std::vector<RecordBoard> boards = Merge(replays, {}, {0, 0, 2});
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].replays, 2u);
    std::vector<Seen> want = {{"Anna", "Audi", 6000, {0, 2}}};
    EXPECT_EQ(EntriesOf(boards[0]), want);
}

TEST(RecordsBoard, TracksInTableOrderThenUnknownThenDirectionsThenNone)
{
    // The same record goes into nearly every replay, so the boards differ by track and direction
    // alone. The replays are listed out of order on purpose: the wanted order cannot come from the
    // input.
    std::vector<RecordSpec> one = {{"Anna", "Audi", 6000}};
    std::vector<ReplayFixture> replays = {
        RaceOf("zz-proto", 0, 0, one),
        RaceOf("Forest", 7, 0, one),  // a flag out of range: no direction
        RaceOf("Forest", 1, 1, one),
        RaceOf("Forest", 0, 1, one),
        RaceOf("alps", 1, 0, {}),     // no record: the board still counts it
        RaceOf("Forest", 1, 0, one),
        RaceOf("Forest", 0, 0, one),
        RaceOf("Alps", 0, 0, one),    // not the table's "alps": unknown
        RaceOf("monaco5", 0, 0, one),
        RaceOf("zz-proto", 0, 0, one),
    };
    std::vector<RecordBoard> boards = Merge(replays);
    struct Want {
        const char* track;
        bool known;
        const char* direction;
        uint32_t replays;
        size_t entries;
    };
    // Ten replays make nine boards, as the two of "zz-proto" share one. A known track goes by its
    // display name and an unknown one by its id, so "Alps" appears twice and just the known flag
    // tells the two apart.
    const Want want[] = {
        {"Alps", true, "Forward/Mirrored", 1, 0},
        {"Schwarzwald", true, "Forward", 1, 1},
        {"Schwarzwald", true, "Backward", 1, 1},
        {"Schwarzwald", true, "Forward/Mirrored", 1, 1},
        {"Schwarzwald", true, "Backward/Mirrored", 1, 1},
        {"Schwarzwald", true, nullptr, 1, 1},
        {"Monte Carlo Circuit 5", true, "Forward", 1, 1},
        {"Alps", false, "Forward", 1, 1},
        {"zz-proto", false, "Forward", 2, 1},
    };
    // Must stop on a mismatch, because the loop below indexes want by the boards' count.
    ASSERT_EQ(boards.size(), sizeof want / sizeof want[0]);
    for (size_t k = 0; k < boards.size(); k++) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(boards[k].track, want[k].track);
        EXPECT_EQ(boards[k].trackKnown, want[k].known);
        // A board without a direction has a null pointer here; both sides are turned into the same
        // word so that null matches null and differs from any named direction.
        EXPECT_STREQ(boards[k].direction ? boards[k].direction : "(none)",
                     want[k].direction ? want[k].direction : "(none)");
        EXPECT_EQ(boards[k].replays, want[k].replays);
        EXPECT_EQ(boards[k].entries.size(), want[k].entries);
    }
    // The last board is "zz-proto", whose single entry is held by both the first and the last
    // replay of the list.
    EXPECT_EQ(boards.back().entries[0].holderCount, 2u);
}

TEST(RecordsBoard, EachDriversBestIsOneRowPerName)
{
    std::vector<ReplayFixture> replays = {
        RaceOf("Forest", 0, 0, {{"Bo", "Ford", 6100}, {"Anna", "Zeta", 6000}, {"Anna", "Audi", 5900}}),
        RaceOf("Forest", 0, 0, {{"Anna", "Alfa", 5900}, {"Cy", "Fiat", 7000}, {"Bo", "Audi", 6500}}),
    };
    std::vector<RecordBoard> boards = Merge(replays);
    ASSERT_EQ(boards.size(), 1u);
    // The result is indexes into the board's entries, not entries. The board runs Alfa 5900, Audi
    // 5900, Zeta 6000 (all Anna), Ford 6100, Audi 6500 (both Bo), Fiat 7000, so the first row of
    // each name is 0, 3 and 5.
    std::vector<uint32_t> best = EachDriversBest(boards[0]);
    std::vector<std::pair<std::string, std::string>> got;
    for (uint32_t k : best)
        got.emplace_back(boards[0].entries[k].text->name, boards[0].entries[k].text->car);
    // Anna's two 5900s: the car first by bytes.
    std::vector<std::pair<std::string, std::string>> want = {{"Anna", "Alfa"}, {"Bo", "Ford"}, {"Cy", "Fiat"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(boards[0].entries[best[1]].ticks, 6100);
}

// The forms written in parts, as the dump writes them on several threads:
// the start, SplitBoards' parts and the end joined are the whole form,
// however small the parts (a seam in the middle of a board's entries, of
// an entry's many holders, at a board of no entries, at the last board).
TEST(RecordsFormat, PartsJoinedAreTheWholeForm)
{
    std::vector<ReplayFixture> replays;
    for (int k = 0; k < 30; k++) {
        std::vector<RecordSpec> records;
        for (int r = 0; r < 8; r++)
            records.push_back({"Driver " + std::to_string((k * 3 + r) % 17), r % 2 ? "Audi" : "Lancia \"S\"",
                               5000 + 7 * ((k * 5 + r) % 23)});
        replays.push_back(RaceOf(k % 4 ? "Forest" : "alps", 0, k % 5 == 0, records));
    }
    replays.push_back(RaceOf("castle", 0, 0, {}));  // a board of no entries
    replays.push_back(RaceOf("proto", 1, 1, {{"Cy", "Fiat", 7000}}));
    std::vector<RecordBoard> boards = Merge(replays);
    ASSERT_GE(boards.size(), 4u);
    std::vector<std::string> names;
    for (size_t k = 0; k < replays.size(); k++)
        names.push_back("r" + std::to_string(k) + ".rpl");

    struct FormCase {
        const char* what;
        BoardsForm form;
        void (*whole)(std::string&, const std::vector<RecordBoard>&, const std::vector<std::string>&,
                      const BoardsSpill&, const CodePage&, const Aliases*);
    };
    const FormCase forms[] = {
        {"text", BoardsForm::Text, AppendBoardsText},
        {"JSON", BoardsForm::Json, AppendBoardsJson},
        {"CSV", BoardsForm::Csv, AppendBoardsCsv},
    };
    const size_t partSizes[] = {0, 1, 2, 7, 64, 100000};
    for (const FormCase& c : forms) {
        std::string whole;
        c.whole(whole, boards, names, nullptr, ProgramCodePage(), nullptr);
        for (size_t partSize : partSizes) {
            SCOPED_TRACE(std::string(c.what) + ", parts of " + std::to_string(partSize));
            std::vector<BoardsPart> parts = SplitBoards(boards, partSize);
            EXPECT_GT(parts.size(), partSize <= 2 ? 4 * boards.size() : boards.size() - 1);
            std::string joined;
            AppendBoardsStart(joined, c.form);
            for (const BoardsPart& part : parts) {
                std::string piece;
                AppendBoardsPart(piece, c.form, boards, part, names);
                joined += piece;
            }
            AppendBoardsEnd(joined, c.form, !boards.empty());
            EXPECT_EQ(joined, whole);
        }
        std::string none;
        c.whole(none, {}, names, nullptr, ProgramCodePage(), nullptr);
        std::string noParts;
        AppendBoardsStart(noParts, c.form);
        AppendBoardsEnd(noParts, c.form, false);
        EXPECT_EQ(noParts, none) << c.what;
    }
}

TEST(CopyGroups, OnlyTheSameSizeAndHashAreComparedAndTheFirstNamesTheGroup)
{
    // Files 0, 2, 4 and 5 are the same bytes; 1 the same size and hash with
    // other bytes (its tail); 3 another size.
    std::vector<CopyCandidate> files = {{100, 7}, {100, 7}, {100, 7}, {200, 7}, {100, 7}, {100, 7}, {100, 8}};
    std::set<uint32_t> same = {0, 2, 4, 5};
    std::vector<std::pair<uint32_t, uint32_t>> compared;
    // The callback stands in for the comparison of two whole files. It records each pair asked
    // about and expects the lower index first, so that the earlier file is the one a group is
    // named by.
    std::vector<uint32_t> firstOf = FindCopies(files, [&](uint32_t a, uint32_t b) {
        compared.emplace_back(a, b);
        EXPECT_LT(a, b);
        return same.count(a) && same.count(b);
    });
    // Each file maps to the first file with its bytes, and to itself when there is none before it.
    // File 1 is in the same size and hash class as file 0 but fails the comparison; file 6 differs
    // by its hash of 8.
    std::vector<uint32_t> want = {0, 1, 0, 3, 0, 0, 6};
    EXPECT_EQ(firstOf, want);
    // Size and hash must already agree before a pair is compared, since with real files each
    // comparison means reading both.
    for (const std::pair<uint32_t, uint32_t>& c : compared) {
        EXPECT_EQ(files[c.first].size, files[c.second].size);
        EXPECT_EQ(files[c.first].headHash, files[c.second].headHash);
    }
    // Files that are their own first with no others behind them (1, 3 and 6) form no group.
    std::vector<std::vector<uint32_t>> groups = CopyGroups(firstOf);
    std::vector<std::vector<uint32_t>> wantGroups = {{0, 2, 4, 5}};
    EXPECT_EQ(groups, wantGroups);
}

// Many files, most alone in their size and hash, some in runs of one size
// and hash far apart in the list, with hashes that differ only in high or
// low bits: each file's first is the first file before it of the same
// size, hash and bytes, and only such files are compared.
TEST(CopyGroups, RunsFarApartAmongManyFiles)
{
    struct File {
        CopyCandidate key;
        int bytes;  // files of one key and one value of bytes are the same
    };
    std::vector<File> list;
    for (uint32_t k = 0; k < 5000; k++) {
        uint64_t hash = k % 3 == 0 ? (uint64_t(k) << 40) : k % 3 == 1 ? k : (uint64_t(k % 7) << 60) | k;
        list.push_back(File{{4583 + (k % 5 == 0 ? 1u : 0u), hash}, static_cast<int>(k)});
    }
    const uint32_t runsAt[] = {3, 1200, 2500, 4999};
    for (uint32_t at : runsAt) {
        for (uint32_t k = at; k < list.size(); k += 997)
            list[k] = File{{9000, 0xABCDull << 32}, static_cast<int>(k % 2)};
        list[at] = File{{9000, 0xABCDull << 32}, 1};
    }
    std::vector<CopyCandidate> files;
    for (const File& f : list)
        files.push_back(f.key);
    std::vector<uint32_t> firstOf = FindCopies(files, [&](uint32_t a, uint32_t b) {
        EXPECT_LT(a, b);
        EXPECT_EQ(files[a].size, files[b].size);
        EXPECT_EQ(files[a].headHash, files[b].headHash);
        return list[a].bytes == list[b].bytes;
    });
    ASSERT_EQ(firstOf.size(), list.size());
    for (uint32_t i = 0; i < list.size(); i++) {
        uint32_t want = i;
        for (uint32_t j = 0; j < i; j++) {
            if (files[j].size == files[i].size && files[j].headHash == files[i].headHash &&
                list[j].bytes == list[i].bytes) {
                want = j;
                break;
            }
        }
        EXPECT_EQ(firstOf[i], want) << i;
    }
}

// A folder of replays for the dump: names as the dump prints them.
class BoardsDump : public ::testing::Test {
protected:
    // Returns the full path, which is how the dump names the file, so tests can put the result
    // straight into the output they expect.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    std::string Write(const std::string& name, const ReplayFixture& f)
    {
        return Write(name, BuildReplayBytes(f));
    }
    TempDir dir;
};

TEST_F(BoardsDump, CopiesAreTheSameWholeFile)
{
    std::vector<unsigned char> race = BuildReplayBytes(RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}}));
    // Two long files with equal size and equal beginning but different ends: a match on size and
    // the first bytes would wrongly join long-c.rpl to long-a.rpl and long-b.rpl.
    std::vector<unsigned char> longer = race;
    longer.insert(longer.end(), 3000, 'x');
    std::vector<unsigned char> otherTail = race;
    otherTail.insert(otherTail.end(), 3000, 'y');
    std::vector<unsigned char> cut(race.begin(), race.begin() + 100);
    std::string a = Write("a.rpl", race);
    std::string b10 = Write("b10.rpl", race);
    std::string b9 = Write("b9.rpl", race);
    std::string longA = Write("long-a.rpl", longer);
    std::string longB = Write("long-b.rpl", longer);
    Write("long-c.rpl", otherTail);  // the same first bytes and size, another tail
    std::string cutA = Write("cut-a.rpl", cut);  // not a replay: copies all the same
    std::string cutB = Write("cut-b.rpl", cut);
    Write("other.rpl", RaceOf("Forest", 0, 0, {{"Bo", "Audi", 6000}}));

    DumpResult r = RunDumpInProcess({"--copies", "--json", dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    // Groups follow the natural order of their first file's name, not size: 4,583, then 100, then
    // 7,583 bytes. The same order puts b9 before b10 inside a group.
    nlohmann::json want = nlohmann::json::array({
        {{"size", race.size()}, {"files", {a, b9, b10}}},
        {{"size", cut.size()}, {"files", {cutA, cutB}}},
        {{"size", longer.size()}, {"files", {longA, longB}}},
    });
    EXPECT_EQ(doc, want) << doc.dump(2);

    // Named twice is one file, not a copy of itself.
    DumpResult twice = RunDumpInProcess({"--copies", "--json", a, a, dir.File("other.rpl")});
    EXPECT_EQ(twice.status, 0);
    EXPECT_EQ(twice.out, "[]\n");
    DumpResult text = RunDumpInProcess({"--copies", longB, dir.File("long-c.rpl"), longA, longB});
    EXPECT_EQ(text.status, 0);
    // The 7,583 is the replay's 4,583 bytes plus the 3,000 added. Files come out in name order
    // though longB was given first, and its second mention does not make the count 3.
    EXPECT_EQ(text.out, "2 copies, 7,583 bytes each:\n" + longA + "\n" + longB + "\n");
    DumpResult none = RunDumpInProcess({"--copies", "--json", a, dir.File("other.rpl")});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "[]\n");
}

// The folder of the --records tests: copies, a file that is not a replay,
// an unknown track and a replay without a direction.
class RecordsDump : public BoardsDump {
protected:
    void SetUp() override
    {
        // The comma and the quotes in the second name force the CSV output to quote and double
        // them, which the strict reader then has to undo.
        ReplayFixture fast = RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}, {"Bo, \"jr\"", "Ford", 6100}});
        r2 = Write("r2.rpl", fast);
        r10 = Write("r10.rpl", fast);  // a copy of r2
        // The name is a single byte 0xF6 in the file and is expected as the UTF-8 pair C3 B6 in
        // the output; its car is empty, which must not drop the record.
        r3 = Write("r3.rpl", RaceOf("Forest", 0, 0, {{"Anna", "Audi", 6000}, {"J\xF6rg", "", 5000}}));
        proto = Write("proto.rpl", RaceOf("proto", 0, 1, {{"Cy", "Fiat", 7000}}));
        // A mirrored flag of 2 is out of range, so the replay gets a board with no direction.
        sideways = Write("sideways.rpl", RaceOf("alps", 2, 0, {{"Di", "Lada", 8000}}));
        // Ed's time of 1 tick would lead an Alps board if the cut file were read as a replay, so
        // its absence from the expected output shows that the file was left out.
        std::vector<unsigned char> cut = BuildReplayBytes(RaceOf("alps", 0, 0, {{"Ed", "Opel", 1}}));
        cut.resize(2000);
        Write("cut.rpl", cut);
    }
    std::string r2, r10, r3, proto, sideways;
};

TEST_F(RecordsDump, JsonIsTheBoardsInOrder)
{
    DumpResult r = RunDumpInProcess({"--records", "--json", dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    auto entry = [](int place, const char* name, const char* car, const char* time, int ticks,
                    std::vector<std::string> files) {
        return nlohmann::json{{"place", place}, {"name", name}, {"car", car},  {"time", time},
                              {"ticks", ticks}, {"replays", files}};
    };
    // The times follow from 64 ticks to the second, with hundredths cut off, not rounded: 5000 /
    // 64 = 78.125 s gives 01:18:12, and 7000 / 64 = 109.375 s gives 01:49:37. The Forward board
    // counts 2 replays, as r10 is a copy of r2.
    nlohmann::json want = nlohmann::json::array({
        {{"track", "Alps"}, {"direction", nullptr}, {"replays", 1},
         {"records", {entry(1, "Di", "Lada", "02:05:00", 8000, {sideways})}}},
        {{"track", "Schwarzwald"}, {"direction", "Forward"}, {"replays", 2},
         {"records",
          {entry(1, "J\xC3\xB6rg", "", "01:18:12", 5000, {r3}),
           entry(2, "Anna", "Audi", "01:33:75", 6000, {r2, r3}),
           entry(3, "Bo, \"jr\"", "Ford", "01:35:31", 6100, {r2})}}},
        {{"track", "proto"}, {"direction", "Backward"}, {"replays", 1},
         {"records", {entry(1, "Cy", "Fiat", "01:49:37", 7000, {proto})}}},
    });
    EXPECT_EQ(doc, want) << doc.dump(2);
}

TEST_F(RecordsDump, CsvReadsBackAsTheJson)
{
    // r10 is named first and again through the folder, so this also checks that neither the order
    // of the arguments nor the double mention changes which file stands for the copies.
    DumpResult csv = RunDumpInProcess({"--records", "--csv", r10, dir.path()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<CsvRecord> rows;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(csv.out, rows, &why)) << why;
    DumpResult json = RunDumpInProcess({"--records", "--json", r10, dir.path()});
    nlohmann::json doc = nlohmann::json::parse(json.out);
    // Two counts with like names: "Track Replays" is the board's number of replays, repeated on
    // each of its rows, and "Replays" is how many of them hold that entry.
    CsvRecord header = {"Track", "Direction", "Track Replays", "Place", "Name",
                        "Car",   "Time",      "Ticks",         "Replays", "Files"};
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], header);
    // Row 0 is the header. The count runs on across boards, since the CSV is one flat table while
    // the JSON nests records in boards.
    size_t row = 1;
    for (const nlohmann::json& board : doc) {
        for (const nlohmann::json& e : board["records"]) {
            ASSERT_LT(row, rows.size());
            std::string files;
            // Several holders share one field, parted by line breaks, so the field has to be
            // quoted and the reader must not take each line for a record.
            for (const nlohmann::json& f : e["replays"])
                files += (files.empty() ? "" : "\n") + f.get<std::string>();
            CsvRecord want = {board["track"],
                              board["direction"].is_null() ? "" : board["direction"].get<std::string>(),
                              std::to_string(board["replays"].get<int>()),
                              std::to_string(e["place"].get<int>()),
                              e["name"],
                              e["car"],
                              e["time"],
                              std::to_string(e["ticks"].get<int>()),
                              std::to_string(e["replays"].size()),
                              files};
            EXPECT_EQ(rows[row], want);
            row++;
        }
    }
    // Catches rows beyond those of the JSON, which the loop would not see.
    EXPECT_EQ(row, rows.size());
    // r10 named on its own and again through the folder: one file, and the
    // copy of r2 is named by r2.
    EXPECT_EQ(doc[1]["replays"], 2);
}

TEST_F(RecordsDump, TextIsABlockPerBoard)
{
    DumpResult r = RunDumpInProcess({"--records", r3, r2, proto});
    ASSERT_EQ(r.status, 0) << r.err;
    // The text form names a lone holder by its path and several by their count and paths, in name
    // order though r3 was given before r2. The empty car leaves its comma and spacing in place,
    // and the blank line stands between boards, not after the last.
    std::string want =
        "Schwarzwald, Forward: 2 replays\n"
        "  1. 01:18:12  J\xC3\xB6rg,   (" + r3 + ")\n"
        "  2. 01:33:75  Anna, Audi  (2 replays: " + r2 + ", " + r3 + ")\n"
        "  3. 01:35:31  Bo, \"jr\", Ford  (" + r2 + ")\n"
        "\n"
        "proto (unknown track), Backward: 1 replay\n"
        "  1. 01:49:37  Cy, Fiat  (" + proto + ")\n";
    EXPECT_EQ(r.out, want);
}

TEST_F(RecordsDump, UsageAndUnreadableFiles)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 is a command line that is refused: modes that exclude each other, a format the mode
    // lacks, or no files named. Status 1 is a valid command with a file that could not be opened.
    // Words with @ stand for paths known only once the folder exists.
    const Case cases[] = {
        {{"--records", "--copies", "x.rpl"}, 2},
        {{"--records", "--diff", "x.rpl", "y.rpl"}, 2},
        {{"--copies", "--csv", "x.rpl"}, 2},
        {{"--records"}, 2},
        {{"--records", "--json", "@missing", "@r2"}, 1},
        {{"--copies", "@missing"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "@missing" ? dir.File("missing.rpl") : a == "@r2" ? r2 : a);
        DumpResult r = RunDumpInProcess(args);
        EXPECT_EQ(r.status, c.status) << args[0] << " " << args[1] << "\n" << r.err;
        if (c.status == 1) {
            EXPECT_NE(r.err.find("cannot open '" + dir.File("missing.rpl") + "'"), std::string::npos)
                << r.err;
        }
    }
    // A file that cannot be opened does not stop the rest: both records of r2 still come out, as
    // valid JSON, beside the error.
    DumpResult r = RunDumpInProcess({"--records", "--json", dir.File("missing.rpl"), r2});
    EXPECT_EQ(nlohmann::json::parse(r.out)[0]["records"].size(), 2u);
}

}  // namespace
