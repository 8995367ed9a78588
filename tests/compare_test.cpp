// CompareSummaries on pairs of fixtures that differ in one field each: the
// field's name, both values as shown and the change, the other fields
// equal; and the same pairs the other way round.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "compare.h"
#include "fixture_writer.h"
#include "test_support.h"
#include "replay_summary.h"

namespace {

// The fields in the order the dump prints them (a copy of their names kept
// here on purpose).
const char* const FieldNameTable[] = {
    "Track", "Driver", "Car", "Direction", "Laps",
    "Gear 1", "Gear 2", "Gear 3", "Gear 4", "Gear 5", "Gear 6", "Gear Reverse", "Gear Final",
    "Downforce Left", "Downforce Right", "Tire Pressure Left", "Tire Pressure Right",
    "Shocks - Ride Height", "Shocks - Stiffness", "Shocks - Travel", "Steering - Toe In",
    "Brake Balance", "Transmission/autom.", "Damage",
    "Record 1 Name", "Record 1 Car", "Record 1 Time", "Record 2 Name", "Record 2 Car",
    "Record 2 Time", "Record 3 Name", "Record 3 Car", "Record 3 Time", "Record 4 Name",
    "Record 4 Car", "Record 4 Time", "Record 5 Name", "Record 5 Car", "Record 5 Time",
    "Record 6 Name", "Record 6 Car", "Record 6 Time", "Record 7 Name", "Record 7 Car",
    "Record 7 Time", "Record 8 Name", "Record 8 Car", "Record 8 Time",
};

struct PairCase {
    const char* what;
    std::function<void(ReplayFixture&)> change;  // applied to B
    const char* field;                           // the one that differs
    const char* a;
    const char* b;
    bool numeric;
    const char* change_;  // B - A
};

void AddTicks(ReplayFixture& f, int k, int32_t ticks)
{
    f.records[k].firstTicks += ticks;
    f.records[k].secondTicks += ticks;
}

const PairCase PairTable[] = {
    {"track", [](ReplayFixture& f) { f.trackId = "coastal"; }, "Track", "Schwarzwald",
     "C\xF4te d'Azur", false, ""},
    {"driver", [](ReplayFixture& f) { f.driver = "J\xF6rg"; }, "Driver", "M.Keller", "J\xF6rg", false, ""},
    {"car", [](ReplayFixture& f) { f.car = "Audi"; }, "Car", "Lancia Stratos", "Audi", false, ""},
    {"direction", [](ReplayFixture& f) { f.mirrored = 1; }, "Direction", "Forward", "Forward/Mirrored",
     false, ""},
    {"laps", [](ReplayFixture& f) { f.laps = 5; }, "Laps", "3", "5", true, "+2"},
    {"laps far apart", [](ReplayFixture& f) { f.laps = -2147483647 - 1; }, "Laps", "3", "-2147483648",
     true, "-2147483651"},
    {"a gear up three steps", [](ReplayFixture& f) { f.gears[1] = 3276; }, "Gear 2", "-0.10", "0.05",
     true, "+0.15"},
    {"a gear down", [](ReplayFixture& f) { f.gears[5] = -32768; }, "Gear 6", "0.30", "-0.50", true,
     "-0.80"},
    {"the final gear unknown", [](ReplayFixture& f) { f.gears[7] = 12345; }, "Gear Final", "0.10", "",
     false, ""},
    {"downforce", [](ReplayFixture& f) { f.downforceLeft = 7; }, "Downforce Left", "12", "7", true, "-5"},
    {"tire pressure", [](ReplayFixture& f) { f.tirePressureRight = 40; }, "Tire Pressure Right", "29",
     "40", true, "+11"},
    {"ride height", [](ReplayFixture& f) { f.rideHeight = 0; }, "Shocks - Ride Height", "16", "20", true,
     "+4"},
    {"stiffness", [](ReplayFixture& f) { f.stiffness = 98304; }, "Shocks - Stiffness", "19", "40", true,
     "+21"},
    {"travel past the end", [](ReplayFixture& f) { f.travel = 31000; }, "Shocks - Travel", "24", "40",
     true, "+16"},
    {"toe-in", [](ReplayFixture& f) { f.toeIn = -5; }, "Steering - Toe In", "28", "0", true, "-28"},
    {"brake balance", [](ReplayFixture& f) { f.brakeBalance = 38; }, "Brake Balance", "25", "8", true,
     "-17"},
    {"automatic", [](ReplayFixture& f) { f.automatic = 1; }, "Transmission/autom.", "0", "1", true, "+1"},
    {"damage", [](ReplayFixture& f) { f.damage = 0; }, "Damage", "1", "0", true, "-1"},
    {"record name", [](ReplayFixture& f) { f.records[2].name = "X, \"Y\""; }, "Record 3 Name",
     "J. Dupont", "X, \"Y\"", false, ""},
    {"record car", [](ReplayFixture& f) { f.records[7].car = ""; }, "Record 8 Car", "Mitsubishi Lancer",
     "", false, ""},
    {"record time a second and a quarter later", [](ReplayFixture& f) { AddTicks(f, 0, 80); },
     "Record 1 Time", "01:35:62", "01:36:87", true, "+00:01:25"},
    {"record time a minute and more earlier", [](ReplayFixture& f) { AddTicks(f, 4, -4000); },
     "Record 5 Time", "01:39:96", "00:37:46", true, "-01:02:50"},
    {"record time below zero", [](ReplayFixture& f) { f.records[6].secondTicks = -64; },
     "Record 7 Time", "01:42:07", "-00:01:00", true, "-01:43:07"},
};

// B - A read as A - B: the sign turned.
std::string Negated(const std::string& change)
{
    if (change.empty())
        return change;
    return (change[0] == '-' ? "+" : "-") + change.substr(1);
}

TEST(CompareSummaries, FieldsInTheDumpsOrder)
{
    ReplaySummary s = SummaryOfFixture(BelievableFixture());
    std::vector<FieldComparison> fields = CompareSummaries(s, s);
    ASSERT_EQ(fields.size(), sizeof FieldNameTable / sizeof FieldNameTable[0]);
    for (size_t i = 0; i < fields.size(); i++) {
        EXPECT_EQ(fields[i].name, FieldNameTable[i]);
        EXPECT_FALSE(fields[i].differs) << fields[i].name;
        EXPECT_EQ(fields[i].a, fields[i].b);
        EXPECT_EQ(fields[i].change, "");
    }
}

TEST(CompareSummaries, OneFieldDiffers)
{
    ReplaySummary a = SummaryOfFixture(BelievableFixture());
    for (const PairCase& c : PairTable) {
        ReplayFixture fb = BelievableFixture();
        c.change(fb);
        ReplaySummary b = SummaryOfFixture(fb);
        std::vector<FieldComparison> ab = CompareSummaries(a, b);
        std::vector<FieldComparison> ba = CompareSummaries(b, a);
        ASSERT_EQ(ab.size(), ba.size());
        int differing = 0;
        for (size_t i = 0; i < ab.size(); i++) {
            const FieldComparison& f = ab[i];
            const FieldComparison& g = ba[i];
            EXPECT_EQ(f.name, g.name);
            EXPECT_EQ(f.a, g.b) << c.what << ": " << f.name;
            EXPECT_EQ(f.b, g.a) << c.what << ": " << f.name;
            EXPECT_EQ(f.differs, g.differs) << c.what << ": " << f.name;
            EXPECT_EQ(f.numeric, g.numeric) << c.what << ": " << f.name;
            EXPECT_EQ(g.change, Negated(f.change)) << c.what << ": " << f.name;
            if (!f.differs) {
                EXPECT_EQ(f.a, f.b) << c.what << ": " << f.name;
                EXPECT_EQ(f.change, "") << c.what << ": " << f.name;
                continue;
            }
            differing++;
            EXPECT_EQ(f.name, c.field) << c.what;
            EXPECT_EQ(f.a, c.a) << c.what;
            EXPECT_EQ(f.b, c.b) << c.what;
            EXPECT_EQ(f.numeric, c.numeric) << c.what;
            EXPECT_EQ(f.change, c.change_) << c.what;
        }
        EXPECT_EQ(differing, 1) << c.what;
    }
}

// Pairs whose stored values differ but show the same: nothing differs.
TEST(CompareSummaries, SameAsShownIsTheSame)
{
    struct Case {
        const char* what;
        std::function<void(ReplayFixture&)> a;
        std::function<void(ReplayFixture&)> b;
    };
    const Case cases[] = {
        {"the same file", [](ReplayFixture&) {}, [](ReplayFixture&) {}},
        {"stiffness within one slider step", [](ReplayFixture&) {},
         [](ReplayFixture& f) { f.stiffness = 71500; }},
        {"brake balance past either end of the slider",
         [](ReplayFixture& f) { f.brakeBalance = 80; }, [](ReplayFixture& f) { f.brakeBalance = 32000; }},
        {"times in the table the selector does not pick", [](ReplayFixture&) {},
         [](ReplayFixture& f) { f.records[0].firstTicks = 1; }},
        {"text bytes after the end of a name", [](ReplayFixture& f) { f.driver = std::string("Al\0xx", 5); },
         [](ReplayFixture& f) { f.driver = std::string("Al\0yy", 5); }},
    };
    for (const Case& c : cases) {
        ReplayFixture fa = BelievableFixture();
        ReplayFixture fb = BelievableFixture();
        c.a(fa);
        c.b(fb);
        for (const FieldComparison& f : CompareSummaries(SummaryOfFixture(fa), SummaryOfFixture(fb)))
            EXPECT_FALSE(f.differs) << c.what << ": " << f.name << " " << f.a << " / " << f.b;
    }
}

TEST(CompareSummaries, UnknownGearsHaveNoChange)
{
    ReplayFixture fa = BelievableFixture();
    fa.gears[3] = 1;  // not a step: this gear and the later ones are unknown
    ReplayFixture fb = BelievableFixture();
    fb.gears[3] = 1;
    fb.gears[0] = 0;
    std::vector<FieldComparison> fields = CompareSummaries(SummaryOfFixture(fa), SummaryOfFixture(fb));
    EXPECT_TRUE(fields[5].differs);
    EXPECT_EQ(fields[5].change, "-0.05");
    for (int k = 8; k < 13; k++) {
        EXPECT_EQ(fields[k].a, "") << fields[k].name;
        EXPECT_FALSE(fields[k].differs) << fields[k].name;
        EXPECT_FALSE(fields[k].numeric) << fields[k].name;
    }
}

// The texts, which the compare window's Copy guards for spreadsheets: the
// track, driver, car, direction and the records' names and cars; never a
// number, a gear (known or not) or a time.
TEST(CompareSummaries, TextFieldsAreMarked)
{
    ReplayFixture fb = BelievableFixture();
    fb.gears[3] = 1;  // Gear 4 on unknown: no number either side
    std::vector<FieldComparison> fields =
        CompareSummaries(SummaryOfFixture(BelievableFixture()), SummaryOfFixture(fb));
    ASSERT_EQ(fields.size(), sizeof FieldNameTable / sizeof FieldNameTable[0]);
    for (const FieldComparison& f : fields) {
        const std::string& n = f.name;
        bool text = n == "Track" || n == "Driver" || n == "Car" || n == "Direction" ||
                    (n.rfind("Record ", 0) == 0 && n.find(" Time") == std::string::npos);
        EXPECT_EQ(f.text, text) << n;
        EXPECT_FALSE(f.text && f.numeric) << n;
    }
}

}  // namespace
