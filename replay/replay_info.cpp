// Main pass: everything but the gear labels and the records.
#include <stdio.h>
#include <string.h>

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

int ReadReplayInfo(const char* path)
{
    ReplayBytes bytes;
    if (!ReadReplayBytes(path, bytes))
        return -1;

    ReadTextAt(bytes, Layout::DriverName, Summary.driverName, Layout::DriverNameWidth);

    // An identifier that is not in TrackTable is shown as stored, so an
    // unknown track never shows the previous file's name.
    char trackId[Layout::TrackIdWidth + 1];
    ReadTextAt(bytes, Layout::TrackId, trackId, Layout::TrackIdWidth);
    const char* trackName = FindTrackName(trackId);
    CopyText(Summary.trackName, TrackNameSize, trackName ? trackName : trackId);

    Summary.timeTableSelector = ReadInt32At(bytes, Layout::TimeTableSelector);

    Summary.tirePressureLeft = ReadInt32At(bytes, Layout::TirePressureLeft);
    Summary.tirePressureRight = ReadInt32At(bytes, Layout::TirePressureRight);
    Summary.downforceLeft = ReadInt32At(bytes, Layout::DownforceLeft);
    Summary.downforceRight = ReadInt32At(bytes, Layout::DownforceRight);

    Summary.rideHeight = ReadInt16At(bytes, Layout::RideHeight);
    Summary.travel = ReadInt16At(bytes, Layout::Travel);
    Summary.toeIn = ReadInt16At(bytes, Layout::ToeIn);
    Summary.brakeBalance = ReadInt16At(bytes, Layout::BrakeBalance);

    Summary.automaticFlag = ReadInt8At(bytes, Layout::AutomaticFlag);
    Summary.damageFlag = ReadInt8At(bytes, Layout::DamageFlag);

    Summary.stiffness = ReadInt32At(bytes, Layout::Stiffness);

    ReadTextAt(bytes, Layout::CarName, Summary.carName, Layout::CarNameWidth);

    int32_t mirrored = ReadInt32At(bytes, Layout::MirroredFlag);
    int32_t backward = ReadInt32At(bytes, Layout::BackwardFlag);
    Summary.direction = DirectionText(mirrored, backward);

    snprintf(Summary.lapsText, LapsTextSize, "%d",
             static_cast<int>(ReadInt32At(bytes, Layout::Laps)));

    return 0;
}
