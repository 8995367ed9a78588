// The order in which a load fills a summary.
#include "replay_summary.h"

void SummarizeReplay(const ReplayBytes& bytes, ReplaySummary& out)
{
    out = ReplaySummary{};
    // The records pass depends on the selector the main pass stores.
    ReadGearRatios(bytes, out);
    ReadReplayInfo(bytes, out);
    ReadRecords(bytes, out);
}

LoadResult LoadReplaySummary(const PathChar* path, ReplaySummary& out)
{
    ReplayBytes bytes;
    LoadResult result = ReadReplayFile(path, bytes);
    if (result.status == LoadStatus::Loaded)
        SummarizeReplay(bytes, out);
    return result;
}
