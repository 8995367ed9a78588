// The rows of a list that follows its folder, without a window: after any
// run of rows put in, read again, renamed and taken out, the rows are in
// natural order with their arrival their index, and shown is exactly what
// ArrangeRows makes of them, for every column, both ways, with and without
// a filter.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "list_live.h"
#include "list_rows.h"
#include "replay_scan.h"
#include "replay_summary.h"

namespace {

ListRow Row(const wchar_t* relative, const char* driver, int laps)
{
    ScanRow row = {};
    row.relative = relative;
    row.path = std::wstring(L"C:\\r\\") + relative;
    row.state = RowState::Replay;
    row.result = {LoadStatus::Loaded, 0};
    row.modified = 1700000000 + laps;
    strcpy(row.summary.driverName, driver);
    row.summary.laps = laps;
    strcpy(row.summary.trackName, "Alps");
    row.summary.records[0].ticks = 100 + laps % 3;
    return MakeListRow(row, 0);
}

struct Step {
    bool remove;
    const wchar_t* relative;
    const char* driver;
    int laps;
    const wchar_t* oldRelative;  // a rename: the name before
};

// New rows among the others, ties of every column, a rewrite that moves a
// row in each sort, renames forward and back, and removals at both ends.
const Step StepTable[] = {
    {false, L"r5.rpl", "Keller", 3, L""},
    {false, L"r1.rpl", "anna", 10, L""},
    {false, L"r10.rpl", "Keller", 3, L""},
    {false, L"r2.rpl", "Bert", 7, L""},
    {false, L"r7.rpl", "keller", 10, L""},
    {false, L"r1.rpl", "Zoe", 1, L""},
    {false, L"r30.rpl", "Bert", 7, L"r2.rpl"},
    {false, L"a.rpl", "Carl", 3, L""},
    {true, L"r10.rpl", nullptr, 0, nullptr},
    {false, L"r3.rpl", "anna", 3, L"r30.rpl"},
    {true, L"a.rpl", nullptr, 0, nullptr},
    {true, L"nothing.rpl", nullptr, 0, nullptr},
    {false, L"r9.rpl", "Keller", 10, L""},
    {true, L"r9.rpl", nullptr, 0, nullptr},
};

TEST(ListLive, RowsPutAndTakenOutStayInNaturalOrderAndShownAsArranged)
{
    const std::vector<std::wstring> filters[] = {{}, {L"keller"}, {L"r"}, {L"3"}};
    for (const std::vector<std::wstring>& words : filters) {
        for (int column = -1; column < ListColumnCount; column++) {
            for (bool ascending : {true, false}) {
                SCOPED_TRACE(testing::Message() << "column " << column << (ascending ? " up" : " down")
                                                << " filter " << (words.empty() ? 0 : words[0].size()));
                std::vector<ListRow> rows;
                std::vector<int> shown;
                LiveRows live = {&rows, &shown, &words, column, ascending};
                int step = 0;
                for (const Step& s : StepTable) {
                    SCOPED_TRACE(testing::Message() << "step " << step++);
                    if (s.remove)
                        RemoveLiveRow(live, s.relative);
                    else
                        PutLiveRow(live, Row(s.relative, s.driver, s.laps), s.oldRelative);
                    for (size_t k = 0; k < rows.size(); k++) {
                        EXPECT_EQ(rows[k].arrival, k);
                        if (k > 0) {
                            EXPECT_LT(NaturalCompare(RowName(rows[k - 1]), RowName(rows[k])), 0);
                        }
                    }
                    std::vector<int> arranged;
                    ArrangeRows(rows, words, column, ascending, arranged);
                    EXPECT_EQ(shown, arranged);
                }
                std::vector<std::wstring> names;
                for (const ListRow& row : rows)
                    names.push_back(RowName(row));
                EXPECT_EQ(names, (std::vector<std::wstring>{L"r1.rpl", L"r3.rpl", L"r5.rpl", L"r7.rpl"}));
                EXPECT_EQ(std::wstring(RowText(rows[0], DriverColumn)), L"Zoe");
                EXPECT_EQ(std::wstring(RowText(rows[1], DriverColumn)), L"anna");
                EXPECT_EQ(std::wstring(RowText(rows[1], FileColumn)), L"r3.rpl");
            }
        }
    }
}

TEST(ListLive, ARowIsFoundByItsNameAndByTheHashOfIt)
{
    std::vector<ListRow> rows;
    std::vector<int> shown;
    std::vector<std::wstring> words;
    LiveRows live = {&rows, &shown, &words, -1, true};
    for (const wchar_t* name : {L"b.rpl", L"a.rpl", L"sub\\c.rpl", L"A.rpl"})
        PutLiveRow(live, Row(name, "x", 1), L"");
    ASSERT_EQ(rows.size(), 4u);
    for (size_t k = 0; k < rows.size(); k++)
        EXPECT_EQ(FindRowNamed(rows, RowName(rows[k])), static_cast<int>(k));
    EXPECT_EQ(FindRowNamed(rows, L"c.rpl"), -1);
    EXPECT_NE(NameHash(L"a.rpl"), NameHash(L"A.rpl"));
    EXPECT_NE(NameHash(L"ab"), NameHash(L"ba"));
    EXPECT_EQ(NameHash(L"sub\\c.rpl"), NameHash(std::wstring(L"sub\\c.rpl")));
}

}  // namespace
