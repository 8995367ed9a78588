// Hostile input: paths that do not exist or are not files, files that cannot
// be opened, empty, cut, sparse-huge, all-0xFF, random and NUL-less files,
// paths longer than MAX_PATH, names too long for the caption, files that
// vanish half-way. Each goes through the library (on a summary that another
// file filled first) and through tarvik-dump; nothing crashes, hangs or
// writes a byte.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "caption.h"
#include "csv_reader.h"
#include "replay_date.h"
#include "summary_writers.h"
#include "dump_runner.h"
#include "field_dump_check.h"
#include "hostile_files.h"
#include "test_support.h"
#include "shown_text.h"

namespace fs = std::filesystem;

namespace {

const char ErrorLine[] = "Error in read GearRatio\n";

// ---- the summary, field by field -------------------------------------------

struct Snapshot {
    ReplaySummary s;
};

Snapshot Take()
{
    Snapshot snap;
    memcpy(&snap.s, &Summary, sizeof snap.s);
    return snap;
}

void DiffText(std::ostringstream& out, const char* field, const char* want, const char* got)
{
    if (strcmp(want, got) != 0)
        out << field << ": want \"" << want << "\", got \"" << got << "\"\n";
}

void DiffNumber(std::ostringstream& out, const char* field, long want, long got)
{
    if (want != got)
        out << field << ": want " << want << ", got " << got << "\n";
}

// The fields of got that differ from want, one line each; empty when equal.
// A text's bytes after its NUL are not part of it.
std::string SummaryDiff(const ReplaySummary& want, const ReplaySummary& got)
{
    std::ostringstream out;
    DiffText(out, "track", want.trackName, got.trackName);
    DiffText(out, "driver", want.driverName, got.driverName);
    DiffText(out, "car", want.carName, got.carName);
    DiffText(out, "direction", want.direction ? want.direction : "(none)",
             got.direction ? got.direction : "(none)");
    DiffText(out, "laps", LapsText(want).c_str(), LapsText(got).c_str());
    for (int k = 0; k < GearCount; k++)
        DiffText(out, ("gear " + std::to_string(k)).c_str(), GearLabel(want, k).c_str(), GearLabel(got, k).c_str());
    DiffNumber(out, "downforce left", want.downforceLeft, got.downforceLeft);
    DiffNumber(out, "downforce right", want.downforceRight, got.downforceRight);
    DiffNumber(out, "tire pressure left", want.tirePressureLeft, got.tirePressureLeft);
    DiffNumber(out, "tire pressure right", want.tirePressureRight, got.tirePressureRight);
    DiffNumber(out, "brake balance", want.brakeBalance, got.brakeBalance);
    DiffNumber(out, "ride height", want.rideHeight, got.rideHeight);
    DiffNumber(out, "travel", want.travel, got.travel);
    DiffNumber(out, "toe-in", want.toeIn, got.toeIn);
    DiffNumber(out, "stiffness", want.stiffness, got.stiffness);
    DiffNumber(out, "automatic", want.automaticFlag, got.automaticFlag);
    DiffNumber(out, "damage", want.damageFlag, got.damageFlag);
    DiffNumber(out, "selector", want.timeTableSelector, got.timeTableSelector);
    for (int k = 0; k < Layout::RecordCount; k++) {
        std::string r = "record " + std::to_string(k) + " ";
        DiffText(out, (r + "name").c_str(), want.records[k].name, got.records[k].name);
        DiffText(out, (r + "car").c_str(), want.records[k].car, got.records[k].car);
        DiffText(out, (r + "time").c_str(), TimeText(want.records[k]).c_str(), TimeText(got.records[k]).c_str());
        DiffNumber(out, (r + "ticks").c_str(), want.records[k].ticks, got.records[k].ticks);
    }
    return out.str();
}

// ---- the file loaded first (EarlierFixture) --------------------------------

// Written once per test binary into a folder of its own, outside the
// folders whose contents the tests watch.
const std::string& EarlierPath()
{
    static TempDir dir;
    static std::string path;
    if (path.empty()) {
        path = dir.File("earlier.rpl");
        WriteReplayFile(path, EarlierFixture());
    }
    return path;
}

void LoadEarlier()
{
    ResetTestSummary();
    ASSERT_EQ(LoadPath(EarlierPath()), 0);
}

// ---- a file that exists but cannot be opened ---------------------------------

// While held, path exists (its status can be read) but opening it fails:
// on Windows another handle holds it without sharing; elsewhere the process
// has no file descriptor left (a lock does not stop a read there, and the
// tests may run as root, whom permissions do not stop).
class HeldShut {
public:
    explicit HeldShut(std::string path) : path_(std::move(path)) {}
    void Begin()
    {
#ifdef _WIN32
        handle_ = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        getrlimit(RLIMIT_NOFILE, &saved_);
        int lowest = open("/dev/null", O_RDONLY);
        close(lowest);
        struct rlimit shut = saved_;
        shut.rlim_cur = static_cast<rlim_t>(lowest);
        setrlimit(RLIMIT_NOFILE, &shut);
#endif
    }
    void End()
    {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
#else
        setrlimit(RLIMIT_NOFILE, &saved_);
#endif
    }
    // What tarvik-dump says about it.
    static const char* Reason()
    {
#ifdef _WIN32
        return "Permission denied";
#else
        return "Too many open files";
#endif
    }

private:
    std::string path_;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    struct rlimit saved_ = {};
#endif
};

// ---- tarvik-dump in-process ------------------------------------------------

DumpResult Dump(std::vector<std::string> args, HeldShut* shut = nullptr)
{
    return RunDumpInProcess(std::move(args), [shut](bool starting) {
        if (shut && starting)
            shut->Begin();
        else if (shut)
            shut->End();
    });
}

// The forms of tarvik-dump --fields.
const std::vector<std::string> FieldsModeTable[] = {
    {"--fields"},
    {"--fields", "--json"},
};

// ---- the table -------------------------------------------------------------

// One hostile input and what it must give.
struct HostileCase {
    std::string name;
    std::string path;
    bool heldShut = false;  // exists, but cannot be opened (HeldShut)
    // The library: LoadReplaySummary's result, whether the gear pass writes
    // its error line, and (when it loaded) the summary it must leave.
    int load = 0;
    bool mayNotOpen = false;  // or -1 with the summary untouched (see the long path)
    bool gearLine = false;
    std::function<void(const ReplaySummary&)> check;
    // tarvik-dump: 1 with this reason when it cannot open the path, else 0.
    std::string dumpReason;
    // tarvik-dump takes it as a folder without replays: nothing printed, 0.
    bool dumpFolder = false;
};

// The summary loading bytes gives, worked out on a complete-length file.
Snapshot SummaryOfBytes(const std::vector<unsigned char>& bytes)
{
    TempDir scratch;
    LoadEarlier();
    testing::internal::CaptureStderr();
    LoadBytes(scratch, bytes);
    testing::internal::GetCapturedStderr();
    return Take();
}

std::function<void(const ReplaySummary&)> Equals(const Snapshot& want)
{
    return [want](const ReplaySummary& got) { EXPECT_EQ(SummaryDiff(want.s, got), ""); };
}

// Where the fixture writer puts gear k (in window order): the bytes that
// change with its value, found by changing it.
long FixtureGearEnd(int k)
{
    ReplayFixture a = BelievableFixture();
    ReplayFixture b = a;
    b.gears[k] = ~a.gears[k];
    std::vector<unsigned char> x = BuildReplayBytes(a);
    std::vector<unsigned char> y = BuildReplayBytes(b);
    long end = 0;
    for (size_t i = 0; i < x.size(); i++) {
        if (x[i] != y[i])
            end = static_cast<long>(i) + 1;
    }
    return end;
}

// The believable file cut to size bytes. What the file holds is read as
// usual, what it lacks reads as zero bytes: the summary equals that of the
// same file with every byte from size on zeroed (unknown track shown as
// stored, direction from the zeroed flags), except for the gears: the first
// gear, in window order, that the file does not hold whole stops the gear
// pass with the error line, and it and every later label are empty.
HostileCase CutCase(const std::string& dir, long size)
{
    std::vector<unsigned char> full = BuildReplayBytes(BelievableFixture());
    std::vector<unsigned char> cut(full.begin(), full.begin() + size);
    std::vector<unsigned char> zeroed = full;
    for (size_t i = static_cast<size_t>(size); i < zeroed.size(); i++)
        zeroed[i] = 0;

    Snapshot want = SummaryOfBytes(zeroed);
    int firstCut = GearCount;
    for (int k = GearCount - 1; k >= 0; k--) {
        if (FixtureGearEnd(k) > size)
            firstCut = k;
    }
    for (int k = firstCut; k < GearCount; k++)
        want.s.gearSteps[k] = 0;

    HostileCase c;
    char name[32];
    snprintf(name, sizeof name, "cut-%04ld.rpl", size);
    c.name = name;
    c.path = (fs::path(dir) / name).string();
    WriteBytes(c.path, cut);
    c.gearLine = firstCut < GearCount;
    c.check = Equals(want);
    return c;
}

void ExpectEmptyFile(const ReplaySummary& s)
{
    EXPECT_STREQ(s.trackName, "");  // the empty identifier, as stored
    EXPECT_STREQ(s.driverName, "");
    EXPECT_STREQ(s.carName, "");
    ASSERT_NE(s.direction, nullptr);
    EXPECT_STREQ(s.direction, "Forward");  // both flags read as 0
    EXPECT_STREQ(LapsText(s).c_str(), "0");
    for (int k = 0; k < GearCount; k++)
        EXPECT_STREQ(GearLabel(s, k).c_str(), "") << k;
    for (const RecordEntry& r : s.records) {
        EXPECT_STREQ(r.name, "");
        EXPECT_STREQ(r.car, "");
        EXPECT_EQ(r.ticks, 0);
        EXPECT_STREQ(TimeText(r).c_str(), "00:00:00");
    }
    EXPECT_EQ(s.timeTableSelector, 0);
    EXPECT_EQ(s.stiffness, 0);
    EXPECT_EQ(s.brakeBalance, 0);
    EXPECT_EQ(s.downforceLeft, 0);
    EXPECT_EQ(s.tirePressureRight, 0);
    EXPECT_EQ(s.automaticFlag, 0);
}

void ExpectAllFF(const ReplaySummary& s)
{
    // Every text fills its width with 0xFF; the track identifier matches no
    // row and is shown as stored.
    EXPECT_EQ(std::string(s.trackName), std::string(12, '\xFF'));
    EXPECT_EQ(std::string(s.driverName), std::string(8, '\xFF'));
    EXPECT_EQ(std::string(s.carName), std::string(15, '\xFF'));
    EXPECT_EQ(s.direction, nullptr);  // flags -1: no direction
    EXPECT_STREQ(LapsText(s).c_str(), "-1");
    for (int k = 0; k < GearCount; k++)
        EXPECT_STREQ(GearLabel(s, k).c_str(), "") << k;  // -1 is no ratio: stop at the 1st gear
    EXPECT_EQ(s.timeTableSelector, -1);
    for (const RecordEntry& r : s.records) {
        EXPECT_EQ(std::string(r.name), std::string(32, '\xFF'));
        EXPECT_EQ(std::string(r.car), std::string(32, '\xFF'));
        EXPECT_EQ(r.ticks, -1);
        EXPECT_STREQ(TimeText(r).c_str(), "-00:00:01");  // -1.5625 hundredths, toward zero
    }
    EXPECT_EQ(s.stiffness, -1);
    EXPECT_EQ(s.downforceLeft, -1);
    EXPECT_EQ(s.tirePressureRight, -1);
    EXPECT_EQ(s.rideHeight, -1);
    EXPECT_EQ(s.brakeBalance, -1);
    EXPECT_EQ(s.damageFlag, -1);
    EXPECT_EQ(s.automaticFlag, -1);
}

void ExpectTextsWithoutNul(const ReplaySummary& s)
{
    // Each text is its field's whole width and not one byte more.
    ReplayFixture f = FullWidthTextFixture();
    EXPECT_EQ(std::string(s.trackName), f.trackId);  // 12 bytes, no row: as stored
    EXPECT_EQ(std::string(s.driverName), f.driver);
    EXPECT_EQ(std::string(s.carName), f.car);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(std::string(s.records[k].name), f.records[k].name) << k;
        EXPECT_EQ(std::string(s.records[k].car), f.records[k].car) << k;
    }
    EXPECT_STREQ(GearLabel(s, 7).c_str(), "0.10");
}

// Random bytes: no field keeps a value from the earlier file (the summary
// equals that of the same bytes loaded on an empty summary), every text is
// at most its field's width, the random gear and flag values name no ratio
// and no direction, and each time text is that of its ticks.
std::function<void(const ReplaySummary&)> RandomCheck(const std::vector<unsigned char>& bytes)
{
    TempDir scratch;
    ResetTestSummary();
    testing::internal::CaptureStderr();
    LoadBytes(scratch, bytes);
    testing::internal::GetCapturedStderr();
    Snapshot fresh = Take();
    return [fresh](const ReplaySummary& s) {
        EXPECT_EQ(SummaryDiff(fresh.s, s), "");
        EXPECT_LE(strlen(s.driverName), 8u);
        EXPECT_LE(strlen(s.carName), 15u);
        EXPECT_LE(strlen(s.trackName), 12u);
        EXPECT_EQ(s.direction, nullptr);
        for (int k = 0; k < GearCount; k++)
            EXPECT_STREQ(GearLabel(s, k).c_str(), "");
        for (const RecordEntry& r : s.records) {
            EXPECT_LE(strlen(r.name), 32u);
            char text[TimeTextSize];
            FormatRecordTime(r.ticks, text, sizeof text);
            EXPECT_STREQ(TimeText(r).c_str(), text);
        }
    };
}

// The believable file's summary, for the cases that hold it whole.
Snapshot BelievableSummary()
{
    return SummaryOfBytes(BuildReplayBytes(BelievableFixture()));
}

// A folder chain that makes dir/.../name longer than MAX_PATH (260).
std::string LongPathIn(const std::string& dir)
{
    fs::path p(dir);
    for (int i = 0; i < 5; i++)
        p /= std::string(60, static_cast<char>('a' + i));
    std::error_code ec;
    fs::create_directories(p, ec);
    return (p / "deep.rpl").string();
}

// A file name of 250 characters (more than the caption's 244), used as a
// bare name in dir so that the path stays short on every platform.
const std::string LongName = std::string(246, 'n') + ".rpl";

// Runs body with dir as the current folder.
void InFolder(const std::string& dir, const std::function<void()>& body)
{
    fs::path saved = fs::current_path();
    fs::current_path(dir);
    body();
    fs::current_path(saved);
}

// Every hostile input of the table, made in dir.
std::vector<HostileCase> MakeHostileCases(const std::string& dir)
{
    std::vector<HostileCase> cases;
    const Snapshot believable = BelievableSummary();

    {
        HostileCase c;
        c.name = "a path that does not exist";
        c.path = (fs::path(dir) / "missing.rpl").string();
        c.load = -1;
        c.dumpReason = "No such file or directory";
        cases.push_back(c);
    }
    {
        HostileCase c;
        c.name = "a directory";
        c.path = (fs::path(dir) / "folder.rpl").string();
        fs::create_directory(c.path);
        c.load = -1;
        c.dumpFolder = true;
        cases.push_back(c);
    }
    {
        HostileCase c;
        c.name = "a file that exists but cannot be opened";
        c.path = (fs::path(dir) / "held.rpl").string();
        WriteReplayFile(c.path, BelievableFixture());
        c.heldShut = true;
        c.load = -1;
        c.dumpReason = HeldShut::Reason();
        cases.push_back(c);
    }
    {
        HostileCase c;
        c.name = "a 0-byte file";
        c.path = (fs::path(dir) / "empty.rpl").string();
        WriteBytes(c.path, {});
        c.gearLine = true;  // the 1st gear is cut by the end of the file
        c.check = ExpectEmptyFile;
        cases.push_back(c);
    }
    for (long size : FieldBoundaryCuts())
        cases.push_back(CutCase(dir, size));
    {
        HostileCase c;
        c.name = "every byte 0xFF";
        c.path = (fs::path(dir) / "all-ff.rpl").string();
        WriteBytes(c.path, FilledBytes(0xFF, Layout::FullSize));
        c.gearLine = true;
        c.check = ExpectAllFF;
        cases.push_back(c);
    }
    const struct {
        uint32_t seed;
        long size;
    } randomTable[] = {{1, Layout::FullSize}, {2, 1000}, {3, Layout::FullSize + 517}, {4, 100000}};
    for (const auto& r : randomTable) {
        HostileCase c;
        c.name = "random bytes, seed " + std::to_string(r.seed);
        c.path = (fs::path(dir) / ("random-" + std::to_string(r.seed) + ".rpl")).string();
        std::vector<unsigned char> bytes = RandomBytes(r.seed, r.size);
        WriteBytes(c.path, bytes);
        c.gearLine = true;
        c.check = RandomCheck(bytes);
        cases.push_back(c);
    }
    {
        HostileCase c;
        c.name = "texts without NUL";
        c.path = (fs::path(dir) / "no-nul.rpl").string();
        WriteBytes(c.path, TextsWithoutNulBytes());
        c.check = ExpectTextsWithoutNul;
        cases.push_back(c);
    }
    {
        // Linux: any path up to PATH_MAX opens, in the library and in
        // tarvik-dump. Windows: the load opens the path with the wide call
        // and loads it whole where the system takes such a path (Wine
        // does); where it does not, the load fails and leaves the summary
        // untouched.
        HostileCase c;
        c.name = "a path longer than MAX_PATH";
        c.path = LongPathIn(dir);
        EXPECT_GT(c.path.size(), 260u);
        if (WriteReplayFile(c.path, BelievableFixture())) {
            c.check = Equals(believable);
#ifdef _WIN32
            c.mayNotOpen = true;
#endif
            cases.push_back(c);
        } else {
#ifdef _WIN32
            printf("note: this system cannot create %zu-character paths; case left out\n", c.path.size());
#else
            ADD_FAILURE() << "cannot create " << c.path;
#endif
        }
    }
    {
        // The caption is shortened to fit its 256 bytes (checked below).
        HostileCase c;
        c.name = "a file name longer than 244 characters";
        c.path = LongName;
        bool written = false;
        InFolder(dir, [&] { written = WriteReplayFile(c.path, BelievableFixture()); });
        EXPECT_TRUE(written) << "cannot create a 250-character file name";
        c.check = Equals(believable);
        cases.push_back(c);
    }
    return cases;
}

// The library as the viewer runs it, after the earlier file: the three
// passes in order on the one summary.
void RunLibraryCase(const HostileCase& c, Snapshot* loaded)
{
    SCOPED_TRACE(c.name);
    LoadEarlier();
    Snapshot before = Take();
    HeldShut shut(c.path);
    testing::internal::CaptureStderr();
    if (c.heldShut)
        shut.Begin();
    int result = LoadPath(c.path);
    if (c.heldShut)
        shut.End();
    std::string stderrText = testing::internal::GetCapturedStderr();

    bool failed = c.load != 0 || (c.mayNotOpen && result == -1);
    EXPECT_EQ(result, failed ? -1 : c.load);
    EXPECT_EQ(stderrText, c.gearLine && !failed ? ErrorLine : "");
    if (failed) {
        EXPECT_EQ(SummaryDiff(before.s, Summary), "") << "a failed load changed the summary";
    } else if (c.check) {
        c.check(Summary);
    }
    *loaded = Take();
}

// tarvik-dump on the earlier file and the hostile one, as JSON and as text:
// a path it cannot open gives one line on its error stream and exit 1 while
// the other file still prints; a file it can open prints what the viewer's
// load of it gives, however the earlier file left the summary.
void RunDumpCase(const HostileCase& c, const Snapshot& loaded)
{
    SCOPED_TRACE(c.name);
    HeldShut shut(c.path);
    HeldShut* held = c.heldShut ? &shut : nullptr;
    const bool opens = c.dumpReason.empty() && !c.dumpFolder;
    const std::string message = "tarvik-dump: cannot open '" + c.path + "': " + c.dumpReason + "\n";

    // Without file descriptors (HeldShut off Windows) the earlier file could
    // not be opened either: a held file goes alone.
    std::vector<std::string> args = {"--json", EarlierPath(), c.path};
    if (held)
        args.erase(args.begin() + 1);
    const size_t earlier = held ? 0 : 1;
    DumpResult j = Dump(args, held);
    EXPECT_EQ(j.status, opens || c.dumpFolder ? 0 : 1);
    EXPECT_EQ(j.err, opens || c.dumpFolder ? "" : message);
    EXPECT_EQ(j.stderrText, c.gearLine ? ErrorLine : "");
    nlohmann::json doc = nlohmann::json::parse(j.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << j.out;
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), earlier + (opens ? 1 : 0));
    if (earlier) {
        EXPECT_EQ(doc[0]["driver"], "Earlier");
    }
    if (opens) {
        EXPECT_EQ(doc[earlier], nlohmann::json::parse(FormatSummaryJson(c.path.c_str(), loaded.s)));
    }

    DumpResult t = Dump({c.path}, held);
    EXPECT_EQ(t.status, opens || c.dumpFolder ? 0 : 1);
    EXPECT_EQ(t.err, opens || c.dumpFolder ? "" : message);
    EXPECT_EQ(t.out, opens ? FormatSummaryText(c.path.c_str(), loaded.s) : "");
}

// tarvik-dump --fields, text and JSON: a path it cannot open gives the
// other modes' line and exit 1; a file it can open gives every range, with
// the bytes the library reads from it, and no gear line (nothing is loaded
// as the window loads it).
void RunFieldsCase(const HostileCase& c)
{
    SCOPED_TRACE(c.name + ", --fields");
    HeldShut shut(c.path);
    HeldShut* held = c.heldShut ? &shut : nullptr;
    bool opens = c.dumpReason.empty() && !c.dumpFolder;
    ReplayBytes bytes;
    ReplayFileFacts facts = {};
    if (opens && ReadReplayFileWithFacts(TestPath(c.path).c_str(), bytes, facts).status != LoadStatus::Loaded) {
        ASSERT_TRUE(c.mayNotOpen) << "the library cannot read it";
        return;
    }
    const std::vector<unsigned char> head(bytes.data, bytes.data + (opens ? bytes.length : 0));
    const long size = static_cast<long>(facts.size);
    const std::string message = "tarvik-dump: cannot open '" + c.path + "': " + c.dumpReason + "\n";
    for (const std::vector<std::string>& mode : FieldsModeTable) {
        std::vector<std::string> args = mode;
        args.push_back(c.path);
        DumpResult r = Dump(args, held);
        const bool json = mode.size() > 1;
        EXPECT_EQ(r.status, opens || c.dumpFolder ? 0 : 1) << mode.back();
        EXPECT_EQ(r.err, opens || c.dumpFolder ? "" : message);
        EXPECT_EQ(r.stderrText, "");
        if (json) {
            nlohmann::json doc = nlohmann::json::parse(r.out, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << r.out.substr(0, 300);
            ASSERT_TRUE(doc.is_array());
            ASSERT_EQ(doc.size(), opens ? 1u : 0u);
            if (opens) {
                EXPECT_EQ(CheckFieldsJson(doc[0], head, size), "");
            }
        } else if (opens) {
            EXPECT_EQ(CheckFieldsText(r.out, c.path, head, size), "");
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(HostileInput, LibraryAndDumpOnEveryCase)
{
    TempDir dir;
    std::vector<HostileCase> cases = MakeHostileCases(dir.path());
    InFolder(dir.path(), [&] {
        for (const HostileCase& c : cases) {
            Snapshot loaded;
            RunLibraryCase(c, &loaded);
            RunDumpCase(c, loaded);
            RunFieldsCase(c);
        }
    });
}

TEST(HostileInput, SpotChecksOfTheDumpOutput)
{
    TempDir dir;
    std::string ff = dir.File("all-ff.rpl");
    ASSERT_TRUE(WriteBytes(ff, FilledBytes(0xFF, Layout::FullSize)));
    DumpResult r = Dump({"--json", ff});
    ASSERT_EQ(r.status, 0);
    nlohmann::json doc = nlohmann::json::parse(r.out);
    const std::string ffText8 = [] {
        std::string s;
        for (int i = 0; i < 8; i++)
            s += "\xC3\xBF";  // 0xFF is y-diaeresis in Windows-1252
        return s;
    }();
    EXPECT_EQ(doc[0]["driver"], ffText8);
    EXPECT_EQ(doc[0]["direction"], "");
    EXPECT_EQ(doc[0]["laps"], "-1");
    EXPECT_EQ(doc[0]["gearRatios"]["1"], "");
    EXPECT_EQ(doc[0]["gearRatios"]["Final"], "");
    EXPECT_EQ(doc[0]["records"][7]["time"], "-00:00:01");

    // The name of 250 characters: the caption keeps its start and its end
    // (the extension) around "...", 255 characters in all.
    InFolder(dir.path(), [&] {
        ASSERT_TRUE(WriteReplayFile(LongName, BelievableFixture()));
        DumpResult n = Dump({"--json", LongName});
        ASSERT_EQ(n.status, 0) << n.err;
        std::string caption = nlohmann::json::parse(n.out)[0]["caption"];
        EXPECT_EQ(caption.size(), 255u);
        EXPECT_EQ(caption.compare(0, 20, "Tarvik : [nnnnnnnnnn"), 0) << caption;
        EXPECT_NE(caption.find("n...n"), std::string::npos) << caption;
        EXPECT_EQ(caption.compare(caption.size() - 10, 10, "nnnnn.rpl]"), 0) << caption;
    });
}

// Every seed file side by side in one --diff, in each form: a value per
// file in every field that differs, the odd places ascending and within
// the files, the CSV strict and as wide as the files and the field's name.
TEST(HostileInput, SeedFilesThroughDiffOfMany)
{
    TempDir dir;
    std::vector<HostileFile> seeds = SeedFiles();
    for (const HostileFile& seed : seeds)
        ASSERT_TRUE(WriteBytes(dir.File(seed.name + ".rpl"), seed.bytes)) << seed.name;
    DumpResult json = Dump({"--diff", "--json", dir.path()});
    ASSERT_EQ(json.status, 1) << json.err;
    nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out.substr(0, 300);
    const size_t count = seeds.size();
    ASSERT_EQ(doc["files"].size(), count);
    ASSERT_FALSE(doc["differences"].empty());
    for (const nlohmann::json& field : doc["differences"]) {
        EXPECT_EQ(field["values"].size(), count) << field["field"];
        const nlohmann::json& odd = field["odd"];
        ASSERT_FALSE(odd.empty()) << field["field"];
        EXPECT_LT(odd.size(), count) << field["field"];
        for (size_t k = 0; k < odd.size(); k++) {
            EXPECT_LT(odd[k].get<size_t>(), count) << field["field"];
            if (k > 0) {
                EXPECT_LT(odd[k - 1].get<size_t>(), odd[k].get<size_t>()) << field["field"];
            }
        }
    }
    for (const char* form : {"--csv", "--csv-raw"}) {
        DumpResult csv = Dump({"--diff", form, dir.path()});
        EXPECT_EQ(csv.status, 1) << form;
        std::vector<CsvRecord> records;
        std::string why;
        ASSERT_TRUE(ReadStrictCsv(csv.out, records, &why)) << form << ": " << why;
        ASSERT_EQ(records.size(), doc["differences"].size() + 1) << form;
        for (const CsvRecord& record : records)
            EXPECT_EQ(record.size(), count + 1) << form;
    }
    DumpResult text = Dump({"--diff", dir.path()});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out.rfind("Differences between ", 0), 0u) << text.out.substr(0, 300);
    // A line per field that differs, in order.
    size_t at = 0;
    for (const nlohmann::json& field : doc["differences"]) {
        at = text.out.find("\n" + field["field"].get<std::string>() + ": ", at);
        ASSERT_NE(at, std::string::npos) << field["field"];
        at++;
    }
}

// ---- files that vanish -----------------------------------------------------

TEST(HostileInput, FileVanishesBeforeTheLoad)
{
    // The viewer and tarvik-dump name a file that is gone by the time it
    // is opened: nothing is read and the summary stays as it was.
    TempDir dir;
    std::string path = dir.File("vanishing.rpl");
    ASSERT_TRUE(WriteReplayFile(path, BelievableFixture()));
    LoadEarlier();
    Snapshot before = Take();
    ASSERT_EQ(remove(path.c_str()), 0);
    testing::internal::CaptureStderr();
    ReplaySummary out = Summary;
    LoadResult result = LoadReplaySummary(TestPath(path).c_str(), out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.status, LoadStatus::NotFound);
    EXPECT_EQ(SummaryDiff(before.s, out), "");
}

TEST(HostileInput, FileReplacedAfterItWasReadGivesTheBytesRead)
{
    // A load reads the file once: the game saving another replay under the
    // same name while the passes run changes nothing of this load, and the
    // next load shows all of the new file.
    TempDir dir;
    std::string path = dir.File("rewritten.rpl");
    ReplayFixture first = BelievableFixture();
    ReplayFixture second = EarlierFixture();
    ASSERT_TRUE(WriteReplayFile(path, first));
    ReplayBytes bytes;
    ASSERT_EQ(ReadReplayFile(TestPath(path).c_str(), bytes).status, LoadStatus::Loaded);
    ASSERT_TRUE(WriteReplayFile(path, second));
    ReplaySummary fromBytes;
    SummarizeReplay(bytes, fromBytes);

    ASSERT_TRUE(WriteReplayFile(path, first));
    ASSERT_EQ(LoadPath(path), 0);
    EXPECT_EQ(SummaryDiff(Summary, fromBytes), "");

    ASSERT_TRUE(WriteReplayFile(path, second));
    ReplaySummary wholeFirst = Summary;
    ASSERT_EQ(LoadPath(path), 0);
    ReplaySummary wholeSecond = Summary;
    EXPECT_STREQ(wholeSecond.driverName, second.driver.c_str());
    EXPECT_STREQ(wholeSecond.records[0].name, second.records[0].name.c_str());
    EXPECT_STREQ(wholeFirst.driverName, first.driver.c_str());
    EXPECT_STREQ(wholeFirst.records[0].name, first.records[0].name.c_str());
}

#ifndef _WIN32
// The FIFO checks, run in the child: 0 when they hold, 1 when the library
// fails them, 2 when tarvik-dump does.
int CheckFifo(const std::string& fifo)
{
    alarm(5);
    ResetTestSummary();
    LoadPath(EarlierPath());
    Snapshot before = Take();
    ReplayBytes bytes;
    bool library = ReadReplayFile(fifo.c_str(), bytes).status == LoadStatus::NotRegularFile &&
                   LoadPath(fifo) == -1 &&
                   SummaryDiff(before.s, Summary).empty();
    // Not Dump(): it captures stderr, which the death test holds already.
    // The summary's text, then each form of --fields.
    bool dump = true;
    std::vector<std::vector<std::string>> modes(1);
    for (const std::vector<std::string>& mode : FieldsModeTable)
        modes.push_back(mode);
    for (std::vector<std::string> args : modes) {
        args.insert(args.begin(), "tarvik-dump");
        args.push_back(fifo);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        FILE* out = tmpfile();
        FILE* err = tmpfile();
        int status = RunDump(static_cast<int>(args.size()), argv.data(), out, err);
        std::string printed = ReadAllAndClose(out);
        dump = dump && status == 1 && (printed.empty() || printed == "[]\n") &&
               ReadAllAndClose(err) == "tarvik-dump: cannot open '" + fifo + "': Not a regular file\n";
    }
    return library ? (dump ? 0 : 2) : 1;
}

TEST(HostileInput, FifoIsRefusedWithoutWaiting)
{
    // Opening a FIFO for reading waits for a writer, perhaps forever. The
    // passes refuse it at once: each returns -1 and the summary stays as the
    // earlier file left it; tarvik-dump says it is not a regular file and
    // exits 1. The checks run in a child process with an alarm, so that a
    // pass that waits fails the test within 5 s instead of hanging it.
    TempDir dir;
    std::string fifo = dir.File("fifo.rpl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EarlierPath();  // made here, so that its folder is removed at exit
    EXPECT_EXIT(_exit(CheckFifo(fifo)), testing::ExitedWithCode(0), "");
}
#endif

// ---- a sparse file of 1 GiB ------------------------------------------------

TEST(HostileInput, SparseGigabyteFile)
{
    // Only the first 4,583 bytes hold fields: a file of 1 GiB whose first
    // bytes are the believable file's loads as the believable file does,
    // and quickly (nothing reads the rest).
    TempDir dir;
    std::string path = dir.File("huge.rpl");
    ASSERT_TRUE(WriteReplayFile(path, BelievableFixture()));
    const Snapshot believable = BelievableSummary();
    DumpResult small = Dump({"--json", path});
    std::error_code ec;
    fs::resize_file(path, 1ull << 30, ec);
    if (ec)
        GTEST_SKIP() << "the file system refuses a sparse 1 GiB file: " << ec.message();

    LoadEarlier();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadPath(path), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(SummaryDiff(believable.s, Summary), "");
    DumpResult huge = Dump({"--json", path});
    EXPECT_EQ(huge.status, 0);
    EXPECT_EQ(huge.out, small.out);
}

// ---- nothing written -------------------------------------------------------

struct FileState {
    uintmax_t size;
    fs::file_time_type written;
    std::string bytes;  // all of a small file; the first 64 KiB of a big one
};

// Every file and folder under dir. On Windows a folder past MAX_PATH cannot
// be listed: what is in it is left out (before and after alike).
std::map<std::string, FileState> FolderState(const std::string& dir)
{
    std::map<std::string, FileState> state;
    std::vector<fs::path> folders = {dir};
    while (!folders.empty()) {
        fs::path folder = folders.back();
        folders.pop_back();
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
#ifndef _WIN32
        EXPECT_FALSE(ec) << "cannot list " << folder << ": " << ec.message();
#endif
        for (; !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            FileState s = {};
            s.written = fs::last_write_time(path, ec);
            if (it->is_directory(ec)) {
                folders.push_back(path);
            } else {
                s.size = fs::file_size(path, ec);
                FILE* file = fopen(path.string().c_str(), "rb");
                if (file) {
                    std::vector<char> head(64 * 1024);
                    size_t got = fread(head.data(), 1, head.size(), file);
                    s.bytes.assign(head.data(), got);
                    fclose(file);
                }
            }
            state[fs::relative(path, dir, ec).string()] = s;
            ec.clear();
        }
    }
    return state;
}

TEST(HostileInput, NothingWritten)
{
    // Every hostile file through the library and tarvik-dump (text and
    // JSON): afterwards the folder holds the same files with the same bytes
    // and modification times, and nothing new. (The vanishing files are left
    // out: they are removed on purpose.)
    TempDir dir;
    std::vector<HostileCase> cases = MakeHostileCases(dir.path());
    std::string huge = dir.File("huge.rpl");
    std::error_code ec;
    if (WriteReplayFile(huge, BelievableFixture()))
        fs::resize_file(huge, 1ull << 30, ec);
    if (!ec) {
        HostileCase c;
        c.name = "sparse 1 GiB";
        c.path = huge;
        cases.push_back(c);
    }

    const std::map<std::string, FileState> before = FolderState(dir.path());
    InFolder(dir.path(), [&] {
        for (const HostileCase& c : cases) {
            HeldShut shut(c.path);
            testing::internal::CaptureStderr();
            if (c.heldShut)
                shut.Begin();
            LoadPath(c.path);
            if (c.heldShut)
                shut.End();
            testing::internal::GetCapturedStderr();
            Dump({c.path}, c.heldShut ? &shut : nullptr);
            Dump({"--json", c.path}, c.heldShut ? &shut : nullptr);
            for (std::vector<std::string> args : FieldsModeTable) {
                args.push_back(c.path);
                Dump(args, c.heldShut ? &shut : nullptr);
            }
        }
    });
    const std::map<std::string, FileState> after = FolderState(dir.path());

    EXPECT_GT(before.size(), 100u);
    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        if (now == after.end()) {
            ADD_FAILURE() << name << " disappeared";
            continue;
        }
        EXPECT_EQ(now->second.size, was.size) << name;
        EXPECT_TRUE(now->second.written == was.written) << name << ": modification time changed";
        EXPECT_TRUE(now->second.bytes == was.bytes) << name << ": bytes changed";
    }
    for (const auto& entry : after)
        EXPECT_EQ(before.count(entry.first), 1u) << entry.first << " appeared";
}

// ---- a folder of hostile entries -------------------------------------------

struct EntryState {
    bool folder;
    uintmax_t size;
    fs::file_time_type written;
};

// Every entry under dir, links looked at as links (never followed, so a
// loop ends) and nothing opened (a FIFO would wait).
std::map<std::string, EntryState> TreeState(const std::string& dir)
{
    std::map<std::string, EntryState> state;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end;
         !ec && it != end; it.increment(ec)) {
        EntryState e = {};
        fs::file_status status = it->symlink_status(ec);
        e.folder = fs::is_directory(status);
        if (fs::is_regular_file(status))
            e.size = it->file_size(ec);
        if (!fs::is_symlink(status))
            e.written = fs::last_write_time(it->path(), ec);
        state[fs::relative(it->path(), dir, ec).string()] = e;
        ec.clear();
    }
    return state;
}

size_t CountOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// A file's name after its folder's path, as the dump joined them.
std::string NameInFolder(const std::string& printed)
{
    size_t slash = printed.find_last_of("/\\");
    return slash == std::string::npos ? printed : printed.substr(slash + 1);
}

// Dates that are equal, before 1970 and 1980, in the future, and at the
// ends of what file systems keep (they may keep another: the one read
// back counts).
const int64_t SeedDateTable[] = {
    1777659725, 1777659725, 0, -1, 315532799, -2147483648LL, 4102444800LL, 15032385535LL, 1777659724,
};

// Every seed file in one folder, each with a date of the table, through
// --history and --progression in every form: each replay once, its date
// as read and in order, new bests as defined, the CSV strict, the steps
// each faster than the one before by their gain.
TEST(HostileInput, SeedFilesThroughHistoryAndProgression)
{
    TempDir dir;
    std::vector<HostileFile> seeds = SeedFiles();
    std::map<std::string, int64_t> dates;
    const size_t dateCount = sizeof SeedDateTable / sizeof SeedDateTable[0];
    for (size_t k = 0; k < seeds.size(); k++) {
        std::string path = dir.File(seeds[k].name + ".rpl");
        ASSERT_TRUE(WriteBytes(path, seeds[k].bytes)) << seeds[k].name;
        // A date the system cannot give a file (Wine refuses some before
        // 1970 and after 2038, or takes them and keeps the time of the
        // writing, which can still move as the write settles): such a file
        // gets a date it keeps. The dates it cannot hold are tested in memory.
        int64_t wanted = SeedDateTable[k % dateCount];
        ReplayBytes bytes;
        ReplayFileFacts facts;
        bool kept = SetFileDate(path, wanted);
        ASSERT_EQ(ReadReplayFileWithFacts(TestPath(path).c_str(), bytes, facts).status, LoadStatus::Loaded);
        if (!kept || facts.modified != wanted) {
            ASSERT_TRUE(SetFileDate(path, SeedDateTable[0])) << seeds[k].name;
            ASSERT_EQ(ReadReplayFileWithFacts(TestPath(path).c_str(), bytes, facts).status, LoadStatus::Loaded);
            ASSERT_EQ(facts.modified, SeedDateTable[0]) << seeds[k].name;
        }
        dates[seeds[k].name + ".rpl"] = facts.modified;
    }

    DumpResult json = Dump({"--history", "--json", dir.path()});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.stderrText, "");
    nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out.substr(0, 300);
    ASSERT_TRUE(doc.is_array());
    std::set<std::string> seen;
    for (const nlohmann::json& timeline : doc) {
        ASSERT_FALSE(timeline["replays"].empty());
        int64_t before = INT64_MIN;
        bool anyBest = false;
        int64_t best = 0;
        for (size_t k = 0; k < timeline["replays"].size(); k++) {
            const nlohmann::json& replay = timeline["replays"][k];
            std::string name = NameInFolder(replay["file"].get<std::string>());
            ASSERT_EQ(dates.count(name), 1u) << name;
            EXPECT_TRUE(seen.insert(name).second) << name << " twice";
            int64_t date = dates[name];
            EXPECT_GE(date, before) << name;
            before = date;
            char text[ReplayDateSize + 8];
            if (FormatReplayDate(date, text, sizeof text)) {
                EXPECT_EQ(replay["date"], std::string(text)) << name;
            } else {
                EXPECT_TRUE(replay["date"].is_null()) << name;
            }
            bool hasBest = !replay["ticks"].is_null();
            EXPECT_EQ(replay["best"].is_null(), !hasBest) << name;
            int64_t ticks = hasBest ? replay["ticks"].get<int64_t>() : 0;
            EXPECT_EQ(replay["new_best"].get<bool>(), hasBest && (!anyBest || ticks < best)) << name;
            if (hasBest && (!anyBest || ticks < best)) {
                best = ticks;
                anyBest = true;
            }
            if (k == 0) {
                EXPECT_TRUE(replay["changes"].empty()) << name;
            }
            for (const nlohmann::json& change : replay["changes"])
                EXPECT_NE(change["from"], change["to"]) << name << " " << change["field"];
        }
    }
    // As many replays as the boards count, copies once.
    DumpResult records = Dump({"--records", "--json", dir.path()});
    ASSERT_EQ(records.status, 0);
    size_t boardReplays = 0;
    for (const nlohmann::json& board : nlohmann::json::parse(records.out))
        boardReplays += board["replays"].get<size_t>();
    EXPECT_EQ(seen.size(), boardReplays);

    DumpResult csv = Dump({"--history", "--csv", dir.path()});
    EXPECT_EQ(csv.status, 0);
    std::vector<CsvRecord> rows;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(csv.out, rows, &why)) << why;
    ASSERT_EQ(rows.size(), seen.size() + 1);
    for (const CsvRecord& row : rows)
        EXPECT_EQ(row.size(), 11u);
    DumpResult text = Dump({"--history", dir.path()});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(CountOf(text.out, "\n  "), seen.size());

    DumpResult steps = Dump({"--progression", "--json", dir.path()});
    ASSERT_EQ(steps.status, 0) << steps.err;
    nlohmann::json progressions = nlohmann::json::parse(steps.out, nullptr, false);
    ASSERT_FALSE(progressions.is_discarded()) << steps.out.substr(0, 300);
    for (const nlohmann::json& progression : progressions) {
        int64_t before = INT64_MIN;
        for (size_t k = 0; k < progression["steps"].size(); k++) {
            const nlohmann::json& step = progression["steps"][k];
            std::string name = NameInFolder(step["file"].get<std::string>());
            ASSERT_EQ(dates.count(name), 1u) << name;
            EXPECT_GE(dates[name], before) << name;
            before = dates[name];
            EXPECT_FALSE(step["name"].get<std::string>().empty()) << name;
            if (k == 0) {
                EXPECT_TRUE(step["gain_ticks"].is_null());
            } else {
                int64_t gain = progression["steps"][k - 1]["ticks"].get<int64_t>() - step["ticks"].get<int64_t>();
                EXPECT_GT(gain, 0) << name;
                EXPECT_EQ(step["gain_ticks"].get<int64_t>(), gain) << name;
            }
        }
    }
    DumpResult stepsText = Dump({"--progression", dir.path()});
    EXPECT_EQ(stepsText.status, 0);
    EXPECT_EQ(CountOf(stepsText.out, "\n\n"), progressions.size() - 1);
}

TEST(HostileInput, FolderOfHostileEntries)
{
    // A folder as tarvik-dump's argument, with sub-folders: every entry a
    // replay's name can stand for. Files that can be read print, however
    // little they hold; what cannot be read is one line on the error stream;
    // nothing hangs and nothing is written.
    TempDir dir;
    const std::string root = dir.path();
    ASSERT_TRUE(WriteReplayFile(dir.File("good.rpl"), BelievableFixture()));
    ASSERT_TRUE(WriteBytes(dir.File("empty.rpl"), {}));
    ASSERT_TRUE(WriteBytes(dir.File("one byte.rpl"), {0x41}));
    ASSERT_TRUE(WriteBytes(dir.File("garbage.rpl"), RandomBytes(7, Layout::FullSize)));
    ASSERT_TRUE(WriteReplayFile(dir.File("ten-mb.rpl"), BelievableFixture()));
    std::error_code ec;
    fs::resize_file(dir.File("ten-mb.rpl"), 10u << 20, ec);
    ASSERT_FALSE(ec);
    fs::create_directory(dir.File("x.RPL"), ec);
    ASSERT_TRUE(WriteReplayFile((fs::path(root) / "x.RPL" / "inner.rpl").string(), BelievableFixture()));
    fs::create_directory(dir.File("empty folder"), ec);
    size_t readable = 6;
    size_t unreadable = 0;
    size_t copiesOfGood = 2;  // good.rpl and x.RPL/inner.rpl
#ifndef _WIN32
    fs::create_directory_symlink("..", fs::path(root) / "x.RPL" / "loop", ec);
    ASSERT_FALSE(ec);
    fs::create_symlink("nowhere.rpl", dir.File("dangling.rpl"), ec);
    ASSERT_FALSE(ec);
    ASSERT_EQ(mkfifo(dir.File("fifo.rpl").c_str(), 0600), 0);
    ASSERT_TRUE(WriteReplayFile(dir.File("new\nline.rpl"), BelievableFixture()));
    ASSERT_TRUE(WriteReplayFile(dir.File("\xFF\xFE not utf-8.rpl"), BelievableFixture()));
    readable += 2;
    unreadable += 2;
    copiesOfGood += 2;
#endif
    const std::map<std::string, EntryState> before = TreeState(root);

    DumpResult text = Dump({"-r", root});
    DumpResult json = Dump({"--json", "--recursive", root});
    DumpResult csv = Dump({"--csv", "-r", root});
    DumpResult fieldsText = Dump({"--fields", "-r", root});
    DumpResult fieldsJson = Dump({"--fields", "--json", "-r", root});
    for (const DumpResult* r : {&text, &json, &csv, &fieldsText, &fieldsJson}) {
        EXPECT_EQ(r->status, unreadable > 0 ? 1 : 0);
        EXPECT_EQ(CountOf(r->err, "tarvik-dump: cannot open '"), unreadable) << r->err;
#ifndef _WIN32
        EXPECT_NE(r->err.find("dangling.rpl': No such file or directory\n"), std::string::npos) << r->err;
        EXPECT_NE(r->err.find("fifo.rpl': Not a regular file\n"), std::string::npos) << r->err;
#endif
    }
    EXPECT_EQ(CountOf(text.out, "  Caption:"), readable) << text.out;
    nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json.out;
    ASSERT_TRUE(doc.is_array());
    EXPECT_EQ(doc.size(), readable);
    std::vector<CsvRecord> records;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(csv.out, records, &why)) << why;
    EXPECT_EQ(records.size(), readable + 1);  // and the header
    // Each readable file's ranges, the 10 MB one saying what it does not read.
    EXPECT_EQ(CountOf(fieldsText.out, "\n      0 0x000 "), readable) << fieldsText.out.substr(0, 300);
    EXPECT_NE(fieldsText.out.find("ten-mb.rpl\n  10485760 bytes; the 10481177 bytes after the first 4583 are not read\n"),
              std::string::npos);
    nlohmann::json fields = nlohmann::json::parse(fieldsJson.out, nullptr, false);
    ASSERT_FALSE(fields.is_discarded()) << fieldsJson.out.substr(0, 300);
    ASSERT_EQ(fields.size(), readable);
    for (const nlohmann::json& file : fields)
        EXPECT_EQ(file["ranges"].size(), FieldRanges().size()) << file["file"];

    // --diff of the same folder: any file that cannot be read is trouble,
    // named, with nothing printed; else a column per readable file.
    DumpResult diff = Dump({"--diff", "--json", "-r", root});
    EXPECT_EQ(CountOf(diff.err, "tarvik-dump: cannot open '"), unreadable) << diff.err;
    if (unreadable > 0) {
        EXPECT_EQ(diff.status, 2);
        EXPECT_EQ(diff.out, "");
    } else {
        EXPECT_EQ(diff.status, 1);
        nlohmann::json many = nlohmann::json::parse(diff.out, nullptr, false);
        ASSERT_FALSE(many.is_discarded()) << diff.out.substr(0, 300);
        EXPECT_EQ(many["files"].size(), readable);
    }

    // The boards and the copies of the same folder: the same files read,
    // the same lines on the error stream. The 10 MB file begins with good's
    // bytes but is no copy of it; good's copies count once.
    DumpResult boards = Dump({"--records", "--json", "-r", root});
    DumpResult copies = Dump({"--copies", "--json", "-r", root});
    for (const DumpResult* r : {&boards, &copies}) {
        EXPECT_EQ(r->status, unreadable > 0 ? 1 : 0);
        EXPECT_EQ(CountOf(r->err, "tarvik-dump: cannot open '"), unreadable) << r->err;
    }
    nlohmann::json board = nlohmann::json::parse(boards.out, nullptr, false);
    ASSERT_TRUE(board.is_array() && board.size() == 1u) << boards.out;
    EXPECT_EQ(board[0]["replays"], 2) << boards.out;
    EXPECT_EQ(board[0]["records"].size(), 8u) << boards.out;
    // Through time: the same files, the same lines on the error stream;
    // good's copies and the 10 MB file (the same values) one timeline.
    DumpResult history = Dump({"--history", "--json", "-r", root});
    DumpResult progression = Dump({"--progression", "--json", "-r", root});
    for (const DumpResult* r : {&history, &progression}) {
        EXPECT_EQ(r->status, unreadable > 0 ? 1 : 0);
        EXPECT_EQ(CountOf(r->err, "tarvik-dump: cannot open '"), unreadable) << r->err;
    }
    nlohmann::json timelines = nlohmann::json::parse(history.out, nullptr, false);
    ASSERT_TRUE(timelines.is_array() && timelines.size() == 1u) << history.out;
    EXPECT_EQ(timelines[0]["replays"].size(), 2u) << history.out;
    nlohmann::json steps = nlohmann::json::parse(progression.out, nullptr, false);
    ASSERT_TRUE(steps.is_array() && steps.size() == 1u) << progression.out;
    EXPECT_EQ(steps[0]["steps"].size(), 1u) << progression.out;
    nlohmann::json groups = nlohmann::json::parse(copies.out, nullptr, false);
    ASSERT_TRUE(groups.is_array() && groups.size() == 1u) << copies.out;
    EXPECT_EQ(groups[0]["size"], Layout::FullSize);
    EXPECT_EQ(groups[0]["files"].size(), copiesOfGood) << copies.out;

    const std::map<std::string, EntryState> after = TreeState(root);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        ASSERT_NE(now, after.end()) << name << " disappeared";
        EXPECT_EQ(now->second.folder, was.folder) << name;
        EXPECT_EQ(now->second.size, was.size) << name;
        EXPECT_TRUE(now->second.written == was.written) << name << ": modification time changed";
    }
}

}  // namespace
