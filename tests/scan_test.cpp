// Folder scans: which names count, the natural order, rows for every kind
// of file (garbage, short, huge, unreadable, vanishing, not a file), links
// and loops, deep trees, folders that cannot be listed, progress and
// cancel. Natively and, in the Windows build, under Wine.
#include <gtest/gtest.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#include <shlwapi.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "fixture_writer.h"
#include "hostile_files.h"
#include "replay_scan.h"
#include "scan_rows.h"
#include "temp_dir.h"
#include "test_support.h"
#include "shown_text.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Builds real folders under a TempDir, runs ScanReplayFolder over them and compares the rows,
// problems and skipped links with what was written. Scan collects the rows that the callback hands
// over; Relatives and NativeNames bring found and expected names to one spelling. A driver name of
// its own in each file shows whose bytes a row holds. Since rows come in natural order, that order
// is also tested alone, with tables, generated names and, on Windows, StrCmpLogicalW. Links,
// FIFOs, permissions and overlong paths are made with each system's own calls.
const char Separator = '\\';
#else
const char Separator = '/';
#endif

// A path as the tests write it ('/' between parts) as the scan spells it.
PathString Native(const std::string& path)
{
    std::string spelled = path;
    // On Windows k/b.rpl becomes k\b.rpl here. Elsewhere the loop writes a slash over a slash and
    // changes nothing.
    for (char& c : spelled) {
        if (c == '/')
            c = Separator;
    }
    return TestPath(spelled);
}

// ASCII (and on Linux any byte) back to a std::string for messages.
std::string Narrow(const PathString& path)
{
    std::string out;
    // Each unit is cut to its low byte. That suits paths made of ASCII names; wide names in other
    // scripts would be garbled, so the test for those compares the wide paths directly.
    for (PathChar c : path)
        out += static_cast<char>(c);
    return out;
}

// The tests rely on the sign of a comparison, not its size, so results are brought to -1, 0 or 1
// before they meet the tables. It also lets a swapped comparison be checked as the exact negative
// of the first.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The rows reach a caller through the callback alone, while result.rows is just their count.
// Keeping both lets a test check one against the other.
struct Scanned {
    ScanResult result;
    std::vector<ScanRow> rows;
};

Scanned Scan(const std::string& folder, bool recursive = false)
{
    Scanned out;
    ScanOptions options;
    options.recursive = recursive;
    // The callback gets a row it may change, so the row is moved out instead of copied. The lambda
    // holds out by reference, which is sound because out lives until after the scan has returned.
    options.row = [&](ScanRow& row) { out.rows.push_back(std::move(row)); };
    // The path made by TestPath lives until the end of this statement, so the pointer from c_str
    // stays valid during the whole scan.
    out.result = ScanReplayFolder(TestPath(folder).c_str(), options);
    return out;
}

std::vector<std::string> Relatives(const Scanned& scanned)
{
    // Keeps the order in which the rows were handed over, so comparing this vector checks the
    // order of the scan as well as its content.
    std::vector<std::string> names;
    for (const ScanRow& row : scanned.rows)
        names.push_back(Narrow(row.relative));
    return names;
}

std::vector<std::string> NativeNames(const std::vector<std::string>& names)
{
    // Goes through Native and back, so an expected name written with slashes gets the same
    // spelling as the names from Relatives on either system.
    std::vector<std::string> out;
    for (const std::string& name : names)
        out.push_back(Narrow(Native(name)));
    return out;
}

// A believable replay whose driver is its own: the rows show whose values
// they hold.
ReplayFixture DriverFixture(const std::string& driver)
{
    ReplayFixture fixture = BelievableFixture();
    // The field in the file is narrower than some of these names, so tests that use long ones
    // compare the first Layout::DriverNameWidth characters.
    fixture.driver = driver;
    return fixture;
}

bool WriteDriverFile(const TempDir& dir, const std::string& relative, const std::string& driver)
{
    return WriteReplayFile(dir.File(relative), DriverFixture(driver));
}

bool MakeFolder(const TempDir& dir, const std::string& relative)
{
    std::error_code ec;
    // Makes missing parents too, so one call builds k/deeper/even. It returns true just when it
    // created something: a second call for a folder that exists gives false, and callers that
    // assert on the result must name a new one. With ec, a failure is returned and not thrown.
    return fs::create_directories(fs::path(dir.File(relative)), ec);
}

// The summary the library makes of the same bytes.
ReplaySummary SummaryOfBytes(const std::vector<unsigned char>& data)
{
    ReplayBytes bytes;
    // The data can be shorter than the buffer, as with the 100-byte file. Without this the rest
    // would be indeterminate and the expected summary would change from run to run.
    memset(bytes.data, 0, sizeof bytes.data);
    // Bytes beyond the buffer are dropped and the length is capped with them, so a file with a
    // long tail is summarised from its beginning.
    size_t length = data.size() < sizeof bytes.data ? data.size() : sizeof bytes.data;
    // An empty vector may return a null pointer from data(), and memcpy must not be given one even
    // for zero bytes.
    if (length > 0)
        memcpy(bytes.data, data.data(), length);
    bytes.length = static_cast<long>(length);
    // Value-initialised, so a field that SummarizeReplay does not set holds zero and not whatever
    // was on the stack.
    ReplaySummary summary = ReplaySummary();
    SummarizeReplay(bytes, summary);
    return summary;
}

// Texts are compared up to their NUL, laps, gears and times as they are shown, and numbers
// directly. The fields are listed by hand: one added to ReplaySummary has to be added here as
// well, or a difference in it goes unnoticed.
bool SameSummary(const ReplaySummary& a, const ReplaySummary& b)
{
    // Every field by value: the direction is a pointer to a shared text.
    if (strcmp(a.trackName, b.trackName) != 0 || strcmp(a.driverName, b.driverName) != 0 ||
        strcmp(a.carName, b.carName) != 0 || strcmp(LapsText(a).c_str(), LapsText(b).c_str()) != 0)
        return false;
    // One null and one text count as different, and two nulls as equal. strcmp runs only after the
    // first half has shown that both are null or both are not, so it gets no null pointer.
    if ((a.direction == nullptr) != (b.direction == nullptr) ||
        (a.direction && strcmp(a.direction, b.direction) != 0))
        return false;
    for (int k = 0; k < GearCount; k++) {
        if (strcmp(GearLabel(a, k).c_str(), GearLabel(b, k).c_str()) != 0)
            return false;
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        if (strcmp(a.records[k].name, b.records[k].name) != 0 ||
            strcmp(a.records[k].car, b.records[k].car) != 0 ||
            strcmp(TimeText(a.records[k]).c_str(), TimeText(b.records[k]).c_str()) != 0 ||
            a.records[k].ticks != b.records[k].ticks)
            return false;
    }
    return a.gearStop.stopped == b.gearStop.stopped && a.gearStop.gear == b.gearStop.gear &&
           a.gearStop.value == b.gearStop.value && a.downforceLeft == b.downforceLeft &&
           a.downforceRight == b.downforceRight && a.tirePressureLeft == b.tirePressureLeft &&
           a.tirePressureRight == b.tirePressureRight && a.brakeBalance == b.brakeBalance &&
           a.rideHeight == b.rideHeight && a.travel == b.travel && a.toeIn == b.toeIn &&
           a.stiffness == b.stiffness && a.automaticFlag == b.automaticFlag &&
           a.damageFlag == b.damageFlag && a.timeTableSelector == b.timeTableSelector;
}

// Looks at the raw bytes, padding and the direction pointer included, so it holds for a summary
// that was cleared as a whole. The tests use it to show that the row of an unreadable file carries
// nothing over from a file read before it.
bool AllZero(const ReplaySummary& summary)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&summary);
    for (size_t k = 0; k < sizeof summary; k++) {
        if (p[k] != 0)
            return false;
    }
    return true;
}

// Returns a pointer into scanned.rows, valid as long as that vector lives unchanged, or null when
// no row has the name. The name is given with slashes and converted before the comparison.
const ScanRow* RowNamed(const Scanned& scanned, const std::string& relative)
{
    PathString want = Native(relative);
    for (const ScanRow& row : scanned.rows) {
        if (row.relative == want)
            return &row;
    }
    return nullptr;
}

// ---- names ------------------------------------------------------------------

struct ExtensionCase {
    const char* name;
    bool replay;
};

// The name must end in a dot and rpl, in any case. The bare name .rpl counts, but x.rpl with a
// blank after it does not, nor does rpl without the dot. The names shorter than four characters
// show that nothing before their start is looked at.
const ExtensionCase ExtensionTable[] = {
    {"x.rpl", true},      {"x.RPL", true},       {"x.Rpl", true},   {"x.rPl", true},
    {".rpl", true},       {"race 2.rpl", true},  {"x.rpl.bak", false}, {"x.rplx", false},
    {".rplx", false},     {"x.rp", false},       {"rpl", false},    {"xrpl", false},
    {"x.rpl ", false},    {"x_rpl", false},      {"", false},       {"x.r", false},
};

TEST(ScanNames, ExtensionInAnyCase)
{
    for (const ExtensionCase& c : ExtensionTable)
        EXPECT_EQ(HasReplayExtension(TestPath(c.name).c_str()), c.replay) << c.name;
}

// ---- the natural order --------------------------------------------------------

struct OrderCase {
    const char* a;
    const char* b;
    int sign;  // of compare(a, b)
};

// Cases on which the portable order and StrCmpLogicalW agree (checked with
// both on Windows).
const OrderCase OrderTable[] = {
    {"race2.rpl", "race10.rpl", -1},
    {"race10.rpl", "race2.rpl", 1},
    {"a.rpl", "B.rpl", -1},
    {"A.rpl", "b.rpl", -1},
    {"B.rpl", "a.rpl", 1},
    {"race.rpl", "RACE.RPL", 0},
    {"Race.Rpl", "rACE.rPL", 0},
    {"race007.rpl", "race8.rpl", -1},
    {"race010.rpl", "race9.rpl", 1},
    {"race0.rpl", "race1.rpl", -1},
    {"race1.rpl", "racea.rpl", -1},
    {"racez.rpl", "race9.rpl", 1},
    {"1abc.rpl", "abc.rpl", -1},
    {"abc", "abcd", -1},
    {"race", "race1", -1},
    {"", "a", -1},
    {"", "", 0},
    {"x.rpl", "x.rpl.bak", -1},
    {"a1b2", "a1b10", -1},
    {"a10b2", "a9b10", 1},
    {"track 2 lap 10", "track 2 lap 9", 1},
    {"999999999", "1000000000", -1},
    {"2147483647", "2147483646", 1},
    {"race_2.rpl", "race2.rpl", 1},
    {"race 2.rpl", "race2.rpl", 1},
    {"race-2.rpl", "race2.rpl", 1},
    {"sub/b.rpl", "sub2.rpl", 1},
    {"sub\\b.rpl", "sub2.rpl", 1},
    {"sub/b.rpl", "subb.rpl", -1},
    {"a b", "a-b", 1},
    {"a'b", "a-b", -1},
    {"a_b", "a~b", -1},
    {"a~b", "a+b", -1},
    {"a+b", "aab", -1},
};

// Cases where only the portable order is checked, the places where Wine's
// StrCmpLogicalW is known to differ from Windows' own: a number against a
// period (Windows puts the period first, Wine the number), numbers equal
// but for their leading zeros (Windows puts more zeros first when all else
// is equal, Wine holds them equal), and numbers past 32 bits (Wine converts
// them with overflow).
const OrderCase PortableOrderTable[] = {
    {"race.rpl", "race10.rpl", -1},
    {"RACE.RPL", "race10.rpl", -1},
    {"r.rpl", "r2.rpl", -1},
    {"a.b", "a1b", -1},
    {"a.b", "a b", -1},
    {"a.b", "a-b", -1},
    {"a.b", "a_b", -1},
    {"race007.rpl", "race7.rpl", -1},
    {"race00.rpl", "race0.rpl", -1},
    {"a1b1", "a01b2", -1},
    {"a01b2", "a1b2", -1},
    {"a1b2", "a01b3", -1},
    {"r2147483648.rpl", "r2147483647.rpl", 1},
    {"r4294967297.rpl", "r4294967296.rpl", 1},
    {"r99999999999999999999.rpl", "r100000000000000000000.rpl", -1},
    {"r111111111111111111111111111111.rpl", "r111111111111111111111111111112.rpl", -1},
    {"r000000000000000000000000000000000000001.rpl", "r2.rpl", -1},
    {"r18446744073709551617.rpl", "r18446744073709551616.rpl", 1},
};

// Each pair is compared in both directions and with both functions, because a sort needs the
// swapped answer to be the exact opposite and 0 to stay 0. For race2 against race10 the numbers
// decide, 2 before 10, although the character 2 comes after 1.
TEST(ScanOrder, NaturalCompareTable)
{
    for (const OrderCase& c : OrderTable) {
        PathString a = TestPath(c.a);
        PathString b = TestPath(c.b);
        EXPECT_EQ(Sign(NaturalCompare(a.c_str(), b.c_str())), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(NaturalCompare(b.c_str(), a.c_str())), -c.sign) << c.b << " vs " << c.a;
        EXPECT_EQ(Sign(PortableNaturalCompare(a.c_str(), b.c_str())), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(PortableNaturalCompare(b.c_str(), a.c_str())), -c.sign) << c.b << " vs " << c.a;
    }
}

// NaturalCompare is left out here because the system's answer may differ on these pairs. The table
// goes past 18446744073709551616, which is 2 to the 64th, so it covers digit runs that no 64-bit
// integer can hold.
TEST(ScanOrder, PortableCompareTable)
{
    for (const OrderCase& c : PortableOrderTable) {
        PathString a = TestPath(c.a);
        PathString b = TestPath(c.b);
        EXPECT_EQ(Sign(PortableNaturalCompare(a.c_str(), b.c_str())), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(PortableNaturalCompare(b.c_str(), a.c_str())), -c.sign) << c.b << " vs " << c.a;
    }
}

// The portable order is a total preorder on a generated set: antisymmetric
// and transitive (a sort that relies on it cannot misbehave).
std::vector<std::string> GeneratedNames()
{
    // Thirteen pieces, taken none, one, two and three at a time, give 1 + 13 + 169 + 2197 = 2380
    // names. Some come twice: 1 followed by 0 spells the same as the piece 10. Such duplicates are
    // welcome, since equal names must compare as 0.
    static const char* const PieceTable[] = {"a", "B", "r", "0", "1", "2", "10", "007", ".", "_", " ", "-", "~"};
    const size_t count = sizeof PieceTable / sizeof PieceTable[0];
    std::vector<std::string> names;
    names.push_back("");
    for (size_t i = 0; i < count; i++) {
        names.push_back(PieceTable[i]);
        for (size_t j = 0; j < count; j++) {
            names.push_back(std::string(PieceTable[i]) + PieceTable[j]);
            for (size_t k = 0; k < count; k++)
                names.push_back(std::string(PieceTable[i]) + PieceTable[j] + PieceTable[k]);
        }
    }
    return names;
}

TEST(ScanOrder, PortableCompareIsConsistent)
{
    std::vector<std::string> names = GeneratedNames();
    std::vector<PathString> paths;
    for (const std::string& name : names)
        paths.push_back(TestPath(name));
    std::vector<PathString> sorted = paths;
    // stable_sort itself requires a consistent order, which is the very thing in question. Its
    // result is therefore only a starting point, and the loops below compare pairs from it again.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PathString& a, const PathString& b) {
        return PortableNaturalCompare(a.c_str(), b.c_str()) < 0;
    });
    int failures = 0;
    for (size_t i = 0; i + 1 < sorted.size() && failures < 10; i++) {
        // Neighbours are compared for every i, because j starts at i + 1; farther pairs are
        // sampled in steps of 7. That makes about 400,000 comparisons where all pairs would need
        // 2.8 million. A later name that compares as smaller than an earlier one means the order
        // is not transitive.
        for (size_t j = i + 1; j < sorted.size() && failures < 10; j += 7) {
            if (PortableNaturalCompare(sorted[i].c_str(), sorted[j].c_str()) > 0) {
                ADD_FAILURE() << Narrow(sorted[i]) << " sorted before " << Narrow(sorted[j]);
                failures++;
            }
        }
    }
    // Steps of 3 and 5 sample about 378,000 ordered pairs. Some of them pair a name with itself,
    // where both directions must give 0.
    for (size_t i = 0; i < paths.size(); i += 3) {
        for (size_t j = 0; j < paths.size(); j += 5) {
            int ab = Sign(PortableNaturalCompare(paths[i].c_str(), paths[j].c_str()));
            int ba = Sign(PortableNaturalCompare(paths[j].c_str(), paths[i].c_str()));
            // The count goes up only on a mismatch, and it is shared with the loop above: after
            // ten failures in all, further ones are counted but not printed.
            if (ab != -ba && failures++ < 10)
                ADD_FAILURE() << names[i] << " vs " << names[j] << ": " << ab << " and " << ba;
        }
    }
}

#ifdef _WIN32

bool IsDigitChar(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsLetterChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Where Wine's StrCmpLogicalW is known to decide otherwise than the
// portable order (see PortableOrderTable): the first place the two names
// differ is a period against a number or against punctuation (Windows
// takes the period as a piece of its own, before all others; Wine as one
// more punctuation mark, after the spaces and the hyphen, and after a
// number), or they differ only in leading zeros, or a digit run is too long
// for a 32-bit number.
const char* WineDifference(const wchar_t* a, const wchar_t* b)
{
    // Both names are searched for long digit runs before anything else. Nine digits give at most
    // 999,999,999, which fits in the 32-bit unsigned long of Windows, so the conversions further
    // down cannot overflow. Leading zeros count towards the run.
    for (const wchar_t* p : {a, b}) {
        int run = 0;
        for (; *p; p++) {
            run = IsDigitChar(*p) ? run + 1 : 0;
            if (run >= 10)
                return "a number of 10 digits or more";
        }
    }
    while (*a && *b) {
        // Two digit runs are compared by value, and both pointers move past them. 007 and 7 both
        // give 7, so the walk goes on behind them; 2 and 10 differ, which is no known exception,
        // so null is returned and the test reports the pair.
        if (IsDigitChar(*a) && IsDigitChar(*b)) {
            unsigned long va = 0;
            unsigned long vb = 0;
            while (IsDigitChar(*a))
                va = va * 10 + static_cast<unsigned long>(*a++ - L'0');
            while (IsDigitChar(*b))
                vb = vb * 10 + static_cast<unsigned long>(*b++ - L'0');
            if (va != vb)
                return nullptr;
            continue;
        }
        // Setting bit 0x20 turns an ASCII capital into its small letter. It is done for letters
        // alone, because it would change other characters as well: the underscore, 0x5F, would
        // become 0x7F.
        wchar_t la = IsLetterChar(*a) ? (*a | 0x20) : *a;
        wchar_t lb = IsLetterChar(*b) ? (*b | 0x20) : *b;
        if (la != lb) {
            // For example r.rpl against r2.rpl: the r is equal, then a period meets the digit 2.
            if ((IsDigitChar(*a) && *b == L'.') || (IsDigitChar(*b) && *a == L'.'))
                return "a number against a period";
            // Digits were dealt with just above, so what is left beside a period here is a blank,
            // a hyphen or another mark. A period against a letter is not excused and ends in null.
            if ((*a == L'.' && !IsLetterChar(*b)) || (*b == L'.' && !IsLetterChar(*a)))
                return "a period against punctuation";
            return nullptr;
        }
        a++;
        b++;
    }
    // Both names can end together only if their digit runs had equal values and everything else
    // matched apart from case. As the caller asks only about pairs that the two orders judge
    // differently, the zeros are what remains to explain it.
    if (!*a && !*b)
        return "equal but for leading zeros";
    return nullptr;
}

// The portable order against StrCmpLogicalW, over the tables and over pairs
// of a generated set: every pair agrees except where Wine is known to
// differ (WineDifference), and those are printed.
TEST(ScanOrder, PortableCompareAgreesWithStrCmpLogicalW)
{
    std::vector<std::string> names = GeneratedNames();
    for (const OrderCase& c : OrderTable) {
        names.push_back(c.a);
        names.push_back(c.b);
    }
    for (const OrderCase& c : PortableOrderTable) {
        names.push_back(c.a);
        names.push_back(c.b);
    }
    std::vector<PathString> paths;
    for (const std::string& name : names)
        paths.push_back(TestPath(name));
    long pairs = 0;
    long known = 0;
    int failures = 0;
    int shown = 0;
    for (size_t i = 0; i < paths.size(); i++) {
        // Each pair is taken once, in one direction; the opposite direction is covered by the
        // consistency test. The paths and names share their indexes, so names[i] can stand in the
        // messages for paths[i].
        for (size_t j = i + 1; j < paths.size(); j++) {
            pairs++;
            int portable = Sign(PortableNaturalCompare(paths[i].c_str(), paths[j].c_str()));
            int system = Sign(StrCmpLogicalW(paths[i].c_str(), paths[j].c_str()));
            if (portable == system)
                continue;
            const char* why = WineDifference(paths[i].c_str(), paths[j].c_str());
            // An excused pair is counted and does not fail the test. Only the first 12 are
            // printed, as there can be very many among millions of pairs.
            if (why) {
                known++;
                if (shown++ < 12)
                    printf("differs (%s): \"%s\" vs \"%s\": portable %d, StrCmpLogicalW %d\n", why,
                           names[i].c_str(), names[j].c_str(), portable, system);
                continue;
            }
            if (failures++ < 20)
                ADD_FAILURE() << "\"" << names[i] << "\" vs \"" << names[j] << "\": portable " << portable
                              << ", StrCmpLogicalW " << system;
        }
    }
    printf("%ld pairs compared, %ld differ where Wine is known to differ\n", pairs, known);
}

#endif

// ---- rows of one folder ---------------------------------------------------------

TEST(ScanFolder, NaturalOrderAndExtensionInAnyCase)
{
    TempDir dir;
    static const char* const NameTable[] = {"race10.rpl", "race2.rpl", "B.rpl", "a.rpl", "x.RPL",
                                            "y.Rpl", "race007.rpl"};
    for (const char* name : NameTable)
        ASSERT_TRUE(WriteDriverFile(dir, name, name));
    // These hold valid replay bytes, so it is their names alone that keep them out of the list.
    for (const char* name : {"z.rpl.bak", "w.rplx", "notes.txt", "rpl"})
        ASSERT_TRUE(WriteDriverFile(dir, name, "not listed"));
    Scanned scanned = Scan(dir.path());
    EXPECT_TRUE(scanned.result.problems.empty());
    EXPECT_FALSE(scanned.result.cancelled);
    EXPECT_EQ(scanned.result.rows, scanned.rows.size());
    // Case does not separate a from B, and leading zeros do not make a number larger: 2, 007 and
    // 10 are ordered as 2, 7 and 10.
    std::vector<std::string> want = {"a.rpl", "B.rpl", "race2.rpl", "race007.rpl", "race10.rpl",
                                     "x.RPL", "y.Rpl"};  // no name where Wine's order differs
    EXPECT_EQ(Relatives(scanned), want);
    for (const ScanRow& row : scanned.rows) {
        std::string name = Narrow(row.relative);
        EXPECT_EQ(row.state, RowState::Replay) << name;
        EXPECT_EQ(row.result.status, LoadStatus::Loaded) << name;
        // The driver field keeps 8 characters, so for race007.rpl the row shows "race007.", and
        // the expected name is cut in the same way.
        EXPECT_EQ(std::string(row.summary.driverName), name.substr(0, Layout::DriverNameWidth));
        EXPECT_EQ(row.path, TestPath(dir.File(name)));
        struct stat info;
        // The size and time in the row have to match what stat reports for the file, the time in
        // whole seconds.
        ASSERT_EQ(stat(dir.File(name).c_str(), &info), 0);
        EXPECT_EQ(row.size, static_cast<uint64_t>(info.st_size)) << name;
        EXPECT_EQ(row.modified, static_cast<int64_t>(info.st_mtime)) << name;
    }
}

TEST(ScanFolder, CaseTiesComeInCodeUnitOrder)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders hold one of a.rpl and A.rpl";
#else
    TempDir dir;
    for (const char* name : {"a.rpl", "A.rpl", "r7.rpl", "r07.rpl"})
        ASSERT_TRUE(WriteDriverFile(dir, name, name));
    Scanned scanned = Scan(dir.path());
    // A.rpl and a.rpl are equal in the natural order, so the code units decide: 0x41 comes before
    // 0x61. Without such a last step their order would depend on how the system happens to list
    // the folder.
    std::vector<std::string> want = {"A.rpl", "a.rpl", "r07.rpl", "r7.rpl"};  // r07 by its zero
    EXPECT_EQ(Relatives(scanned), want);
#endif
}

TEST(ScanFolder, TrailingSeparatorOnTheFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "a.rpl", "a"));
    // The folder already ends in a separator, and the scan must not add a second one: the row's
    // path below has exactly one before a.rpl.
    Scanned scanned = Scan(dir.path() + Separator);
    ASSERT_EQ(scanned.rows.size(), 1u);
    EXPECT_EQ(scanned.rows[0].path, TestPath(dir.path() + Separator + "a.rpl"));
    EXPECT_EQ(scanned.rows[0].state, RowState::Replay);
}

TEST(ScanFolder, EmptyFolder)
{
    TempDir dir;
    Scanned scanned = Scan(dir.path(), true);
    EXPECT_TRUE(scanned.rows.empty());
    EXPECT_TRUE(scanned.result.problems.empty());
    EXPECT_EQ(scanned.result.rows, 0u);
}

TEST(ScanFolder, FolderThatDoesNotExist)
{
    TempDir dir;
    std::string missing = dir.File("no such folder");
    // A folder that cannot be listed is reported as one problem with the path as given, and there
    // are no rows. The error is an errno value on Windows too, as this test is built for both
    // systems.
    for (bool recursive : {false, true}) {
        Scanned scanned = Scan(missing, recursive);
        EXPECT_TRUE(scanned.rows.empty());
        ASSERT_EQ(scanned.result.problems.size(), 1u);
        EXPECT_EQ(scanned.result.problems[0].path, TestPath(missing));
        EXPECT_EQ(scanned.result.problems[0].error, ENOENT);
    }
}

TEST(ScanFolder, FileGivenAsTheFolder)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "a.rpl", "a"));
    Scanned scanned = Scan(dir.File("a.rpl"));
    EXPECT_TRUE(scanned.rows.empty());
    ASSERT_EQ(scanned.result.problems.size(), 1u);
    // A file that exists but is no folder is told apart from a missing folder, which gives ENOENT.
    // The file is not scanned as if it were a list of one.
    EXPECT_EQ(scanned.result.problems[0].error, ENOTDIR);
}

// Each kind of content gives a row of its own values, marked as it is.
struct ContentCase {
    const char* name;
    // Called twice for each case, once to write the file and once to compute the expected summary.
    // It therefore has to return the same bytes each time.
    std::vector<unsigned char> (*bytes)();
    RowState state;
    NotReplayWhy why;
};

std::vector<unsigned char> FullBelievable()
{
    return BuildReplayBytes(DriverFixture("full"));
}

std::vector<unsigned char> GarbageBytes()
{
    // Has the full length of a replay, so that the refusal comes from the content, NotTheGames,
    // and not from the size.
    return RandomBytes(77, static_cast<long>(BuildReplayBytes(BelievableFixture()).size()));
}

std::vector<unsigned char> AllFF()
{
    return FilledBytes(0xFF, static_cast<long>(BuildReplayBytes(BelievableFixture()).size()));
}

std::vector<unsigned char> ShortBytes()
{
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("short"));
    // One byte less than the full size is enough for TooShort. The driver text lies before the
    // cut, so the row still shows it.
    bytes.resize(bytes.size() - 1);
    return bytes;
}

std::vector<unsigned char> Hundred()
{
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("hundred"));
    // The cut lies far before the driver text at 3616, so the row cannot show a driver although
    // the fixture had one.
    bytes.resize(100);
    return bytes;
}

std::vector<unsigned char> Empty()
{
    return std::vector<unsigned char>();
}

std::vector<unsigned char> OneByte()
{
    return std::vector<unsigned char>(1, 'R');
}

std::vector<unsigned char> TenMegabytes()
{
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("tenmb"));
    // Bytes after the end of a replay do not make it something else. The row must still report the
    // full 10,485,760 bytes as its size.
    bytes.resize(10u * 1024u * 1024u, 0xA5);
    return bytes;
}

// A replay of a known track with one odd gear value, as the game writes
// now and then: still a replay.
std::vector<unsigned char> UnknownGear()
{
    ReplayFixture fixture = DriverFixture("unknown gear");
    fixture.gears[3] = 12345;
    return BuildReplayBytes(fixture);
}

// A track the program does not know, with the game's gear steps: a replay.
std::vector<unsigned char> UnknownTrack()
{
    ReplayFixture fixture = DriverFixture("unknown track");
    fixture.trackId = "prototype";
    return BuildReplayBytes(fixture);
}

// Neither: an unknown track and an odd gear value.
std::vector<unsigned char> UnknownTrackAndGear()
{
    ReplayFixture fixture = DriverFixture("neither");
    fixture.trackId = "prototype";
    // It takes both to refuse a file of full length. With a known track one odd gear is accepted,
    // and with known gears an unknown track is; here neither speaks for the file, so it becomes
    // NotTheGames.
    fixture.gears[0] = 12345;
    return BuildReplayBytes(fixture);
}

const ContentCase ContentTable[] = {
    {"full.rpl", FullBelievable, RowState::Replay, NotReplayWhy::None},
    {"garbage.rpl", GarbageBytes, RowState::NotReplay, NotReplayWhy::NotTheGames},
    {"ff.rpl", AllFF, RowState::NotReplay, NotReplayWhy::NotTheGames},
    {"short.rpl", ShortBytes, RowState::NotReplay, NotReplayWhy::TooShort},
    {"hundred.rpl", Hundred, RowState::NotReplay, NotReplayWhy::TooShort},
    {"empty.rpl", Empty, RowState::NotReplay, NotReplayWhy::TooShort},
    {"one.rpl", OneByte, RowState::NotReplay, NotReplayWhy::TooShort},
    {"tenmb.rpl", TenMegabytes, RowState::Replay, NotReplayWhy::None},
    {"unknowngear.rpl", UnknownGear, RowState::Replay, NotReplayWhy::None},
    {"unknowntrack.rpl", UnknownTrack, RowState::Replay, NotReplayWhy::None},
    {"neither.rpl", UnknownTrackAndGear, RowState::NotReplay, NotReplayWhy::NotTheGames},
};

TEST(ScanFolder, EveryRowHoldsItsOwnFilesValues)
{
    TempDir dir;
    for (const ContentCase& c : ContentTable)
        ASSERT_TRUE(WriteBytes(dir.File(c.name), c.bytes()));
    Scanned scanned = Scan(dir.path());
    // Files that are no replays get rows as well, so the count equals that of the whole table.
    ASSERT_EQ(scanned.rows.size(), sizeof ContentTable / sizeof ContentTable[0]);
    for (const ContentCase& c : ContentTable) {
        const ScanRow* row = RowNamed(scanned, c.name);
        ASSERT_NE(row, nullptr) << c.name;
        std::vector<unsigned char> bytes = c.bytes();
        EXPECT_EQ(row->state, c.state) << c.name;
        EXPECT_EQ(row->why, c.why) << c.name;
        // Loading and recognising are separate answers: an empty or garbled file was read without
        // an error, so its status is Loaded while its state says NotReplay.
        EXPECT_EQ(row->result.status, LoadStatus::Loaded) << c.name;
        EXPECT_EQ(row->size, bytes.size()) << c.name;
        EXPECT_TRUE(SameSummary(row->summary, SummaryOfBytes(bytes))) << c.name;
    }
    // The loop above has asserted that every row of the table exists, so these pointers are not
    // null.
    EXPECT_STREQ(RowNamed(scanned, "tenmb.rpl")->summary.driverName, "tenmb");
    EXPECT_STREQ(RowNamed(scanned, "short.rpl")->summary.driverName, "short");
}

TEST(ScanFolder, FolderNamedLikeAReplayIsAFolder)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "x.RPL"));
    ASSERT_TRUE(WriteDriverFile(dir, "x.RPL/inside.rpl", "inside"));
    ASSERT_TRUE(WriteDriverFile(dir, "y.rpl", "y"));
    // Without recursion the folder gives no row, in spite of its name. With it, the folder is
    // entered like others and only the file inside gets a row.
    Scanned flat = Scan(dir.path());
    EXPECT_EQ(Relatives(flat), NativeNames({"y.rpl"}));
    Scanned deep = Scan(dir.path(), true);
    EXPECT_EQ(Relatives(deep), NativeNames({"x.RPL/inside.rpl", "y.rpl"}));
    EXPECT_TRUE(deep.result.problems.empty());
}

// Next and Previous replay without a list step through these names: the
// flat scan's rows, in its order, whatever the files hold.
TEST(ScanFolder, ReplayNamesAreTheFlatScansRows)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "x.RPL"));
    ASSERT_TRUE(MakeFolder(dir, "sub"));
    ASSERT_TRUE(WriteDriverFile(dir, "x.RPL/inside.rpl", "inside"));
    ASSERT_TRUE(WriteDriverFile(dir, "sub/deeper.rpl", "deeper"));
    for (const char* name : {"race10.rpl", "race2.rpl", "B.RPL", "a.rpl", "notes.txt", "z.rpl.bak"})
        ASSERT_TRUE(WriteDriverFile(dir, name, name));
    // The content is not a replay's, yet the name is expected in the list: the extension decides,
    // just as it decides which files get a row.
    ASSERT_TRUE(WriteBytes(dir.File("garbage.rpl"), std::vector<unsigned char>(100, 0xEE)));
    std::vector<PathString> names = ReplayNamesInFolder(TestPath(dir.path()).c_str());
    std::vector<std::string> got;
    for (const PathString& name : names)
        got.push_back(Narrow(name));
    std::vector<std::string> want = {"a.rpl", "B.RPL", "garbage.rpl", "race2.rpl", "race10.rpl"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(got, Relatives(Scan(dir.path())));
    // A missing folder gives an empty vector, the same as a folder without replays; this function
    // does not tell the two apart.
    EXPECT_TRUE(ReplayNamesInFolder(TestPath(dir.File("missing")).c_str()).empty());
}

// ---- trees ------------------------------------------------------------------------

TEST(ScanTree, RecursiveOrNotAndRelativePaths)
{
    TempDir dir;
    static const char* const TreeTable[] = {"z.rpl", "m.rpl", "a.rpl", "k/race10.rpl", "k/race2.rpl",
                                            "k/b.rpl", "k/deeper/c.rpl", "k/deeper/even/e.RPL"};
    ASSERT_TRUE(MakeFolder(dir, "k/deeper/even"));
    // Folders without any files must leave no trace, neither a row nor a problem.
    ASSERT_TRUE(MakeFolder(dir, "empty/inside"));
    for (const char* name : TreeTable)
        ASSERT_TRUE(WriteDriverFile(dir, name, name));
    Scanned flat = Scan(dir.path());
    EXPECT_EQ(Relatives(flat), NativeNames({"a.rpl", "m.rpl", "z.rpl"}));
    Scanned deep = Scan(dir.path(), true);
    // The whole relative path is sorted, so files and folders mix: everything in k comes between
    // a.rpl and m.rpl, and k/deeper between k/b.rpl and k/race2.rpl.
    EXPECT_EQ(Relatives(deep), NativeNames({"a.rpl", "k/b.rpl", "k/deeper/c.rpl", "k/deeper/even/e.RPL",
                                            "k/race2.rpl", "k/race10.rpl", "m.rpl", "z.rpl"}));
    EXPECT_TRUE(deep.result.problems.empty());
    for (const ScanRow& row : deep.rows) {
        std::string relative = Narrow(row.relative);
        // The driver was written with the slash form of the name, so on Windows the separators are
        // turned back before the two are compared.
        for (char& c : relative) {
            if (c == Separator)
                c = '/';
        }
        // With 8 characters, k/deeper/c.rpl and k/deeper/even/e.RPL both become "k/deeper". The
        // driver alone cannot tell them apart; the list of paths checked above does.
        EXPECT_EQ(std::string(row.summary.driverName), relative.substr(0, Layout::DriverNameWidth));
        EXPECT_EQ(row.path, TestPath(dir.path()) + static_cast<PathChar>(Separator) + row.relative);
        EXPECT_EQ(row.state, RowState::Replay);
    }
}

// A tree deeper than any call stack would like: the walk keeps its own.
TEST(ScanTree, DeepTree)
{
    TempDir dir;
    std::string relative;
    const int depth = 120;
    // No separator comes before the first part, so the path stays relative: d/d/d and so on, 120
    // parts and 239 characters.
    for (int k = 0; k < depth; k++)
        relative += (k ? "/" : "") + std::string("d");
    ASSERT_TRUE(MakeFolder(dir, relative));
    ASSERT_TRUE(WriteDriverFile(dir, relative + "/bottom.rpl", "bottom"));
    Scanned scanned = Scan(dir.path(), true);
    ASSERT_EQ(scanned.rows.size(), 1u);
    EXPECT_EQ(scanned.rows[0].state, RowState::Replay);
    EXPECT_STREQ(scanned.rows[0].summary.driverName, "bottom");
}

TEST(ScanTree, FileDeletedDuringTheScan)
{
    TempDir dir;
    for (const char* name : {"a.rpl", "b.rpl", "c.rpl"})
        ASSERT_TRUE(WriteDriverFile(dir, name, name));
    Scanned out;
    ScanOptions options;
    std::string victim = dir.File("c.rpl");
    // The file goes while the first row is handed over: it has been listed already but has not
    // been read. That makes the moment certain, with no second thread or timing involved.
    options.row = [&](ScanRow& row) {
        if (row.relative == TestPath("a.rpl"))
            remove(victim.c_str());
        out.rows.push_back(std::move(row));
    };
    out.result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    ASSERT_EQ(Relatives(out), NativeNames({"a.rpl", "b.rpl", "c.rpl"}));
    // The file between the two is read as usual, so one loss does not disturb the rest. Its values
    // must not turn up in the row of the lost file either, which is why that summary is checked to
    // be all zero.
    EXPECT_EQ(out.rows[1].state, RowState::Replay);
    EXPECT_STREQ(out.rows[1].summary.driverName, "b.rpl");
    const ScanRow& gone = out.rows[2];
    EXPECT_EQ(gone.state, RowState::Unreadable);
    EXPECT_EQ(gone.result.status, LoadStatus::NotFound);
    EXPECT_TRUE(AllZero(gone.summary));
#ifdef _WIN32
    EXPECT_GT(gone.size, 0u);  // from the listing, before it went
#else
    EXPECT_EQ(gone.size, 0u);  // a regular file is looked at only as it is read
#endif
}

// A file written again between the listing and its read, so that the
// bytes read are more or fewer than the listing's size promised: its row
// holds the bytes read and the size of the file they came from, not the
// listing's. (One that stays at least as long as the bytes a load reads
// may show the listing's size and time on Windows, which the watch that
// follows the scan tells apart from the file's and reads again.)
struct RewriteCase {
    const char* name;
    size_t before;  // bytes when listed (0: a whole replay)
    size_t after;   // bytes when read (0: a whole replay; 1: none)
    RowState state;
    NotReplayWhy why;
};

const RewriteCase RewriteTable[] = {
    {"grown.rpl", 100, 0, RowState::Replay, NotReplayWhy::None},
    {"shrunk.rpl", 0, 1000, RowState::NotReplay, NotReplayWhy::TooShort},
    {"emptied.rpl", 0, 1, RowState::NotReplay, NotReplayWhy::TooShort},
    {"short.rpl", 1000, 2000, RowState::NotReplay, NotReplayWhy::TooShort},
};

std::vector<unsigned char> RewriteBytes(const char* driver, size_t length)
{
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture(driver));
    if (length == 1)
        bytes.clear();
    else if (length > 0)
        bytes.resize(length, 0x5A);
    return bytes;
}

TEST(ScanTree, FileWrittenAgainBetweenTheListingAndItsRead)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "a.rpl", "a"));
    for (const RewriteCase& c : RewriteTable)
        ASSERT_TRUE(WriteBytes(dir.File(c.name), RewriteBytes("before", c.before)));
    Scanned out;
    ScanOptions options;
    bool rewritten = true;
    options.row = [&](ScanRow& row) {
        if (row.relative == TestPath("a.rpl")) {
            for (const RewriteCase& c : RewriteTable)
                rewritten = WriteBytes(dir.File(c.name), RewriteBytes("after", c.after)) && rewritten;
        }
        out.rows.push_back(std::move(row));
    };
    out.result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(out.rows.size(), 1 + sizeof RewriteTable / sizeof RewriteTable[0]);
    for (const RewriteCase& c : RewriteTable) {
        const ScanRow* row = nullptr;
        for (const ScanRow& r : out.rows)
            if (r.relative == TestPath(c.name))
                row = &r;
        ASSERT_NE(row, nullptr) << c.name;
        std::vector<unsigned char> after = RewriteBytes("after", c.after);
        EXPECT_EQ(row->result.status, LoadStatus::Loaded) << c.name;
        EXPECT_EQ(row->state, c.state) << c.name;
        EXPECT_EQ(row->why, c.why) << c.name;
        EXPECT_EQ(row->size, after.size()) << c.name;
        EXPECT_TRUE(SameSummary(row->summary, SummaryOfBytes(after))) << c.name;
    }
}

// ---- progress and cancel ---------------------------------------------------------

TEST(ScanProgress, CountsGrowThenEveryFileIsDone)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "one/two"));
    ASSERT_TRUE(MakeFolder(dir, "three"));
    int written = 0;
    // The empty text stands for the top folder. Four folders with five files each make the 20
    // files that the counts below are measured against.
    for (const char* folder : {"", "one/", "one/two/", "three/"}) {
        for (int k = 0; k < 5; k++) {
            ASSERT_TRUE(WriteDriverFile(dir, folder + std::string("r") + std::to_string(k) + ".rpl", "r"));
            written++;
        }
    }
    struct Call {
        size_t done;
        size_t found;
        // The number of rows handed over by the time of the call. It is taken inside the callback,
        // because afterwards only the final total would be left.
        size_t rowsBefore;
    };
    std::vector<Call> calls;
    size_t rows = 0;
    ScanOptions options;
    options.recursive = true;
    // With no interval the calls are not thinned out, so the loop below can examine each step.
    options.progressInterval = 0;
    options.row = [&](ScanRow&) { rows++; };
    options.progress = [&](size_t done, size_t found) { calls.push_back(Call{done, found, rows}); };
    ScanResult result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    EXPECT_EQ(result.rows, static_cast<size_t>(written));
    ASSERT_FALSE(calls.empty());
    size_t lastFound = 0;
    size_t lastDone = 0;
    // Turns true once a call reports a finished file. From then on the listing is over, and found
    // has to stay at the final 20; before that it may still grow from call to call.
    bool reading = false;
    for (const Call& call : calls) {
        EXPECT_LE(call.done, call.found);
        EXPECT_GE(call.found, lastFound);
        EXPECT_GE(call.done, lastDone);
        EXPECT_EQ(call.done, call.rowsBefore);  // done counts the rows handed over
        if (reading) {
            EXPECT_EQ(call.found, static_cast<size_t>(written));
        }
        if (call.done > 0)
            reading = true;
        lastFound = call.found;
        lastDone = call.done;
    }
    EXPECT_EQ(calls.back().done, static_cast<size_t>(written));
    EXPECT_EQ(calls.back().found, static_cast<size_t>(written));
    // One call per file while reading, and the listing's own calls before.
    EXPECT_GE(calls.size(), static_cast<size_t>(written) + 1);
}

TEST(ScanProgress, PacedCallsStillReportTheEnd)
{
    TempDir dir;
    for (int k = 0; k < 30; k++)
        ASSERT_TRUE(WriteDriverFile(dir, "r" + std::to_string(k) + ".rpl", "r"));
    std::vector<std::pair<size_t, size_t>> calls;
    ScanOptions options;
    // Far longer than the scan takes, so no call falls due by time. What remains are the two that
    // are made regardless of the interval.
    options.progressInterval = 1000000;
    // No row callback is set here: the rows are still read and counted in result.rows.
    options.progress = [&](size_t done, size_t found) { calls.push_back({done, found}); };
    ScanResult result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    EXPECT_EQ(result.rows, 30u);
    // The listing's end and the reading's end, nothing between.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(size_t(0), size_t(30)));
    EXPECT_EQ(calls[1], std::make_pair(size_t(30), size_t(30)));
}

TEST(ScanProgress, CancelFromTheProgressCallback)
{
    TempDir dir;
    for (int k = 0; k < 40; k++)
        ASSERT_TRUE(WriteDriverFile(dir, "r" + std::to_string(k) + ".rpl", "r" + std::to_string(k)));
    // The options keep just the address of this flag, so it has to outlive the scan. The scan
    // reads it and the callback sets it.
    std::atomic<bool> cancel(false);
    Scanned out;
    ScanOptions options;
    options.cancel = &cancel;
    options.progressInterval = 0;
    // Set in the report after the third file, the flag stops the scan before the fourth, so
    // exactly three rows exist. The rows already handed over stay valid.
    options.progress = [&](size_t done, size_t) {
        if (done >= 3)
            cancel = true;
    };
    options.row = [&](ScanRow& row) { out.rows.push_back(std::move(row)); };
    out.result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    EXPECT_TRUE(out.result.cancelled);
    EXPECT_EQ(out.result.rows, 3u);
    ASSERT_EQ(out.rows.size(), 3u);
    // These are the first three in natural order. Sorted as plain text, r10.rpl would come before
    // r2.rpl.
    EXPECT_EQ(Relatives(out), NativeNames({"r0.rpl", "r1.rpl", "r2.rpl"}));
    EXPECT_STREQ(out.rows[2].summary.driverName, "r2");
}

TEST(ScanProgress, CancelWhileListing)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "a/b"));
    ASSERT_TRUE(WriteDriverFile(dir, "a/b/x.rpl", "x"));
    std::atomic<bool> cancel(false);
    size_t rows = 0;
    ScanOptions options;
    options.recursive = true;
    options.cancel = &cancel;
    options.progressInterval = 0;
    options.progress = [&](size_t, size_t) { cancel = true; };  // after the first folder
    options.row = [&](ScanRow&) { rows++; };
    ScanResult result = ScanReplayFolder(TestPath(dir.path()).c_str(), options);
    EXPECT_TRUE(result.cancelled);
    // Cancelled while it still lists, the scan does not go on to read what it has found so far, so
    // there is not one row.
    EXPECT_EQ(result.rows, 0u);
    EXPECT_EQ(rows, 0u);
}

// A folder of thousands: its listing itself stops soon once cancelled,
// with what it found (a listing of many thousands under Wine takes a
// second), and the scan says it was cancelled.
TEST(ScanProgress, CancelInsideTheListingOfALargeFolder)
{
    TempDir dir;
    const int Count = 3000;
    for (int k = 0; k < Count; k++)
        ASSERT_TRUE(WriteBytes(dir.File("r" + std::to_string(k) + ".rpl"), {}));
    // Set before the call, so the listing finds it at its first look at the flag.
    std::atomic<bool> cancel(true);
    PathPrefix base = PrefixOfFolder(TestPath(dir.path()));
    std::vector<FoundFile> files;
    std::vector<SubFolder> folders;
    // A cancelled listing returns 0 like a complete one. A caller has to look at the flag itself
    // to know that the files are not all there.
    EXPECT_EQ(ListFolder(base, PathString(), false, files, folders, &cancel), 0);
    // Fewer than 2048 of the 3000 shows that the flag is looked at during the listing and not just
    // at its end.
    EXPECT_LT(files.size(), 2048u);
    // Emptied so that the count below comes from the second call alone.
    files.clear();
    std::atomic<bool> going(false);
    EXPECT_EQ(ListFolder(base, PathString(), false, files, folders, &going), 0);
    EXPECT_EQ(files.size(), static_cast<size_t>(Count));
}

// ---- what only POSIX systems let a test make -------------------------------------

#ifndef _WIN32

bool RunningAsRoot()
{
    return geteuid() == 0;
}

TEST(ScanPosix, LinkLoopIsFollowedOnce)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "k/deeper"));
    ASSERT_TRUE(WriteDriverFile(dir, "a.rpl", "a"));
    ASSERT_TRUE(WriteDriverFile(dir, "k/b.rpl", "b"));
    ASSERT_TRUE(WriteDriverFile(dir, "k/deeper/c.rpl", "c"));
    ASSERT_EQ(symlink("../..", dir.File("k/deeper/up").c_str()), 0);  // to the root
    ASSERT_EQ(symlink("..", dir.File("k/deeper/parent").c_str()), 0);  // to k
    ASSERT_EQ(symlink(dir.File("k").c_str(), dir.File("alias").c_str()), 0);  // k, a second way
    ASSERT_EQ(symlink(".", dir.File("k/self").c_str()), 0);
    Scanned scanned = Scan(dir.path(), true);
    // Each file appears once and under its real path. alias would sort before k, yet the rows are
    // named after the folder k and not after the link to it.
    EXPECT_EQ(Relatives(scanned), NativeNames({"a.rpl", "k/b.rpl", "k/deeper/c.rpl"}));
    EXPECT_TRUE(scanned.result.problems.empty());
    std::vector<std::string> skipped;
    for (const PathString& path : scanned.result.linksNotFollowed)
        skipped.push_back(Narrow(path));
    // The order in which links were skipped is not part of what is tested, so both lists are
    // compared sorted.
    std::sort(skipped.begin(), skipped.end());
    std::vector<std::string> want = {dir.File("alias"), dir.File("k/deeper/parent"),
                                     dir.File("k/deeper/up"), dir.File("k/self")};
    EXPECT_EQ(skipped, want);
}

TEST(ScanPosix, LinkToAFolderOutsideIsFollowed)
{
    TempDir dir;
    // A separate temporary folder, so the link's target lies outside the tree and is reached in no
    // other way. That is what sets this case apart from the loops, whose targets are walked
    // anyway.
    TempDir outside;
    ASSERT_TRUE(MakeFolder(dir, "tree"));
    ASSERT_TRUE(WriteDriverFile(outside, "far.rpl", "far"));
    ASSERT_EQ(symlink(outside.path().c_str(), dir.File("tree/elsewhere").c_str()), 0);
    Scanned scanned = Scan(dir.File("tree"), true);
    EXPECT_EQ(Relatives(scanned), NativeNames({"elsewhere/far.rpl"}));
    // Without recursion a link to a folder is treated like a folder: it is not entered and gets no
    // row.
    Scanned flat = Scan(dir.File("tree"));
    EXPECT_TRUE(flat.rows.empty());
}

TEST(ScanPosix, LinksNamedLikeReplays)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "real.rpl", "real"));
    ASSERT_EQ(symlink("real.rpl", dir.File("link.rpl").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.rpl", dir.File("dangling.rpl").c_str()), 0);
    ASSERT_EQ(symlink("dangling.rpl", dir.File("dangling2.rpl").c_str()), 0);
    // A link to itself. Opening it ends in ELOOP, which is reported as CannotRead, while the
    // dangling links lead to a missing name and are reported as NotFound.
    ASSERT_EQ(symlink("loop.rpl", dir.File("loop.rpl").c_str()), 0);
    Scanned scanned = Scan(dir.path());
    EXPECT_EQ(Relatives(scanned), NativeNames({"dangling.rpl", "dangling2.rpl", "link.rpl", "loop.rpl", "real.rpl"}));
    const ScanRow* link = RowNamed(scanned, "link.rpl");
    EXPECT_EQ(link->state, RowState::Replay);
    EXPECT_STREQ(link->summary.driverName, "real");
    for (const char* name : {"dangling.rpl", "dangling2.rpl"}) {
        const ScanRow* row = RowNamed(scanned, name);
        EXPECT_EQ(row->state, RowState::Unreadable) << name;
        EXPECT_EQ(row->result.status, LoadStatus::NotFound) << name;
        EXPECT_EQ(row->result.error, ENOENT) << name;
        EXPECT_TRUE(AllZero(row->summary)) << name;
    }
    const ScanRow* loop = RowNamed(scanned, "loop.rpl");
    EXPECT_EQ(loop->state, RowState::Unreadable);
    EXPECT_EQ(loop->result.status, LoadStatus::CannotRead);
    EXPECT_EQ(loop->result.error, ELOOP);
}

TEST(ScanPosix, FifoNamedLikeAReplay)
{
    TempDir dir;
    // Opening a FIFO for reading normally waits until someone writes. Nobody does here, so a scan
    // that opened it that way would hang instead of failing. The row of y.rpl shows that the scan
    // gets past it.
    ASSERT_EQ(mkfifo(dir.File("x.rpl").c_str(), 0600), 0);
    ASSERT_TRUE(WriteDriverFile(dir, "y.rpl", "y"));
    Scanned scanned = Scan(dir.path());
    ASSERT_EQ(Relatives(scanned), NativeNames({"x.rpl", "y.rpl"}));
    EXPECT_EQ(scanned.rows[0].state, RowState::Unreadable);
    EXPECT_EQ(scanned.rows[0].result.status, LoadStatus::NotRegularFile);
    EXPECT_TRUE(AllZero(scanned.rows[0].summary));
    EXPECT_EQ(scanned.rows[1].state, RowState::Replay);
}

TEST(ScanPosix, DeviceNamedLikeAReplayIsNotOpened)
{
    TempDir dir;
    // Reading /dev/zero has no end. The link has to be followed far enough to see that its target
    // is no regular file, because the name and the link alone do not tell.
    ASSERT_EQ(symlink("/dev/zero", dir.File("zero.rpl").c_str()), 0);
    Scanned scanned = Scan(dir.path());
    ASSERT_EQ(scanned.rows.size(), 1u);
    EXPECT_EQ(scanned.rows[0].state, RowState::Unreadable);
    EXPECT_EQ(scanned.rows[0].result.status, LoadStatus::NotRegularFile);
}

// Runs check as an ordinary user and returns what it found wrong: directly
// when the test is not root; as root (which reads every file, whatever its
// mode) in a child process that has become nobody first.
std::string AsOrdinaryUser(const std::function<std::string()>& check)
{
    if (!RunningAsRoot())
        return check();
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child < 0)
        return "no child process";
    // The check runs in a copy of the test process, and a failure that the test library recorded
    // there would be lost with it. That is why checks return their findings as text, which goes
    // back through the pipe.
    if (child == 0) {
        close(fds[0]);
        const gid_t NobodyGroup = 65534;
        const uid_t Nobody = 65534;
        // The group has to change first: once the process has given up root it may no longer
        // change its group.
        std::string found = setgid(NobodyGroup) == 0 && setuid(Nobody) == 0 ? check() : "cannot become nobody";
        if (found.empty())
            found = "ok";
        ssize_t wrote = write(fds[1], found.data(), found.size());
        // _exit ends the child here without returning into the test. Otherwise the copied TempDir
        // would be destroyed and would remove the folder under the parent, and the rest of the
        // tests would run twice.
        _exit(wrote == static_cast<ssize_t>(found.size()) ? 0 : 1);
    }
    // The parent must close its own copy of the write end. While that is open, read would not
    // report the end of the data and the loop below would wait forever.
    close(fds[1]);
    std::string found;
    char buffer[256];
    ssize_t got;
    // Reads to the end before waiting for the child. The other way round, a message larger than
    // the pipe holds would leave each process waiting for the other.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        found.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only for a normal exit, so that is tested first; a child ended
    // by a signal counts as failed as well.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process failed: " + found;
    return found == "ok" ? "" : found;
}

// Adds the name of each condition that does not hold and carries on, so one run reports them all.
// An empty text means that everything held.
void Check(std::string& found, bool good, const std::string& what)
{
    if (!good)
        found += what + "; ";
}

TEST(ScanPosix, FileWithoutReadPermission)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "closed.rpl", "closed"));
    ASSERT_TRUE(WriteDriverFile(dir, "open.rpl", "open"));
    ASSERT_EQ(chmod(dir.File("closed.rpl").c_str(), 0), 0);
    std::string found = AsOrdinaryUser([&]() {
        std::string wrong;
        Scanned scanned = Scan(dir.path());
        // Spelled out as a std::string because the lambda also returns one at its end, and both
        // returns must have the same type. It leaves early since the rows indexed below may not
        // exist.
        if (Relatives(scanned) != NativeNames({"closed.rpl", "open.rpl"}))
            return std::string("not the two rows");
        const ScanRow& closed = scanned.rows[0];
        Check(wrong, closed.state == RowState::Unreadable, "closed.rpl not Unreadable");
        Check(wrong, closed.result.status == LoadStatus::CannotRead, "closed.rpl not CannotRead");
        Check(wrong, closed.result.error == EACCES, "closed.rpl's error not EACCES");
        Check(wrong, AllZero(closed.summary), "closed.rpl's summary not empty");
        // Asking for a file's size takes no permission to read it, so the row can show it although
        // the content is out of reach.
        Check(wrong, closed.size > 0, "closed.rpl's size not from the listing");
        Check(wrong, strcmp(scanned.rows[1].summary.driverName, "open") == 0, "open.rpl not read");
        return wrong;
    });
    EXPECT_EQ(found, "");
}

TEST(ScanPosix, SubFolderWithoutPermission)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "closed"));
    ASSERT_TRUE(MakeFolder(dir, "open"));
    ASSERT_TRUE(WriteDriverFile(dir, "closed/hidden.rpl", "hidden"));
    ASSERT_TRUE(WriteDriverFile(dir, "open/seen.rpl", "seen"));
    ASSERT_TRUE(WriteDriverFile(dir, "top.rpl", "top"));
    // Has to come after the files are written: with all permissions gone, an ordinary user could
    // put nothing into the folder.
    ASSERT_EQ(chmod(dir.File("closed").c_str(), 0), 0);
    std::string found = AsOrdinaryUser([&]() {
        std::string wrong;
        Scanned scanned = Scan(dir.path(), true);
        Check(wrong, Relatives(scanned) == NativeNames({"open/seen.rpl", "top.rpl"}), "not the other rows");
        // Leaves before problems[0] is used, which would not exist in an empty list.
        if (scanned.result.problems.size() != 1)
            return wrong + "not one problem";
        Check(wrong, Narrow(scanned.result.problems[0].path) == dir.File("closed"), "not the folder's path");
        Check(wrong, scanned.result.problems[0].error == EACCES, "not EACCES");
        return wrong;
    });
    chmod(dir.File("closed").c_str(), 0700);  // so that the folder can be removed
    EXPECT_EQ(found, "");
}

TEST(ScanPosix, NamesWithNewlinesAndInvalidUtf8)
{
    TempDir dir;
    static const char* const OddNameTable[] = {"new\nline.rpl", "bad\xff\xfe.rpl", "\xc3\x28.rpl",
                                               "tab\there.RPL", "\xe9t\xe9.rpl", "caf\xc3\xa9.rpl"};
    for (const char* name : OddNameTable)
        ASSERT_TRUE(WriteDriverFile(dir, name, "odd"));
    Scanned scanned = Scan(dir.path());
    ASSERT_EQ(scanned.rows.size(), sizeof OddNameTable / sizeof OddNameTable[0]);
    for (const char* name : OddNameTable) {
        const ScanRow* row = RowNamed(scanned, name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->state, RowState::Replay);
        EXPECT_STREQ(row->summary.driverName, "odd");
        // POSIX names are plain bytes, here with a newline and sequences that are not UTF-8. The
        // path must come back byte for byte, or the file could not be opened through it again.
        EXPECT_EQ(row->path, dir.File(name));
    }
}

// Removes name below the open folder at, with everything in it, through
// folder descriptors (its paths are too long for the calls that take one).
void RemoveTreeAt(int at, const char* name)
{
    // O_NOFOLLOW makes a link fail to open, so it is removed itself and what it points to is left
    // alone. O_DIRECTORY makes a plain file fail as well; both then go to the unlinkat below.
    int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        unlinkat(at, name, 0);
        return;
    }
    // From here on the directory stream owns the descriptor, and closedir closes it. Only when
    // fdopendir fails does it have to be closed directly.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    // The names are collected first, because POSIX leaves open what readdir returns for entries
    // removed while the folder is being read.
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        // Following these two would lead back into the same folder or up out of the tree.
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    for (const std::string& child : names) {
        // Without a flag unlinkat removes files and links but not folders, so a failure is taken
        // for a folder and handled by recursion. Each level keeps one descriptor open until its
        // children are gone.
        if (unlinkat(dirfd(dir), child.c_str(), 0) != 0)
            RemoveTreeAt(dirfd(dir), child.c_str());
    }
    closedir(dir);
    unlinkat(at, name, AT_REMOVEDIR);
}

bool WriteAt(int at, const char* name, const std::vector<unsigned char>& bytes)
{
    int fd = openat(at, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A write that stores only part of the bytes counts as a failure too, since the file would
    // then be too short to be a replay.
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return ok;
}

// A tree whose paths grow past PATH_MAX, made one folder at a time through
// descriptors: what fits is read, what does not is a reason, not a crash.
TEST(ScanPosix, PathLongerThanPathMax)
{
    TempDir dir;
    const std::string part(200, 'p');
    const int depth = 30;  // about 6,000 bytes below the folder
    int at = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    int top = at;
    for (int k = 0; k < depth; k++) {
        // Made relative to the folder that is open, with a name of 200 characters, so the length
        // of the full path plays no part in creating it.
        ASSERT_EQ(mkdirat(at, part.c_str(), 0755), 0);
        int next = openat(at, part.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(next, 0);
        // top stays open for the removal at the end; the descriptors in between are closed as the
        // loop goes down.
        if (at != top)
            close(at);
        at = next;
        if (k == 2) {
            ASSERT_TRUE(WriteAt(at, "near.rpl", BuildReplayBytes(DriverFixture("near"))));
        }
        // Nineteen parts of 201 bytes with their separators make 3,819, plus 8 for the file and
        // the temporary folder's own path: still below the 4,096 of Linux. The file at the bottom
        // lies 6,030 bytes down and is out of reach.
        if (k == 18) {
            ASSERT_TRUE(WriteAt(at, "mid.rpl", BuildReplayBytes(DriverFixture("mid"))));
        }
    }
    ASSERT_TRUE(WriteAt(at, "deep.rpl", BuildReplayBytes(DriverFixture("deep"))));
    close(at);

    Scanned scanned = Scan(dir.path(), true);
    std::vector<std::string> drivers;
    for (const ScanRow& row : scanned.rows) {
        // PATH_MAX includes the closing NUL, so a path the system accepts is shorter than that by
        // at least one byte.
        if (row.path.size() < PATH_MAX) {
            EXPECT_EQ(row.state, RowState::Replay);
            drivers.push_back(row.summary.driverName);
        } else {
            EXPECT_EQ(row.state, RowState::Unreadable);
            EXPECT_EQ(row.result.error, ENAMETOOLONG);
        }
    }
    // near.rpl comes first because its n sorts before the p of the folder beside it, which leads
    // on to mid.rpl.
    EXPECT_EQ(drivers, std::vector<std::string>({"near", "mid"}));
    // The folders below PATH_MAX's reach are named as problems.
    bool tooLong = false;
    for (const ScanProblem& problem : scanned.result.problems) {
        EXPECT_EQ(problem.error, ENAMETOOLONG);
        tooLong = true;
    }
    EXPECT_TRUE(tooLong);
    // Has to run before the TempDir goes, and through the descriptor of the top folder, since the
    // full paths are too long to name.
    RemoveTreeAt(top, part.c_str());
    close(top);
}

#endif  // !_WIN32

// ---- what Windows lets a test make -------------------------------------------------

#ifdef _WIN32

// A path past MAX_PATH: the scan lists and reads it in the \\?\ form.
TEST(ScanWindows, PathLongerThanMaxPath)
{
    TempDir dir;
    // Windows takes a path with this prefix literally and does not complete it, so it has to be
    // absolute before the prefix goes on.
    PathString longForm = L"\\\\?\\" + TestPath(fs::absolute(dir.path()).string());
    PathString folder = longForm;
    const PathString part(60, L'p');
    // Six parts of 61 characters with their separators add 366, which is past the 260 of MAX_PATH
    // whatever the temporary folder is called.
    for (int k = 0; k < 6; k++) {
        folder += L"\\" + part;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    }
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("deep"));
    PathString file = folder + L"\\deep.rpl";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
    CloseHandle(handle);

    Scanned scanned = Scan(dir.path(), true);
    EXPECT_TRUE(scanned.result.problems.empty());
    ASSERT_EQ(scanned.rows.size(), 1u);
    EXPECT_EQ(scanned.rows[0].state, RowState::Replay);
    EXPECT_STREQ(scanned.rows[0].summary.driverName, "deep");
    EXPECT_GT(scanned.rows[0].path.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_EQ(scanned.rows[0].path.compare(0, 4, L"\\\\?\\"), 0);

    // The long folder itself as the folder given.
    ScanOptions options;
    std::vector<ScanRow> rows;
    options.row = [&](ScanRow& row) { rows.push_back(std::move(row)); };
    ScanResult result = ScanReplayFolder(folder.c_str(), options);
    EXPECT_TRUE(result.problems.empty());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].summary.driverName, "deep");

    // Removed here: the temporary folder's own removal uses short paths.
    DeleteFileW(file.c_str());
    // Goes from the innermost folder outwards, because RemoveDirectoryW takes empty folders only.
    // Each step cuts one part and its separator from the path.
    for (int k = 0; k < 6; k++) {
        RemoveDirectoryW(folder.c_str());
        folder.resize(folder.size() - part.size() - 1);
    }
}

// Under Wine, which starts Unix programs: runs /bin/program with arguments
// in folder and waits until folder\\name shows in its listing (or, when
// appears is false, until it no longer does). False elsewhere, or when that
// does not come.
bool RunUnixProgram(const std::string& folder, const wchar_t* program, const PathString& arguments,
                    const char* name, bool appears = true)
{
    // Only Wine's ntdll exports this name. On Windows itself the lookup gives null and the callers
    // skip what needs Unix programs.
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return false;
    PathString path = PathString(L"Z:\\bin\\") + program;
    PathString command = PathString(L"/bin/") + program + L" " + arguments;
    STARTUPINFOW startup = STARTUPINFOW();
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
    // constant. The program's name is the first word there because the command line is expected to
    // begin with it.
    if (!CreateProcessW(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        TestPath(folder).c_str(), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The Unix program's end is not a handle to wait on: wait for its work.
    PathString wanted = TestPath(folder + "\\" + name);
    WIN32_FIND_DATAW data;
    // 250 tries with 20 ms between them make about 5 seconds; after that the function gives up and
    // returns false. The first look comes before any waiting, and each search handle that was
    // opened is closed again.
    for (int k = 0; k < 250; k++) {
        HANDLE find = FindFirstFileW(wanted.c_str(), &data);
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
        if ((find != INVALID_HANDLE_VALUE) == appears)
            return true;
        Sleep(20);
    }
    return false;
}

// Makes folder\name a link to target. Windows' own call first; Wine's
// (8.0) reports success and makes nothing, and it makes no junction either
// (FSCTL_SET_REPARSE_POINT: ERROR_NOT_SUPPORTED). But Wine starts Unix
// programs, and a Unix link is what a Wine user's loop is made of (Wine
// lists a link to a folder as a folder and a reparse point): /bin/ln then. True when
// the link shows in its folder's listing.
bool MakeLink(const std::string& folder, const char* target, const char* name, bool toFolder)
{
    PathString link = TestPath(folder + "\\" + name);
    typedef BOOLEAN(WINAPI * LinkCall)(LPCWSTR, LPCWSTR, DWORD);
    LinkCall makeLink = reinterpret_cast<LinkCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
    const DWORD FolderLink = 1;  // SYMBOLIC_LINK_FLAG_DIRECTORY
    WIN32_FIND_DATAW data;
    // Success is not taken at its word: the link is looked up in the folder, and if it is not
    // there the Unix program is tried.
    if (makeLink && makeLink(link.c_str(), TestPath(target).c_str(), toFolder ? FolderLink : 0)) {
        HANDLE find = FindFirstFileW(link.c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            return true;
        }
    }
    // The names go into the command line without quotes, so a target or name with a blank in it
    // would be split into two arguments.
    return RunUnixProgram(folder, L"ln", L"-s " + TestPath(target) + L" " + TestPath(name), name);
}

// Removes the links that MakeLink made before the folder holding them goes
// (a removal that followed a loop would not end).
struct LinkRemover {
    std::vector<PathString> links;

    // Locals are destroyed in reverse order, so a remover has to be declared after the TempDir for
    // its links to be gone before the folder is.
    ~LinkRemover()
    {
        for (const PathString& link : links) {
            // The first call removes a link to a file and the second a link to a folder; both take
            // away the link and not its target. Where neither works, the Unix rm is used, and
            // waited for until the name is gone.
            if (DeleteFileW(link.c_str()) || RemoveDirectoryW(link.c_str()))
                continue;
            size_t cut = link.rfind(L'\\');
            std::string folder = Narrow(link.substr(0, cut));
            std::string name = Narrow(link.substr(cut + 1));
            RunUnixProgram(folder, L"rm", L"-f " + link.substr(cut + 1), name.c_str(), false);
        }
    }
};

// A loop back to the folder given and a second way into a sub-folder: each
// folder is walked once.
TEST(ScanWindows, LinkLoopIsFollowedOnce)
{
    TempDir dir;
    ASSERT_TRUE(MakeFolder(dir, "k"));
    ASSERT_TRUE(WriteDriverFile(dir, "k/b.rpl", "b"));
    ASSERT_TRUE(WriteDriverFile(dir, "a.rpl", "a"));
    LinkRemover remover;
    if (!MakeLink(dir.File("k"), "..", "up", true))
        GTEST_SKIP() << "this system lets the test make no link to a folder";
    // Noted as soon as the link exists, so that it is removed even when an assertion further down
    // ends the test.
    remover.links.push_back(TestPath(dir.File("k\\up")));
    ASSERT_TRUE(MakeLink(dir.path(), "k", "alias", true));
    remover.links.push_back(TestPath(dir.File("alias")));
    Scanned scanned = Scan(dir.path(), true);
    EXPECT_EQ(Relatives(scanned), NativeNames({"a.rpl", "k/b.rpl"}));
    EXPECT_TRUE(scanned.result.problems.empty());
    std::vector<PathString> skipped = scanned.result.linksNotFollowed;
    std::sort(skipped.begin(), skipped.end());
    // Written in sorted order to match the sorted list: the loop and the second way in are both
    // reported, and neither counts as a problem.
    std::vector<PathString> want = {TestPath(dir.File("alias")), TestPath(dir.File("k\\up"))};
    EXPECT_EQ(skipped, want);
}

TEST(ScanWindows, LinksNamedLikeReplays)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "real.rpl", "real"));
    LinkRemover remover;
    if (!MakeLink(dir.path(), "real.rpl", "link.rpl", false))
        GTEST_SKIP() << "this system lets the test make no link to a file";
    remover.links.push_back(TestPath(dir.File("link.rpl")));
    Scanned scanned = Scan(dir.path());
    const ScanRow* link = RowNamed(scanned, "link.rpl");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->state, RowState::Replay);
    EXPECT_STREQ(link->summary.driverName, "real");
    // A dangling Unix link does not show in Wine's listings at all, so no
    // row can tell of one there.
}

// Names outside any ANSI code page, in a folder so named too: listed, read
// and opened by their UTF-16 names.
TEST(ScanWindows, NamesInAnyScript)
{
    TempDir dir;
    PathString folder = TestPath(dir.path()) + L"\\\u0417\u0430\u0435\u0437\u0434\u044b";  // "Zaezdy", Cyrillic
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    static const wchar_t* const WideNameTable[] = {
        L"\u041b\u044b\u0436\u0438 \u0433\u043e\u043d\u043a\u0430.rpl",  // Cyrillic, with a space
        L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.RPL",                      // Greek
        L"\u8d5b\u8f66.rpl",                                                // Chinese
        L"\U0001F3C1 flag.rpl",                                              // a surrogate pair
    };
    std::vector<unsigned char> bytes = BuildReplayBytes(DriverFixture("wide"));
    for (const wchar_t* name : WideNameTable) {
        PathString path = folder + L"\\" + name;
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
        CloseHandle(handle);
    }
    std::vector<ScanRow> rows;
    ScanOptions options;
    options.row = [&](ScanRow& row) { rows.push_back(std::move(row)); };
    ScanResult result = ScanReplayFolder(folder.c_str(), options);
    EXPECT_TRUE(result.problems.empty());
    ASSERT_EQ(rows.size(), sizeof WideNameTable / sizeof WideNameTable[0]);
    for (const wchar_t* name : WideNameTable) {
        const ScanRow* found = nullptr;
        for (const ScanRow& row : rows) {
            // Compared as wide text, because Narrow would cut these characters to one byte and
            // could make different names look alike. The order of the rows is left open here.
            if (row.relative == name)
                found = &row;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->path, folder + L"\\" + name);
        EXPECT_EQ(found->state, RowState::Replay);
        EXPECT_STREQ(found->summary.driverName, "wide");
        // The files go one by one as they are checked, since the folder can be removed only when
        // it is empty.
        DeleteFileW(found->path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

// A FIFO named like a replay, made by Unix's mkfifo under Wine: a row that
// says so, and no wait for a writer.
TEST(ScanWindows, FifoNamedLikeAReplayUnderWine)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "y.rpl", "y"));
    if (!RunUnixProgram(dir.path(), L"mkfifo", L"x.rpl", "x.rpl"))
        GTEST_SKIP() << "no Unix programs to make a FIFO with";
    Scanned scanned = Scan(dir.path());
    ASSERT_EQ(Relatives(scanned), NativeNames({"x.rpl", "y.rpl"}));
    EXPECT_EQ(scanned.rows[0].state, RowState::Unreadable);
    EXPECT_TRUE(AllZero(scanned.rows[0].summary));
    EXPECT_EQ(scanned.rows[0].result.status, LoadStatus::NotRegularFile);
    EXPECT_EQ(scanned.rows[1].state, RowState::Replay);
    // Windows' calls do not remove it, and the folder's removal would not
    // end while it is there.
    EXPECT_TRUE(RunUnixProgram(dir.path(), L"rm", L"-f x.rpl", "x.rpl", false));
}

// Links to devices, made by Unix's ln under Wine (its listing shows each
// as an empty file): rows that say so, none read, none waited on.
const char* const DeviceLinkTable[] = {"/dev/null", "/dev/zero", "/dev/urandom"};

TEST(ScanWindows, LinksToDevicesUnderWine)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "y.rpl", "y"));
    std::vector<std::string> names;
    for (const char* device : DeviceLinkTable) {
        std::string name = std::string(strrchr(device, '/') + 1) + ".rpl";
        if (!RunUnixProgram(dir.path(), L"ln", PathString(L"-s ") + TestPath(device) + L" " + TestPath(name),
                            name.c_str()))
            GTEST_SKIP() << "no Unix programs to make a link with";
        names.push_back(name);
    }
    Scanned scanned = Scan(dir.path());
    std::vector<std::string> want = names;
    want.push_back("y.rpl");
    std::sort(want.begin(), want.end());
    ASSERT_EQ(Relatives(scanned), NativeNames(want));
    for (const ScanRow& row : scanned.rows) {
        if (row.relative == TestPath("y.rpl")) {
            EXPECT_EQ(row.state, RowState::Replay);
            continue;
        }
        EXPECT_EQ(row.state, RowState::Unreadable) << Narrow(row.relative);
        EXPECT_EQ(row.result.status, LoadStatus::NotRegularFile) << Narrow(row.relative);
        EXPECT_TRUE(AllZero(row.summary)) << Narrow(row.relative);
    }
    for (const std::string& name : names)
        EXPECT_TRUE(RunUnixProgram(dir.path(), L"rm", PathString(L"-f ") + TestPath(name), name.c_str(), false));
}

// A replay that another program holds open without sharing (the game
// writing it): a row that cannot be read, with the size the listing gave.
TEST(ScanWindows, FileHeldWithoutSharing)
{
    TempDir dir;
    ASSERT_TRUE(WriteDriverFile(dir, "held.rpl", "held"));
    ASSERT_TRUE(WriteDriverFile(dir, "open.rpl", "open"));
    HANDLE held = CreateFileW(TestPath(dir.File("held.rpl")).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Scanned scanned = Scan(dir.path());
    CloseHandle(held);
    ASSERT_EQ(Relatives(scanned), NativeNames({"held.rpl", "open.rpl"}));
    const ScanRow& row = scanned.rows[0];
    EXPECT_EQ(row.state, RowState::Unreadable);
    EXPECT_EQ(row.result.status, LoadStatus::CannotRead);
    EXPECT_EQ(row.result.error, EACCES);
    EXPECT_STREQ(LoadResultText(row.result), strerror(EACCES));
    EXPECT_EQ(row.size, BuildReplayBytes(DriverFixture("held")).size());
    EXPECT_TRUE(AllZero(row.summary));
    EXPECT_EQ(scanned.rows[1].state, RowState::Replay);
}

#endif  // _WIN32

}  // namespace
