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
    FILE* file = OpenReplayFile(path);
    if (!file)
        return -1;

    ReadTextAt(file, Layout::DriverName, Summary.driverName, Layout::DriverNameWidth);

    // An identifier that is not in TrackTable is shown as stored, so an
    // unknown track never shows the previous file's name.
    char trackId[Layout::TrackIdWidth + 1];
    ReadTextAt(file, Layout::TrackId, trackId, Layout::TrackIdWidth);
    const char* trackName = FindTrackName(trackId);
    CopyText(Summary.trackName, TrackNameSize, trackName ? trackName : trackId);

    Summary.timeTableSelector = ReadInt32At(file, Layout::TimeTableSelector);

    Summary.tirePressureLeft = ReadInt32At(file, Layout::TirePressureLeft);
    Summary.tirePressureRight = ReadInt32At(file, Layout::TirePressureRight);
    Summary.downforceLeft = ReadInt32At(file, Layout::DownforceLeft);
    Summary.downforceRight = ReadInt32At(file, Layout::DownforceRight);

    Summary.rideHeight = ReadInt16At(file, Layout::RideHeight);
    Summary.travel = ReadInt16At(file, Layout::Travel);
    Summary.toeIn = ReadInt16At(file, Layout::ToeIn);
    Summary.brakeBalance = ReadInt16At(file, Layout::BrakeBalance);

    Summary.automaticFlag = ReadInt8At(file, Layout::AutomaticFlag);
    Summary.damageFlag = ReadInt8At(file, Layout::DamageFlag);

    Summary.stiffness = ReadInt32At(file, Layout::Stiffness);

    ReadTextAt(file, Layout::CarName, Summary.carName, Layout::CarNameWidth);

    int32_t mirrored = ReadInt32At(file, Layout::MirroredFlag);
    int32_t backward = ReadInt32At(file, Layout::BackwardFlag);
    Summary.direction = DirectionText(mirrored, backward);

    snprintf(Summary.lapsText, LapsTextSize, "%d",
             static_cast<int>(ReadInt32At(file, Layout::Laps)));

    fclose(file);
    return 0;
}
