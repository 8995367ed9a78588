// Folder scans on a pool of reading threads: the same rows in the same
// order on one thread as on many, a cancel that ends them all, and files
// deleted, renamed and written again while many threads read them. Run
// under ThreadSanitizer too (the tsan stage of scripts/test).
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fixture_writer.h"
#include "hostile_files.h"
#include "read_pool.h"
#include "replay_scan.h"
#include "temp_dir.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

struct ThreadScan {
    ScanResult result;
    std::vector<ScanRow> rows;
};

ThreadScan ScanOn(const std::string& folder, int threads, const std::atomic<bool>* cancel = nullptr,
                  const std::function<void(const ScanRow&)>& each = nullptr, bool keepBytes = false)
{
    ThreadScan out;
    ScanOptions options;
    options.recursive = true;
    options.hashHeads = true;
    options.keepBytes = keepBytes;
    options.threads = threads;
    options.cancel = cancel;
    options.row = [&](ScanRow& row) {
        if (each)
            each(row);
        out.rows.push_back(std::move(row));
    };
    out.result = ScanReplayFolder(TestPath(folder).c_str(), options);
    return out;
}

ReplayFixture NamedFixture(const std::string& driver, int k)
{
    ReplayFixture f = BelievableFixture();
    f.driver = driver;
    f.laps = 1 + k % 7;
    f.records[k % 8].firstTicks = 5000 + k;
    return f;
}

std::string Narrow(const PathString& path)
{
    std::string out;
    for (PathChar c : path)
        out += static_cast<char>(c);
    return out;
}

// The one thing of a row a test compares: every field that a wrong or
// mixed-up read would change.
std::string RowText(const ScanRow& row)
{
    char numbers[160];
    snprintf(numbers, sizeof numbers, " size %llu modified %lld state %d why %d status %d error %d hash %016llx laps %d",
             static_cast<unsigned long long>(row.size), static_cast<long long>(row.modified),
             static_cast<int>(row.state), static_cast<int>(row.why), static_cast<int>(row.result.status),
             row.result.error, static_cast<unsigned long long>(row.headHash), row.summary.laps);
    return Narrow(row.path) + "|" + Narrow(row.relative) + numbers + " driver " + row.summary.driverName;
}

// The hostile seed files, a 10 MB file, and many small replays in a tree.
void WriteMixedTree(const std::string& root, int replays)
{
    std::error_code ec;
    fs::create_directories(fs::path(root) / "a" / "b", ec);
    for (const HostileFile& file : SeedFiles())
        ASSERT_TRUE(WriteBytes((fs::path(root) / (file.name + ".rpl")).string(), file.bytes));
    std::string ten = (fs::path(root) / "ten-mb.rpl").string();
    ASSERT_TRUE(WriteReplayFile(ten, BelievableFixture()));
    fs::resize_file(ten, 10u << 20, ec);
    for (int k = 0; k < replays; k++) {
        const char* folder = k % 3 == 0 ? "a" : k % 7 == 0 ? "a/b" : ".";
        std::string name = "r" + std::to_string(k);
        ASSERT_TRUE(WriteReplayFile((fs::path(root) / folder / (name + ".rpl")).string(), NamedFixture(name, k)));
    }
#ifndef _WIN32
    fs::create_symlink("nowhere.rpl", fs::path(root) / "dangling.rpl", ec);
    ASSERT_EQ(mkfifo((fs::path(root) / "fifo.rpl").c_str(), 0600), 0);
#endif
}

// Work of about n steps that the compiler cannot leave out.
void Busy(int n)
{
    volatile int sink = 0;
    for (int k = 0; k < n; k++)
        sink = sink + k;
}

TEST(ReadPool, EveryItemReadOnceIntoItsSlotAndTakenInOrder)
{
    // The reads slow or the takes slow (the pool's threads then wait for
    // room, again and again), few items or many, few threads or many:
    // each item read once into its own slot, never overwritten before it
    // is taken, and taken in order.
    // With ReadWindow's slots (slotsPerThread 0) or a window of another
    // size: the fewest slots, and more than the items.
    const struct {
        int threads;
        size_t count;
        int readWork;
        int takeWork;
        size_t slotsPerThread;
    } poolTable[] = {
        {2, 5000, 0, 0, 0},      {3, 5000, 2000, 0, 0}, {4, 20000, 0, 500, 0},  {8, 20000, 50, 50, 0},
        {16, 50000, 0, 100, 0},  {16, 20000, 500, 0, 0}, {16, 3, 0, 0, 0},      {5, 1, 0, 0, 0},
        {MaxReadThreads, 30000, 0, 0, 0},
        {2, 5000, 0, 200, 1},    {8, 20000, 100, 0, 2}, {16, 50000, 0, 50, 64}, {16, 20000, 300, 0, 64},
        {4, 100, 0, 0, 64},
    };
    for (const auto& c : poolTable) {
        int threads = ThreadsForItems(c.threads, c.count);
        size_t window = c.slotsPerThread == 0 ? ReadWindow(threads) : ReadWindow(threads, c.slotsPerThread);
        std::vector<size_t> slots(window, static_cast<size_t>(-1));
        std::vector<std::atomic<int>> reads(c.count);
        size_t expected = 10;
        bool inOrder = true;
        ReadItem read = [&](size_t index, size_t slot) {
            Busy(c.readWork);
            reads[index - 10]++;
            slots[slot] = index;
        };
        TakeItem take = [&](size_t index, size_t slot) {
            inOrder = inOrder && index == expected && slot < window && slots[slot] == index;
            expected++;
            Busy(c.takeWork);
            return true;
        };
        size_t took = c.slotsPerThread == 0 ? ReadInOrder(10, c.count, c.threads, nullptr, read, take)
                                            : ReadInOrderWithin(window, 10, c.count, c.threads, nullptr, read, take);
        EXPECT_EQ(took, c.count) << c.threads << " threads, " << c.count;
        EXPECT_TRUE(inOrder) << c.threads << " threads, " << c.count;
        size_t once = 0;
        for (const std::atomic<int>& r : reads)
            once += r.load() == 1;
        EXPECT_EQ(once, c.count) << c.threads << " threads, " << c.count;
    }
}

TEST(ReadPool, TakeThatStopsEndsThePool)
{
    for (int threads : {1, 4, 16}) {
        size_t taken = 0;
        size_t took = ReadInOrder(0, 10000, threads, nullptr, [](size_t, size_t) {},
                                  [&](size_t index, size_t) {
                                      taken++;
                                      return index < 99;
                                  });
        EXPECT_EQ(took, 100u) << threads;
        EXPECT_EQ(taken, 100u) << threads;
    }
}

TEST(ScanThreads, SameRowsInTheSameOrderOnAnyNumberOfThreads)
{
    TempDir dir;
    // Enough files that the larger folders are sorted on several threads
    // too, in runs of an odd number as well.
    WriteMixedTree(dir.path(), 6000);
    // Rows without their bytes (read into each thread's own) and with them
    // (each slot's own until its row is taken): every row's bytes are its
    // own file's, the same as one thread's.
    for (bool keepBytes : {false, true}) {
        std::vector<std::string> bytesSeen;
        auto bytesOf = [&bytesSeen, keepBytes](const ScanRow& row) {
            EXPECT_EQ(row.bytes != nullptr, keepBytes && row.state != RowState::Unreadable) << Narrow(row.relative);
            std::string text = "none";
            if (row.bytes)
                text = std::to_string(row.bytes->length) + " " + std::to_string(HashReplayBytes(*row.bytes));
            bytesSeen.push_back(text);
        };
        ThreadScan one = ScanOn(dir.path(), 1, nullptr, bytesOf, keepBytes);
        ASSERT_GT(one.rows.size(), 6000u);
        std::vector<std::string> want;
        for (size_t k = 0; k < one.rows.size(); k++)
            want.push_back(RowText(one.rows[k]) + " bytes " + bytesSeen[k]);
        for (int threads : {2, 3, 8, MaxReadThreads, 64}) {
            bytesSeen.clear();
            ThreadScan many = ScanOn(dir.path(), threads, nullptr, bytesOf, keepBytes);
            EXPECT_FALSE(many.result.cancelled);
            EXPECT_EQ(many.result.rows, one.result.rows) << threads;
            ASSERT_EQ(many.rows.size(), want.size()) << threads;
            for (size_t k = 0; k < want.size(); k++)
                ASSERT_EQ(RowText(many.rows[k]) + " bytes " + bytesSeen[k], want[k])
                    << threads << " threads, row " << k << (keepBytes ? ", bytes kept" : "");
        }
    }
}

TEST(ScanThreads, NamesOfOneFolderInTheOrderOfOneSortOnAnyNumberOfThreads)
{
    // Many names that the natural order holds close or equal (numbers with
    // and without leading zeros, letters in both cases, periods and
    // numbers side by side), sorted in runs on several threads and merged:
    // the order is that of one sort of the whole.
    // (Names that differ only in case are one file on Windows.)
    const char* patternTable[] = {
        "r%d.rpl", "r%04d.rpl", "r%d.x.rpl", "r.%d.rpl", "r%d_%d.rpl", "%da.Rpl",
#ifndef _WIN32
        "R%d.RPL",
#endif
    };
    TempDir dir;
    for (int k = 0; k < 700; k++) {
        for (const char* pattern : patternTable) {
            char name[64];
            snprintf(name, sizeof name, pattern, k, k % 10);
            ASSERT_TRUE(WriteBytes(dir.File(name), {static_cast<unsigned char>(k)}));
        }
    }
    std::vector<PathString> want = ReplayNamesInFolder(TestPath(dir.path()).c_str());
    ASSERT_EQ(want.size(), 700u * (sizeof patternTable / sizeof patternTable[0]));
    for (int threads : {1, 2, 3, 5, 16}) {
        ThreadScan scan = ScanOn(dir.path(), threads);
        ASSERT_EQ(scan.rows.size(), want.size()) << threads;
        for (size_t k = 0; k < want.size(); k++)
            ASSERT_EQ(Narrow(scan.rows[k].relative), Narrow(want[k])) << threads << " threads, row " << k;
    }
}

TEST(ScanThreads, CancelEndsTheScanBetweenTwoRows)
{
    // A cancel from the row's callback (on the scanning thread) and one
    // from another thread: no row after it, and the call returns.
    TempDir dir;
    WriteMixedTree(dir.path(), 400);
    std::atomic<bool> cancel(false);
    bool after = false;
    ThreadScan stopped = ScanOn(dir.path(), 8, &cancel, [&](const ScanRow&) {
        after = cancel.load();
        if (!cancel.load())
            cancel = true;
    });
    EXPECT_TRUE(stopped.result.cancelled);
    EXPECT_EQ(stopped.rows.size(), 1u);
    EXPECT_FALSE(after);

    for (int delayUs : {0, 200, 2000}) {
        std::atomic<bool> later(false);
        std::thread canceller([&later, delayUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            later = true;
        });
        size_t seenAfter = 0;
        ThreadScan cut = ScanOn(dir.path(), 8, &later, [&](const ScanRow&) { seenAfter += later.load() ? 1 : 0; });
        canceller.join();
        // At most the row whose take had begun when the cancel came.
        EXPECT_LE(seenAfter, 1u) << delayUs;
        if (cut.result.cancelled) {
            EXPECT_LT(cut.rows.size(), 400u + SeedFiles().size());
        }
    }
}

TEST(ScanThreads, FilesDeletedRenamedAndRewrittenWhileManyThreadsRead)
{
    // While a scan of many threads runs, another thread deletes, renames
    // away and back, and writes again (shorter, then whole) the files.
    // Every row is its own file's: its driver is its name or its name's
    // second version (or nothing, read while being written), or a clear
    // reason it could not be read.
    TempDir dir;
    const int count = 300;
    for (int k = 0; k < count; k++) {
        std::string name = "f" + std::to_string(k);
        ASSERT_TRUE(WriteReplayFile(dir.File(name + ".rpl"), NamedFixture(name, k)));
    }
    std::atomic<bool> done(false);
    std::thread changer([&] {
        for (int round = 0; !done.load(); round++) {
            int k = (round * 37) % count;
            std::string name = "f" + std::to_string(k);
            std::string path = dir.File(name + ".rpl");
            std::error_code ec;
            switch (round % 4) {
            case 0:
                fs::remove(path, ec);
                break;
            case 1:
                WriteReplayFile(path, NamedFixture(name + "-v2", k), 200);
                WriteReplayFile(path, NamedFixture(name + "-v2", k));
                break;
            case 2:
                fs::rename(path, path + ".away", ec);
                fs::rename(path + ".away", path, ec);
                break;
            default:
                WriteReplayFile(path, NamedFixture(name, k));
                break;
            }
        }
    });
    for (int scan = 0; scan < 6; scan++) {
        ThreadScan many = ScanOn(dir.path(), 16);
        EXPECT_FALSE(many.result.cancelled);
        for (const ScanRow& row : many.rows) {
            std::string relative = Narrow(row.relative);
            std::string name = relative.substr(0, relative.size() - 4);
            if (row.state == RowState::Unreadable) {
                EXPECT_TRUE(row.result.status == LoadStatus::NotFound || row.result.status == LoadStatus::CannotRead)
                    << relative;
                EXPECT_EQ(row.summary.driverName[0], '\0') << relative;
                continue;
            }
            std::string driver = row.summary.driverName;
            EXPECT_TRUE(driver.empty() || driver == name || driver == name + "-v2")
                << relative << " holds " << driver;
        }
    }
    done = true;
    changer.join();
}

}  // namespace
