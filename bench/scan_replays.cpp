// The folder scan against the floor of what it must do, for bench/scan_bench.sh:
//
//   scan-replays scan DIR [THREADS]  ScanReplayFolder over DIR: rows
//                           counted; the files read on THREADS threads
//                           (1 when not given)
//   scan-replays read DIR   the floor: DIR listed, then each .rpl opened,
//                           read (4,583 bytes at most) and closed
//   scan-replays board DIR  the scan, each replay's records pooled as its
//                           row comes, and the boards merged (as the list
//                           window's board of best times does)
//
// Prints the count of files and the microseconds the work took (the
// program's start and end not included), tab-separated.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "records_board.h"
#include "replay_scan.h"

namespace {

long ScanFolder(const char* folder, int threads)
{
    long rows = 0;
    long replays = 0;
    ScanOptions options;
    options.threads = threads;
    options.row = [&](ScanRow& row) {
        rows++;
        if (row.state == RowState::Replay)
            replays++;
    };
    ScanResult result = ScanReplayFolder(folder, options);
    if (!result.problems.empty() || replays == 0)
        return -1;
    return rows;
}

long BoardFolder(const char* folder)
{
    long rows = 0;
    RecordPool pool;
    ScanOptions options;
    options.row = [&](ScanRow& row) {
        rows++;
        if (row.state == RowState::Replay)
            PoolReplay(pool, row.summary);
    };
    ScanResult result = ScanReplayFolder(folder, options);
    if (!result.problems.empty() || pool.replays.empty())
        return -1;
    std::vector<RecordBoard> boards = MergeRecordBoards(pool, {}, {});
    return boards.empty() ? -1 : rows;
}

long ReadFolder(const char* folder)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return -1;
    long files = 0;
    unsigned char data[4583];
    std::string base = std::string(folder) + "/";
    while (struct dirent* entry = readdir(dir)) {
        size_t length = strlen(entry->d_name);
        if (length < 4 || strcasecmp(entry->d_name + length - 4, ".rpl") != 0)
            continue;
        int fd = open((base + entry->d_name).c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        if (read(fd, data, sizeof data) > 0)
            files++;
        close(fd);
    }
    closedir(dir);
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    bool scan = argc == 4 && strcmp(argv[1], "scan") == 0 && atoi(argv[3]) >= 1;
    if ((argc != 3 && !scan) || (strcmp(argv[1], "scan") != 0 && strcmp(argv[1], "read") != 0 && strcmp(argv[1], "board") != 0)) {
        fputs("Usage: scan-replays scan DIR [THREADS] | read DIR | board DIR\n", stderr);
        return 2;
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int threads = argc == 4 ? atoi(argv[3]) : 1;
    long count = strcmp(argv[1], "scan") == 0    ? ScanFolder(argv[2], threads)
                 : strcmp(argv[1], "board") == 0 ? BoardFolder(argv[2])
                                                 : ReadFolder(argv[2]);
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now();
    if (count < 0) {
        fprintf(stderr, "scan-replays: cannot %s '%s'\n", argv[1], argv[2]);
        return 1;
    }
    long long us = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    printf("%ld\t%lld\n", count, us);
    return 0;
}
