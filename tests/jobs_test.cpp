// tarvik-dump reads files on a pool of threads (-j N): every form, over the
// sample, the hostile files and a generated folder, gives the same output,
// the same lines on both error streams and the same exit status with one
// thread as with eight. Natively and, in the Windows build, under Wine.
#include <gtest/gtest.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dump_runner.h"
#include "fixture_writer.h"
#include "hostile_files.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every form of the dump, each over every input below.
const std::vector<std::string> FormTable[] = {
    {},
    {"--json"},
    {"--csv"},
    {"--csv-raw"},
    {"--fields"},
    {"--fields", "--json"},
    {"--records"},
    {"--records", "--json"},
    {"--records", "--csv"},
    {"--records", "--html"},
    {"--records", "--per-driver"},
    {"--copies"},
    {"--copies", "--json"},
    {"--diff"},
    {"--diff", "--json"},
    {"--diff", "--csv"},
    {"--history"},
    {"--history", "--json"},
    {"--history", "--csv"},
    {"--progression"},
    {"--progression", "--json"},
};

const char* const TrackIdTable[] = {"alps", "Forest", "castle", "canyon", "monaco2", "nowhere"};

// A replay unlike its neighbours: its driver, car, track, laps, tuning and
// record times all follow from k, so that a file read into another's place
// shows.
ReplayFixture VariedFixture(int k)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "Driver " + std::to_string(k);
    f.car = k % 3 == 0 ? "Lancia Stratos" : "Audi Quattro";
    f.trackId = TrackIdTable[k % 6];
    f.laps = 1 + k % 9;
    f.mirrored = k % 2;
    f.backward = (k / 2) % 2;
    f.brakeBalance = static_cast<int16_t>(20 + k % 60);
    f.downforceLeft = k % 20;
    for (int r = 0; r < 8; r++) {
        f.records[r].name = r == k % 8 ? f.driver : f.records[r].name;
        f.records[r].firstTicks = 5800 + 13 * ((k * 7 + r) % 50) + r;
        f.records[r].secondTicks = 6000 + 11 * ((k * 5 + r) % 50) + r;
    }
    if (k % 17 == 0)
        f.gears[k % 8] = 12345;  // a gear value that is not the game's
    return f;
}

// A folder of count varied replays in three levels, with copies of some
// (bytes the same under another name), short files and names that sort
// by number ("r2" before "r10"). Returns the files' paths, by number.
std::vector<std::string> WriteGeneratedFolder(const std::string& root, int count)
{
    std::vector<std::string> paths;
    std::error_code ec;
    fs::create_directories(fs::path(root) / "sub" / "deeper", ec);
    for (int k = 0; k < count; k++) {
        const char* folder = k % 5 == 0 ? "sub" : k % 11 == 0 ? "sub/deeper" : ".";
        fs::path path = fs::path(root) / folder / ("r" + std::to_string(k) + ".rpl");
        int source = k % 23 == 0 ? 0 : k;  // copies of the first
        long size = k % 41 == 7 ? 700 : -1;               // cut short
        EXPECT_TRUE(WriteReplayFile(path.string(), VariedFixture(source), size)) << path;
        paths.push_back(path.string());
    }
    return paths;
}

// The hostile seed files, and entries of every kind a replay's name can
// stand for.
void WriteHostileFolder(const std::string& root)
{
    std::error_code ec;
    fs::create_directories(fs::path(root) / "x.RPL", ec);
    for (const HostileFile& file : SeedFiles())
        ASSERT_TRUE(WriteBytes((fs::path(root) / (file.name + ".rpl")).string(), file.bytes)) << file.name;
    std::string ten = (fs::path(root) / "ten-mb.rpl").string();
    ASSERT_TRUE(WriteReplayFile(ten, BelievableFixture()));
    fs::resize_file(ten, 10u << 20, ec);
    ASSERT_FALSE(ec);
    ASSERT_TRUE(WriteReplayFile((fs::path(root) / "x.RPL" / "inner.rpl").string(), BelievableFixture()));
#ifndef _WIN32
    fs::create_symlink("nowhere.rpl", fs::path(root) / "dangling.rpl", ec);
    ASSERT_FALSE(ec);
    fs::create_directory_symlink("..", fs::path(root) / "x.RPL" / "loop", ec);
    ASSERT_FALSE(ec);
    ASSERT_EQ(mkfifo((fs::path(root) / "fifo.rpl").c_str(), 0600), 0);
#endif
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs each form over args with -j 1 and -j 8 and compares everything the
// two give. Returns how many of the one-thread runs printed something, so
// that the caller can tell the comparisons were not of empty output.
int ExpectSameWithEightThreads(const std::vector<std::string>& args, const std::string& what)
{
    int printed = 0;
    for (const std::vector<std::string>& form : FormTable) {
        std::string named = what;
        for (const std::string& option : form)
            named += " " + option;
        DumpResult one = RunDumpInProcess(Joined(Joined({"-j", "1"}, form), args));
        DumpResult eight = RunDumpInProcess(Joined(Joined({"--jobs", "8"}, form), args));
        EXPECT_EQ(one.status, eight.status) << named;
        EXPECT_TRUE(one.out == eight.out) << named << ": the output differs";
        EXPECT_EQ(one.err, eight.err) << named;
        EXPECT_EQ(one.stderrText, eight.stderrText) << named;
        printed += !one.out.empty();
    }
    return printed;
}

const int FormCount = static_cast<int>(sizeof FormTable / sizeof FormTable[0]);

TEST(DumpThreads, GeneratedFolderTheSameOnOneThreadAndOnEight)
{
    TempDir dir;
    WriteGeneratedFolder(dir.path(), 600);
    EXPECT_EQ(ExpectSameWithEightThreads({"-r", dir.path()}, "generated"), FormCount);
}

TEST(DumpThreads, HostileFolderTheSameOnOneThreadAndOnEight)
{
    TempDir dir;
    WriteHostileFolder(dir.path());
    // --diff of a folder with unreadable entries prints nothing (trouble).
    int printed = ExpectSameWithEightThreads({"-r", dir.path()}, "hostile");
#ifdef _WIN32
    EXPECT_EQ(printed, FormCount);
#else
    EXPECT_EQ(printed, FormCount - 3);
#endif
}

TEST(DumpThreads, FilesNamedOneByOneTheSameOnOneThreadAndOnEight)
{
    // The sample, many files named on their own (some twice), one that is
    // missing, and a folder among them: each read on the pool in turn.
    TempDir dir;
    std::vector<std::string> written = WriteGeneratedFolder(dir.File("gen"), 200);
    std::vector<std::string> args = {TARVIK_SAMPLE_FILE};
    for (size_t k = 0; k < written.size(); k += 2)
        args.push_back(written[k]);
    args.push_back(dir.File("missing.rpl"));
    args.push_back((fs::path(dir.File("gen")) / "sub").string());
    args.push_back(TARVIK_SAMPLE_FILE);
    EXPECT_EQ(ExpectSameWithEightThreads(args, "files named"), FormCount - 3);
    // Without the missing file, --diff compares and prints too.
    args.erase(args.end() - 3);
    EXPECT_EQ(ExpectSameWithEightThreads(args, "files named, none missing"), FormCount);
}

// The replays of the large folder: TARVIK_GENERATED_REPLAYS of them (the
// ThreadSanitizer stage asks for 10,000), else 2,000.
int LargeFolderReplays()
{
    const char* count = getenv("TARVIK_GENERATED_REPLAYS");
    int replays = count ? atoi(count) : 0;
    return replays > 0 ? replays : 2000;
}

TEST(DumpThreads, LargeFolderTheSameOnOneThreadAndOnSixteen)
{
    // Many more files than the pool's window: the text, the boards and the
    // copies of a large tree.
    TempDir dir;
    WriteGeneratedFolder(dir.path(), LargeFolderReplays());
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{}, {"--records", "--json"}, {"--copies"}}) {
        DumpResult one = RunDumpInProcess(Joined(Joined({"-j", "1"}, form), {"-r", dir.path()}));
        DumpResult many = RunDumpInProcess(Joined(Joined({"-j", "16"}, form), {"-r", dir.path()}));
        std::string named = form.empty() ? "text" : form[0];
        EXPECT_EQ(one.status, 0) << named;
        EXPECT_FALSE(one.out.empty()) << named;
        EXPECT_EQ(one.status, many.status) << named;
        EXPECT_TRUE(one.out == many.out) << named << ": the output differs";
        EXPECT_EQ(one.err, many.err) << named;
        EXPECT_EQ(one.stderrText, many.stderrText) << named;
    }
}

TEST(DumpThreads, JobsTakeANumberFromOne)
{
    const struct {
        std::vector<std::string> args;
        int status;
    } jobsTable[] = {
        {{"-j", "0", TARVIK_SAMPLE_FILE}, 2},
        {{"-j", "x", TARVIK_SAMPLE_FILE}, 2},
        {{"--jobs", "-3", TARVIK_SAMPLE_FILE}, 2},
        {{"-j"}, 2},
        {{"-j4", TARVIK_SAMPLE_FILE}, 0},
        {{"--jobs=3", TARVIK_SAMPLE_FILE}, 0},
        {{"-j", "500", TARVIK_SAMPLE_FILE}, 0},  // as many as a pool has
    };
    DumpResult plain = RunDumpInProcess({TARVIK_SAMPLE_FILE});
    ASSERT_EQ(plain.status, 0);
    for (const auto& c : jobsTable) {
        DumpResult r = RunDumpInProcess(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        if (c.status == 0)
            EXPECT_EQ(r.out, plain.out);
        else
            EXPECT_NE(r.err.find("tarvik-dump: -j takes a number"), std::string::npos) << r.err;
    }
}

}  // namespace
