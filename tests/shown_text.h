// What the window shows for a summary's numbers, as texts the tests
// compare: the laps, a gear's label and a record's time.
#ifndef TARVIK_SHOWN_TEXT_H
#define TARVIK_SHOWN_TEXT_H

#include <string>

#include "gear_steps.h"
#include "record_time.h"
#include "replay_summary.h"
#include "track_table.h"

inline std::string LapsText(const ReplaySummary& s)
{
    char text[16];
    FormatLaps(s, text, sizeof text);
    return text;
}

inline std::string GearLabel(const ReplaySummary& s, int gear)
{
    return GearStepLabel(GearStepOf(s, gear));
}

inline std::string TimeText(const RecordEntry& record)
{
    char text[TimeTextSize];
    FormatRecordTime(record.ticks, text, sizeof text);
    return text;
}

#endif
