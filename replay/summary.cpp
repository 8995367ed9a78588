// The run's one ReplaySummary and the order in which a load fills it.
#include <string.h>

#include "replay_summary.h"

ReplaySummary Summary;

void ResetReplaySummary()
{
    memset(&Summary, 0, sizeof Summary);
    Summary.direction = nullptr;
}

int LoadReplaySummary(const char* path)
{
    // The records pass depends on the selector the main pass stores.
    int gears = ReadGearRatios(path);
    int info = ReadReplayInfo(path);
    int records = ReadRecords(path);
    return (gears == 0 && info == 0 && records == 0) ? 0 : -1;
}
