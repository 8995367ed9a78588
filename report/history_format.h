// Timelines and progressions as the dump writes them (tarvik-dump
// --history and --progression), and a replay's changes in the one line
// that the setup history shows.
//
// fileNames[i] names the pool's replay i, as given, meant as UTF-8 (JSON
// and CSV replace bytes that are not by U+FFFD); dates as UTC text
// (replay_date.h); the replays' own texts decoded from page; drivers' and
// records' names shown as aliases gives them (null: as stored), JSON's
// "stored_driver" and "stored_name" after them where the name shown
// differs from the name as stored.
#ifndef TARVIK_HISTORY_FORMAT_H
#define TARVIK_HISTORY_FORMAT_H

#include <string>
#include <vector>

#include "compare.h"
#include "records_format.h"
#include "replay_history.h"
#include "replay_text.h"

// What the timeline and progression writers read beside their timelines
// or progressions, and where their text goes as it grows: the pool, each
// pooled replay's file name, the spill, the replays' code page and the
// aliases (null: names as stored).
struct HistoryOutput {
    const HistoryPool& pool;
    const std::vector<std::string>& fileNames;
    const BoardsSpill& spill;
    const CodePage& page;
    const Aliases* aliases = nullptr;
};

// The changes (HistoryChanges) in one line, in UTF-8, the fields apart by
// ", ", each its name, its value before and after, as --diff shows them
// ("-" for an empty value): "Gear 2 -0.10 → 0.05, Brake Balance 25 → 34".
// The replay's texts are decoded from replayTexts. Empty for no change.
void AppendChangesLine(std::string& out, const std::vector<FieldComparison>& changes,
                       const CodePage& replayTexts);

// A block per timeline, the blocks apart by an empty line:
//   Schwarzwald, Forward; Anna L., Ford RS200: 3 replays
//     2026-05-01T18:22:05Z  r1.rpl  3 laps  01:30:98  new best
//     2026-05-02T09:10:00Z  r2.rpl  3 laps  01:31:40  changes: Brake Balance 25 → 34
//     2026-05-03T10:00:00Z  r3.rpl  3 laps  no best
// An empty driver or car shows as "-".
void AppendTimelinesText(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with);

// One array: [{"track", "direction" (null for none), "driver", "car",
// "replays": [{"file", "date" (null out of range), "laps", "best", "ticks"
// (both null for no best), "new_best", "changes": [{"field", "from",
// "to"}]}]}].
void AppendTimelinesJson(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with);

// RFC 4180 as --csv writes it: a header row, then a row per replay: Track,
// Direction, Driver, Car, File, Date, Laps, Best, Ticks, New Best ("new
// best" or empty), Changes (the one line); text cells guarded as --csv
// guards them.
void AppendTimelinesCsv(std::string& out, const std::vector<Timeline>& timelines, const HistoryOutput& with);

// A block per track and direction, the blocks apart by an empty line:
//   Schwarzwald, Forward: 4 replays, 2 steps
//     2026-05-01T18:22:05Z  r1.rpl  01:30:98  M.Keller, Lancia Stratos
//     2026-05-03T08:00:00Z  r4.rpl  01:30:79  Anna L., Ford RS200  (00:00:19 faster, 12 ticks)
void AppendProgressionsText(std::string& out, const std::vector<Progression>& progressions, const HistoryOutput& with);

// One array: [{"track", "direction", "steps": [{"date", "file", "name",
// "car", "time", "ticks", "gain_ticks" (null for the first)}]}].
void AppendProgressionsJson(std::string& out, const std::vector<Progression>& progressions, const HistoryOutput& with);

#endif
