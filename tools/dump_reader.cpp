// The files named, read on the pool of reading threads.
#include "dump_reader.h"

#include <vector>

#include "native_path.h"
#include "read_pool.h"

void ReadNamedFiles(int count, char** args, int threads, const std::function<void(NamedFile& file)>& prepare,
                    const std::function<void(NamedFile& file)>& take)
{
    if (count <= 0)
        return;
    threads = ThreadsForItems(threads, static_cast<size_t>(count));
    std::vector<NamedFile> slots(ReadWindow(threads));
    ReadItem read = [&](size_t index, size_t slot) {
        NamedFile& file = slots[slot];
        file.arg = args[index];
        file.path = NativePath(file.arg);
        file.result = ReadReplayFileWithFacts(file.path.c_str(), file.bytes, file.facts);
        if (file.result.status != LoadStatus::Loaded)
            return;
        SummarizeReplay(file.bytes, file.summary);
        if (prepare)
            prepare(file);
    };
    TakeItem give = [&](size_t, size_t slot) {
        take(slots[slot]);
        return true;
    };
    ReadInOrder(0, static_cast<size_t>(count), threads, nullptr, read, give);
}
