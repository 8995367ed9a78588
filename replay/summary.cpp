// The reader: a replay's bytes into a summary, row by row of the field
// table, in three passes.
#include "replay_summary.h"

#include <stdio.h>
#include <string.h>

#include "field_reader.h"
#include "field_table.h"
#include "gear_steps.h"
#include "summary_fields.h"
#include "track_table.h"

namespace {

// Direction texts by [mirrored][backward].
const char* const DirectionTable[2][2] = {
    {"Forward", "Backward"},
    {"Forward/Mirrored", "Backward/Mirrored"},
};

// A flag pair outside 0/1 names no direction.
const char* DirectionText(int32_t mirrored, int32_t backward)
{
    if ((mirrored != 0 && mirrored != 1) || (backward != 0 && backward != 1))
        return nullptr;
    return DirectionTable[mirrored][backward];
}

unsigned char* Slot(ReplaySummary& out, const FieldRow& row)
{
    return reinterpret_cast<unsigned char*>(&out) + row.slot;
}

template <typename T>
void Store(ReplaySummary& out, const FieldRow& row, T value)
{
    memcpy(Slot(out, row), &value, sizeof value);
}

// The gear pass's rule: the gears are read in GearTable order, and the
// first whose value is no step (or that the file does not wholly hold)
// ends the pass: it and every gear after it get no label.
void StoreGearStep(const ReplayBytes& bytes, const FieldRow& row, ReplaySummary& out)
{
    bool complete = false;
    int32_t value = ReadInt32At(bytes, row.offset, &complete);
    int step = -1;
    if (!out.gearStop.stopped) {
        step = complete ? FindRatioOffset(value) : -1;
        if (step < 0)
            out.gearStop = GearStop{true, row.gear, value};
    }
    Store(out, row, static_cast<uint8_t>(step + 1));
}

// Whether a time row is of the table that the stored selector picks.
bool IsChosenTime(const FieldRow& row, const ReplaySummary& out)
{
    return (row.timeTable == 0) == (out.timeTableSelector != 0);
}

void ReadRow(const ReplayBytes& bytes, const FieldRow& row, ReplaySummary& out)
{
    if (row.show == FieldShow::GearStep) {
        StoreGearStep(bytes, row, out);
        return;
    }
    if (row.show == FieldShow::Time && !IsChosenTime(row, out))
        return;
    if (row.type == FieldType::Text)
        ReadTextAt(bytes, row.offset, reinterpret_cast<char*>(Slot(out, row)), row.width);
    else
        StoreFieldNumber(out, row, ReadFieldNumber(bytes, row));
}

// Reads every row of the table for which inPass holds, in table order.
template <typename Pass>
void ReadRows(const ReplayBytes& bytes, ReplaySummary& out, Pass inPass)
{
    for (const FieldRow& row : FieldRows()) {
        if (inPass(row.group))
            ReadRow(bytes, row, out);
    }
}

}  // namespace

void ReadGearRatios(const ReplayBytes& bytes, ReplaySummary& out)
{
    out.gearStop = GearStop{false, 0, 0};
    ReadRows(bytes, out, [](FieldGroup group) { return group == FieldGroup::GearRatios; });
}

void ReadReplayInfo(const ReplayBytes& bytes, ReplaySummary& out)
{
    ReadRows(bytes, out, [](FieldGroup group) {
        return group == FieldGroup::Trackinfo || group == FieldGroup::Tuning;
    });
    // An identifier that is not in TrackTable is shown as stored.
    const char* trackName = FindTrackName(out.trackId);
    CopyText(out.trackName, TrackNameSize, trackName ? trackName : out.trackId);
    out.trackKnown = trackName != nullptr;
    out.direction = DirectionText(out.mirroredFlag, out.backwardFlag);
}

void ReadRecords(const ReplayBytes& bytes, ReplaySummary& out)
{
    ReadRows(bytes, out, [](FieldGroup group) { return group == FieldGroup::Records; });
}

void SummarizeReplay(const ReplayBytes& bytes, ReplaySummary& out)
{
    out = ReplaySummary{};
    out.loaded = true;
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

int GearStepOf(const ReplaySummary& summary, int gear)
{
    return gear >= 0 && gear < GearCount ? summary.gearSteps[gear] - 1 : -1;
}

void FormatLaps(const ReplaySummary& summary, char* out, int size)
{
    if (summary.loaded)
        snprintf(out, static_cast<size_t>(size), "%d", static_cast<int>(summary.laps));
    else if (size > 0)
        out[0] = '\0';
}
