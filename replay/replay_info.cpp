// Main pass: everything but the gear labels and the records.
#include <stdio.h>

#include "field_reader.h"
#include "replay_summary.h"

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

}  // namespace

void ReadReplayInfo(const ReplayBytes& bytes, ReplaySummary& out)
{
    ReadTextAt(bytes, Layout::DriverName, out.driverName, Layout::DriverNameWidth);

    // An identifier that is not in TrackTable is shown as stored, so an
    // unknown track never shows the previous file's name.
    char trackId[Layout::TrackIdWidth + 1];
    ReadTextAt(bytes, Layout::TrackId, trackId, Layout::TrackIdWidth);
    const char* trackName = FindTrackName(trackId);
    CopyText(out.trackName, TrackNameSize, trackName ? trackName : trackId);
    out.trackKnown = trackName != nullptr;

    out.timeTableSelector = ReadInt32At(bytes, Layout::TimeTableSelector);

    out.tirePressureLeft = ReadInt32At(bytes, Layout::TirePressureLeft);
    out.tirePressureRight = ReadInt32At(bytes, Layout::TirePressureRight);
    out.downforceLeft = ReadInt32At(bytes, Layout::DownforceLeft);
    out.downforceRight = ReadInt32At(bytes, Layout::DownforceRight);

    out.rideHeight = ReadInt16At(bytes, Layout::RideHeight);
    out.travel = ReadInt16At(bytes, Layout::Travel);
    out.toeIn = ReadInt16At(bytes, Layout::ToeIn);
    out.brakeBalance = ReadInt16At(bytes, Layout::BrakeBalance);

    out.automaticFlag = ReadInt8At(bytes, Layout::AutomaticFlag);
    out.damageFlag = ReadInt8At(bytes, Layout::DamageFlag);

    out.stiffness = ReadInt32At(bytes, Layout::Stiffness);

    ReadTextAt(bytes, Layout::CarName, out.carName, Layout::CarNameWidth);

    int32_t mirrored = ReadInt32At(bytes, Layout::MirroredFlag);
    int32_t backward = ReadInt32At(bytes, Layout::BackwardFlag);
    out.direction = DirectionText(mirrored, backward);

    snprintf(out.lapsText, LapsTextSize, "%d",
             static_cast<int>(ReadInt32At(bytes, Layout::Laps)));

}
