// Records pass: the track's eight best times with their holders and cars.
#include "field_reader.h"
#include "replay_summary.h"

void ReadRecords(const ReplayBytes& bytes, ReplaySummary& out)
{
    long times = out.timeTableSelector != 0 ? Layout::FirstTimes : Layout::SecondTimes;
    for (int k = 0; k < Layout::RecordCount; k++) {
        RecordEntry& record = out.records[k];
        record.ticks = ReadInt32At(bytes, times + 4 * k);
        FormatRecordTime(record.ticks, record.timeText, TimeTextSize);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(bytes, Layout::RecordNames + Layout::RecordTextWidth * k,
                   out.records[k].name, Layout::RecordTextWidth);
    }
    for (int k = 0; k < Layout::RecordCount; k++) {
        ReadTextAt(bytes, Layout::RecordCars + Layout::RecordTextWidth * k,
                   out.records[k].car, Layout::RecordTextWidth);
    }
}
