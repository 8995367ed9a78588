// Track identifiers as the game stores them, and the names shown for them.
#ifndef TARVIK_TRACK_TABLE_H
#define TARVIK_TRACK_TABLE_H

// Display name of the first TrackTable row whose identifier equals id
// exactly (case-sensitive), or null.
const char* FindTrackName(const char* id);

// The rows of TrackTable: their count and the identifier of each.
int TrackCount();
const char* TrackIdAt(int index);

#endif
