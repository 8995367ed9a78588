// Track identifiers as the game stores them, and the names shown for them.
#include <string.h>

#include "track_table.h"

namespace {

struct TrackRow {
    const char* id;
    const char* name;
};

// Searched in order; identifiers are matched exactly ("Forest" and
// "AutoBahn" carry capitals in the file). Names are Windows-1252.
const TrackRow TrackTable[] = {
    {"alps", "Alps"},
    {"Forest", "Schwarzwald"},
    {"foothills", "Pyr\xE8n\xE8" "es"},
    {"castle", "Auvergne"},
    {"farmland", "Normandie"},
    {"canyon", "Corsica"},
    {"coastal", "C\xF4te d'Azur"},
    {"industrial", "Zone Industrielle"},
    {"AutoBahn", "Autobahn"},
    {"monaco1", "Monte Carlo Circuit 1"},
    {"monaco2", "Monte Carlo Circuit 2"},
    {"monaco3", "Monte Carlo Circuit 3"},
    {"monaco4", "Monte Carlo Circuit 4"},
    {"monaco5", "Monte Carlo Circuit 5"},
};

}  // namespace

const char* FindTrackName(const char* id)
{
    for (const TrackRow& row : TrackTable) {
        if (strcmp(row.id, id) == 0)
            return row.name;
    }
    return nullptr;
}

int TrackCount()
{
    return static_cast<int>(sizeof TrackTable / sizeof TrackTable[0]);
}

const char* TrackIdAt(int index)
{
    return index >= 0 && index < TrackCount() ? TrackTable[index].id : nullptr;
}
