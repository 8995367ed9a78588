// Records pass: the track's eight best times with their holders and cars.
#include <stdio.h>

#include "field_reader.h"
#include "replay_summary.h"

int ReadRecords(const char* path)
{
    FILE* file = OpenReplayFile(path);
    if (!file)
        return -1;

    long times = Summary.timeTableSelector != 0 ? Layout::FirstTimes : Layout::SecondTimes;
    for (int k = 0; k < Layout::RecordCount; k++) {
        RecordEntry& record = Summary.records[k];
        record.ticks = ReadInt32At(file, times + 4 * k);
        FormatRecordTime(record.ticks, record.timeText, TimeTextSize);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(file, Layout::RecordNames + Layout::RecordTextWidth * k,
                   Summary.records[k].name, Layout::RecordTextWidth);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(file, Layout::RecordCars + Layout::RecordTextWidth * k,
                   Summary.records[k].car, Layout::RecordTextWidth);
    }

    fclose(file);
    return 0;
}
