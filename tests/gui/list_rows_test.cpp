// The list window's rows without a window: what a row holds of a scanned
// file, the columns' orders and the filter's words.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixture_writer.h"
#include "list_rows.h"
#include "list_support.h"
#include "replay_summary.h"
#include "scan_rows.h"
#include "temp_dir.h"

namespace {

ScanRow Scanned(const wchar_t* relative, const char* driver, const char* laps, RowState state = RowState::Replay)
{
    ScanRow row = {};
    row.relative = relative;
    row.path = std::wstring(L"C:\\r\\") + relative;
    row.state = state;
    row.result = {state == RowState::Unreadable ? LoadStatus::CannotRead : LoadStatus::Loaded,
                  state == RowState::Unreadable ? 13 : 0};
    row.modified = 1700000000;
    if (state != RowState::Unreadable) {
        strcpy(row.summary.driverName, driver);
        row.summary.laps = atoi(laps);
        strcpy(row.summary.trackName, "Alps");
        row.summary.records[0].ticks = 100;
    }
    return row;
}

TEST(ListRows, ARowHoldsItsOwnTextsAndAProblemRowOnlyItsName)
{
    ScanRow good = Scanned(L"a.rpl", "Keller", "7");
    ListRow row = MakeListRow(good, 0);
    EXPECT_EQ(std::wstring(RowText(row, FileColumn)), L"a.rpl");
    EXPECT_EQ(std::wstring(RowText(row, DriverColumn)), L"Keller");
    EXPECT_EQ(std::wstring(RowText(row, LapsColumn)), L"7");
    EXPECT_EQ(std::wstring(RowText(row, BestTimeColumn)), L"00:01:56");
    EXPECT_EQ(RowPath(PrefixOfFolder(L"C:\\r"), row), L"C:\\r\\a.rpl");

    EXPECT_STREQ(RowText(row, NoteColumn), L"");

    // The File cell holds the name alone; the Note says why, whole.
    const struct {
        RowState state;
        NotReplayWhy why;
        uint64_t size;
        int error;
        const wchar_t* note;
    } problems[] = {
        {RowState::NotReplay, NotReplayWhy::TooShort, 1204, 0, L"not a replay: too short (1,204 bytes)"},
        {RowState::NotReplay, NotReplayWhy::TooShort, 0, 0, L"not a replay: too short (0 bytes)"},
        {RowState::NotReplay, NotReplayWhy::TooShort, 1, 0, L"not a replay: too short (1 byte)"},
        {RowState::NotReplay, NotReplayWhy::NotTheGames, 4583, 0,
         L"not a replay: neither the game's gear steps nor a known track"},
        {RowState::Unreadable, NotReplayWhy::None, 0, 13, L"cannot be read: permission denied"},
        {RowState::Unreadable, NotReplayWhy::None, 0, 2, L"cannot be read: no such file or directory"},
    };
    for (const auto& p : problems) {
        ScanRow bad = Scanned(L"b.rpl", "Other", "9", p.state);
        bad.why = p.why;
        bad.size = p.size;
        bad.result.error = p.error;
        ListRow problem = MakeListRow(bad, 1);
        EXPECT_STREQ(RowText(problem, FileColumn), L"b.rpl");
        EXPECT_STREQ(RowText(problem, NoteColumn), p.note);
        for (int column = TrackColumn; column < ListColumnCount; column++)
            EXPECT_STREQ(RowText(problem, column), L"") << column;
    }
}

TEST(ListRows, TextsSortNaturallyWithoutRegardToCaseAndStably)
{
    const struct {
        const char* driver;
        const wchar_t* file;
    } table[] = {
        {"race10", L"1"}, {"Race2", L"2"}, {"race2", L"3"}, {"\xC9mile", L"4"}, {"\xE9mile", L"5"}, {"anna", L"6"},
    };
    std::vector<ListRow> rows;
    for (const auto& t : table) {
        ScanRow scanned = Scanned(t.file, t.driver, "1");
        rows.push_back(MakeListRow(scanned, static_cast<uint32_t>(rows.size())));
    }
    std::vector<int> shown;
    ArrangeRows(rows, {}, DriverColumn, true, shown);
    std::vector<int> want = {5, 1, 2, 0, 3, 4};  // anna, Race2, race2, race10, Émile, émile
    EXPECT_EQ(shown, want);
    ArrangeRows(rows, {}, DriverColumn, false, shown);
    want = {3, 4, 0, 1, 2, 5};  // equal rows keep their order either way
    EXPECT_EQ(shown, want);
}

TEST(ListRows, NumbersSortAsNumbersAndTheFilterNeedsEveryWord)
{
    std::vector<ListRow> rows;
    const char* laps[] = {"10", "9", "100"};
    for (const char* l : laps) {
        ScanRow scanned = Scanned(L"x.rpl", "Keller", l);
        rows.push_back(MakeListRow(scanned, static_cast<uint32_t>(rows.size())));
    }
    std::vector<int> shown;
    ArrangeRows(rows, {}, LapsColumn, true, shown);
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 2}));
    ArrangeRows(rows, FilterWords(L"KELLER  10"), -1, true, shown);
    EXPECT_EQ(shown, (std::vector<int>{0, 2}));
    ArrangeRows(rows, FilterWords(L"keller alps 9"), -1, true, shown);
    EXPECT_EQ(shown, (std::vector<int>{1}));
    EXPECT_EQ(FilterWords(L"  A\tb  "), (std::vector<std::wstring>{L"a", L"b"}));
}

// An ASCII text for a failure's message.
std::string Ascii(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Copy's rows go to spreadsheets: the text cells that one would run as a
// formula get a "'" before them, the File cell of a file that is not a
// replay too; laps and times are copied as shown; the row keeps its texts.
TEST(ListRows, CopyGuardsTextCellsThatWouldBeFormulas)
{
    ScanRow formula = Scanned(L"-x.rpl", "=d", "-3");
    strcpy(formula.summary.carName, " @car");
    ScanRow plain = Scanned(L"a-b.rpl", "d=e", "-4");
    strcpy(plain.summary.carName, "'=x");
    ScanRow problem = Scanned(L"+bad.rpl", "", "0", RowState::NotReplay);
    std::vector<ListRow> rows;
    rows.push_back(MakeListRow(formula, 0));
    rows.push_back(MakeListRow(plain, 1));
    rows.push_back(MakeListRow(problem, 2));
    EXPECT_STREQ(RowText(rows[0], DriverColumn), L"=d");  // shown as it is
    std::wstring text = RowsAsText(rows, {0, 1, 2});
    std::vector<std::wstring> lines;
    for (size_t at = 0, end; (end = text.find(L'\n', at)) != std::wstring::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u) << Ascii(text);
    EXPECT_EQ(lines[0], L"File\tNote\tTrack\tDriver\tCar\tDirection\tLaps\tBest time\tModified\tSame as");
    // A replay's Note is empty.
    EXPECT_EQ(lines[1].rfind(L"'-x.rpl\t\tAlps\t'=d\t' @car\t\t-3\t00:01:56\t", 0), 0u) << Ascii(lines[1]);
    EXPECT_EQ(lines[2].rfind(L"a-b.rpl\t\tAlps\td=e\t'=x\t\t-4\t00:01:56\t", 0), 0u) << Ascii(lines[2]);
    EXPECT_EQ(lines[3].rfind(L"'+bad.rpl", 0), 0u) << Ascii(lines[3]);
}

}  // namespace

namespace {

// Same as is the last cell: set, left aside by the filter (it names
// another file), copied as a name a spreadsheet must not run, and emptied
// again, the other cells as they were.
TEST(ListRowsTest, SameAsIsCopiedAsANameAndEmptiedAgainButNotFiltered)
{
    ScanRow scanned = Scanned(L"b.rpl", "Driver", "3");
    ListRow row = MakeListRow(scanned, 0);
    std::wstring before = row.texts;
    SetSameAs(row, L"=Copy.rpl");
    EXPECT_STREQ(RowText(row, SameAsColumn), L"=Copy.rpl");
    EXPECT_STREQ(RowText(row, DriverColumn), L"Driver");
    EXPECT_FALSE(RowMatches(row, FilterWords(L"COPY")));
    EXPECT_TRUE(RowMatches(row, FilterWords(L"DRIVER B.RPL")));
    std::vector<ListRow> rows = {row};
    std::wstring text = RowsAsText(rows, {0});
    EXPECT_NE(text.find(L"\t'=Copy.rpl\n"), std::wstring::npos) << Ascii(text);
    SetSameAs(row, L"");
    EXPECT_EQ(row.texts, before);
}

}  // namespace

namespace {

// Each column's sort (texts by the ranks of their texts, numbers by keys
// taken from the rows) gives the order of CompareRows: rows that are not
// replays first, equal values ("r007", "r7" and "R7" are one in natural
// order) in their order, either way, and over a filtered part of the rows
// as well.
TEST(ListRowsTest, EveryColumnSortsInTheOrderOfCompareRows)
{
    const struct {
        const wchar_t* file;
        const char* driver;
        RowState state;
    } table[] = {
        {L"a", "r7", RowState::Replay},      {L"b", "r007", RowState::Replay}, {L"c", "", RowState::NotReplay},
        {L"d", "R7", RowState::Replay},      {L"e", "anna", RowState::Replay}, {L"f", "r10", RowState::Replay},
        {L"g", "", RowState::Unreadable},    {L"h", "anna", RowState::Replay}, {L"i", "r7", RowState::Replay},
    };
    std::vector<ListRow> rows;
    for (const auto& t : table) {
        ScanRow scanned = Scanned(t.file, t.driver, "1", t.state);
        rows.push_back(MakeListRow(scanned, static_cast<uint32_t>(rows.size())));
    }
    SetSameAs(rows[8], L"a");
    rows[0].laps = 5;
    rows[3].laps = -2;
    rows[5].bestTicks = 7;
    rows[4].modified = 1600000000;
    for (int column = 0; column < ListColumnCount; column++) {
        for (bool ascending : {true, false}) {
            for (const wchar_t* filter : {L"", L"r"}) {
                std::vector<std::wstring> words = FilterWords(filter);
                std::vector<int> want;
                for (int k = 0; k < static_cast<int>(rows.size()); k++)
                    if (RowMatches(rows[k], words))
                        want.push_back(k);
                std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
                    int order = CompareRows(rows[a], rows[b], column);
                    return ascending ? order < 0 : order > 0;
                });
                std::vector<int> shown;
                ArrangeRows(rows, words, column, ascending, shown);
                EXPECT_EQ(shown, want) << "column " << column << (ascending ? " up" : " down") << " filter "
                                       << Ascii(filter);
            }
        }
    }
}

}  // namespace

namespace {

// Writes a replay at path (any length: the \\?\ form), its folders made.
bool WriteReplayAt(const std::wstring& path)
{
    std::wstring whole = L"\\\\?\\" + path;
    for (size_t at = whole.find(L'\\', 7); at != std::wstring::npos; at = whole.find(L'\\', at + 1))
        CreateDirectoryW(whole.substr(0, at).c_str(), nullptr);
    HANDLE file = CreateFileW(whole.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<unsigned char> bytes = BuildReplayBytes(BelievableFixture());
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A row keeps no path: the one made again from the folder and its File
// text is the path the scan opened, in subfolders, beyond MAX_PATH (the
// \\?\ form) and under a folder named with a separator at its end.
TEST(ListRows, ARowsPathIsThePathTheScanOpened)
{
    TempDir dir;
    const std::wstring top = Wide(dir.path());
    std::wstring deep = top;
    std::wstring below;  // deep below top
    for (int k = 0; k < 5; k++)
        below += std::wstring(60, static_cast<wchar_t>(L'a' + k)) + L"\\";
    deep += L"\\" + below.substr(0, below.size() - 1);
    for (const std::wstring& file : {top + L"\\top.rpl", top + L"\\sub\\inner.rpl", deep + L"\\deep.rpl"})
        ASSERT_TRUE(WriteReplayAt(file)) << Ascii(file);
    const struct {
        std::wstring folder;
        bool recursive;
        std::vector<std::wstring> names;
    } cases[] = {
        {top, true, {below + L"deep.rpl", L"sub\\inner.rpl", L"top.rpl"}},
        {top + L"\\", false, {L"top.rpl"}},
        {deep, false, {L"deep.rpl"}},
        {deep + L"\\", false, {L"deep.rpl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Ascii(c.folder));
        std::vector<std::wstring> names;
        ScanOptions options;
        options.recursive = c.recursive;
        PathPrefix prefix = PrefixOfFolder(c.folder);
        options.row = [&](ScanRow& scanned) {
            ListRow row = MakeListRow(scanned, 0);
            EXPECT_EQ(std::wstring(RowName(row)), scanned.relative);
            EXPECT_EQ(RowPath(prefix, row), scanned.path);
            EXPECT_TRUE(row.replay) << Ascii(scanned.path);
            names.push_back(RowName(row));
        };
        ScanReplayFolder(c.folder.c_str(), options);
        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
