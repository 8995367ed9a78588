// The majority of a field's values (FieldMajority) on a table of rows, and
// against a plain count of every value on large rows; CompareManySummaries
// on fixtures that differ in a field or two.
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "compare.h"
#include "compare_many.h"
#include "fixture_writer.h"
#include "replay_summary.h"
#include "test_support.h"

namespace {

// A value as the window shows it; "@" before a text marks the file's text.
FieldValue ValueOf(const char* shown)
{
    FieldValue v = {};
    v.fileText = shown[0] == '@';
    snprintf(v.text, sizeof v.text, "%s", shown + (v.fileText ? 1 : 0));
    return v;
}

struct MajorityCase {
    const char* what;
    std::vector<const char*> values;
    size_t majority;
    std::vector<size_t> odd;
};

const MajorityCase MajorityTable[] = {
    {"all the same", {"25", "25", "25", "25"}, 0, {}},
    {"one value alone", {"7"}, 0, {}},
    {"one odd in the middle", {"25", "34", "25"}, 0, {1}},
    {"the first is the odd one", {"34", "25", "25"}, 1, {0}},
    {"the last is the odd one", {"25", "25", "25", "-0.10"}, 0, {3}},
    {"two of each: the first column's value", {"a", "b", "b", "a"}, 0, {1, 2}},
    {"a tie after a lone value: the earlier of the tied", {"c", "b", "a", "a", "b"}, 1, {0, 2, 3}},
    {"two files that differ", {"Forward", "Backward"}, 0, {1}},
    {"all different: the first", {"1", "2", "3", "4"}, 0, {1, 2, 3}},
    {"a larger group after a tie", {"x", "y", "y", "x", "y"}, 1, {0, 3}},
    {"empty values count as one value", {"", "0.10", "", ""}, 0, {1}},
    {"the file's text is not the program's", {"@Schwarzwald", "Schwarzwald", "@Schwarzwald"}, 0, {1}},
    {"the program's text against two of the file's", {"Schwarzwald", "@Schwarzwald", "@Schwarzwald"}, 1,
     {0}},
    {"empty file text against empty program text", {"", "@", "@", ""}, 0, {1, 2}},
    {"texts that share a start", {"Anna", "Anna L", "Ann", "Anna L"}, 1, {0, 2}},
};

TEST(FieldMajority, TableOfRows)
{
    for (const MajorityCase& c : MajorityTable) {
        std::vector<FieldValue> values;
        for (const char* v : c.values)
            values.push_back(ValueOf(v));
        std::vector<size_t> odd = {99};  // replaced, not added to
        EXPECT_EQ(FieldMajority(values.data(), values.size(), odd), c.majority) << c.what;
        EXPECT_EQ(odd, c.odd) << c.what;
    }
}

// Rows of hundreds of values drawn from a few texts (many of each, so
// that the hash's slots collide and are probed), against a count of each
// value by comparing it with every other; the last rounds at the counts
// where the hash takes over from the comparisons, where its table moves
// from the stack to the heap, and where it grows.
TEST(FieldMajority, AgreesWithACountOfEveryValue)
{
    std::mt19937 random(22);
    const char* const texts[] = {"", "0", "1", "10", "01", "-0.10", "Lancia", "Lancia 037"};
    const size_t edgeCounts[] = {8, 9, 16, 17, 32, 33};
    for (int round = 0; round < 36; round++) {
        size_t count = round < 30 ? 1 + random() % 600 : edgeCounts[round - 30];
        int kinds = 1 + static_cast<int>(random() % 16);  // texts and file-text flags used
        std::vector<FieldValue> values(count);
        for (FieldValue& v : values) {
            int k = static_cast<int>(random() % static_cast<unsigned>(kinds));
            v = ValueOf(texts[k % 8]);
            v.fileText = k >= 8;
        }
        size_t want = 0;
        size_t best = 0;
        for (size_t i = 0; i < count; i++) {
            size_t n = 0;
            for (size_t j = 0; j < count; j++)
                n += SameFieldValue(values[i], values[j]);
            if (n > best) {
                best = n;
                want = i;
            }
        }
        std::vector<size_t> wantOdd;
        for (size_t i = 0; i < count; i++) {
            if (!SameFieldValue(values[i], values[want]))
                wantOdd.push_back(i);
        }
        std::vector<size_t> odd;
        EXPECT_EQ(FieldMajority(values.data(), count, odd), want) << "round " << round;
        EXPECT_EQ(odd, wantOdd) << "round " << round;
    }
}

const ManyFieldComparison* FieldNamed(const std::vector<ManyFieldComparison>& fields, const char* name)
{
    for (const ManyFieldComparison& f : fields) {
        if (strcmp(f.name, name) == 0)
            return &f;
    }
    return nullptr;
}

// Four replays: the second's brake balance and the fourth's car apart,
// the third's track stored as the name the first's is shown by (the
// file's text, not the program's). The fields come as CompareSummaries
// names them; only those three have odd values.
TEST(CompareManySummaries, MarksTheOddValuesOfEachField)
{
    ReplayFixture brake = BelievableFixture();
    brake.brakeBalance = 64;
    ReplayFixture named = BelievableFixture();
    named.trackId = "Schwarzwald";
    ReplayFixture car = BelievableFixture();
    car.car = "Audi";
    std::vector<ReplaySummary> summaries = {SummaryOfFixture(BelievableFixture()), SummaryOfFixture(brake),
                                            SummaryOfFixture(named), SummaryOfFixture(car)};
    std::vector<ManyFieldComparison> fields = CompareManySummaries(summaries);
    std::vector<FieldComparison> pair = CompareSummaries(summaries[0], summaries[1]);
    ASSERT_EQ(fields.size(), pair.size());
    for (size_t i = 0; i < fields.size(); i++) {
        const ManyFieldComparison& f = fields[i];
        EXPECT_EQ(f.name, pair[i].name);
        ASSERT_EQ(f.values.size(), 4u);
        EXPECT_EQ(f.values[0].text, pair[i].a) << f.name;
        EXPECT_EQ(f.values[1].text, pair[i].b) << f.name;
        EXPECT_EQ(f.kind == FieldKind::Text, pair[i].text) << f.name;
        std::string name = f.name;
        std::vector<size_t> want;
        if (name == "Brake Balance")
            want = {1};
        else if (name == "Track")
            want = {2};
        else if (name == "Car")
            want = {3};
        EXPECT_EQ(f.odd, want) << name;
        EXPECT_EQ(f.majority, 0u) << name;
    }
    const ManyFieldComparison* track = FieldNamed(fields, "Track");
    ASSERT_NE(track, nullptr);
    EXPECT_STREQ(track->values[2].text, track->values[0].text);
    EXPECT_TRUE(track->values[2].fileText);
    EXPECT_FALSE(track->values[0].fileText);
    EXPECT_STREQ(FieldNamed(fields, "Car")->values[3].text, "Audi");
}

}  // namespace
