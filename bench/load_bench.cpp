// One load of a complete replay, as the window runs it (the three passes),
// against the floor: one open, one read of the bytes the passes reach, one
// close of the same file. The three passes each open the file by design, so
// the floor taken three times is shown too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "fixture_writer.h"
#include "replay_layout.h"
#include "replay_summary.h"
#include "temp_dir.h"

namespace {

// A scratch folder holding one complete replay for the whole run.
struct BenchReplay {
    TempDir dir;
    std::string path = dir.File("bench.rpl");
    bool written = WriteReplayFile(path, BelievableFixture());
};

const BenchReplay& Replay()
{
    static const BenchReplay replay;
    return replay;
}

void BM_LoadReplaySummary(benchmark::State& state)
{
    const char* path = Replay().path.c_str();
    if (!Replay().written)
        state.SkipWithError("cannot write the replay");
    ReplaySummary summary;
    for (auto _ : state) {
        LoadResult result = LoadReplaySummary(path, summary);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(summary);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadReplaySummary);

ssize_t OpenReadClose(const char* path, unsigned char* bytes, size_t size)
{
    int fd = open(path, O_RDONLY);
    ssize_t got = read(fd, bytes, size);
    close(fd);
    return got;
}

void BM_OpenReadCloseFloor(benchmark::State& state)
{
    const char* path = Replay().path.c_str();
    unsigned char bytes[Layout::FullSize];
    for (auto _ : state) {
        ssize_t got = OpenReadClose(path, bytes, sizeof bytes);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_OpenReadCloseFloor);

// The floor with the look at the file's type that the load takes before
// reading (a FIFO or a device is refused unread).
void BM_OpenStatReadCloseFloor(benchmark::State& state)
{
    const char* path = Replay().path.c_str();
    unsigned char bytes[Layout::FullSize];
    for (auto _ : state) {
        int fd = open(path, O_RDONLY);
        struct stat info;
        int looked = fstat(fd, &info);
        ssize_t got = read(fd, bytes, sizeof bytes);
        close(fd);
        benchmark::DoNotOptimize(looked);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_OpenStatReadCloseFloor);

// The three passes alone, on bytes read once: what the load adds to the
// floor besides the look at the file's type.
void BM_SummarizeReplay(benchmark::State& state)
{
    ReplayBytes bytes;
    if (ReadReplayFile(Replay().path.c_str(), bytes).status != LoadStatus::Loaded)
        state.SkipWithError("cannot read the replay");
    ReplaySummary summary;
    for (auto _ : state) {
        SummarizeReplay(bytes, summary);
        benchmark::DoNotOptimize(summary);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SummarizeReplay);


}  // namespace
