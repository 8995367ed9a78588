// Records pass: the track's eight best times with their holders and cars.
#include "field_reader.h"
#include "replay_summary.h"

int ReadRecords(const char* path)
{
    ReplayBytes bytes;
    if (!ReadReplayBytes(path, bytes))
        return -1;

    long times = Summary.timeTableSelector != 0 ? Layout::FirstTimes : Layout::SecondTimes;
    for (int k = 0; k < Layout::RecordCount; k++) {
        RecordEntry& record = Summary.records[k];
        record.ticks = ReadInt32At(bytes, times + 4 * k);
        FormatRecordTime(record.ticks, record.timeText, TimeTextSize);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(bytes, Layout::RecordNames + Layout::RecordTextWidth * k,
                   Summary.records[k].name, Layout::RecordTextWidth);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(bytes, Layout::RecordCars + Layout::RecordTextWidth * k,
                   Summary.records[k].car, Layout::RecordTextWidth);
    }

    return 0;
}
