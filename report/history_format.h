// Timelines and progressions as the dump writes them (tarvik-dump
// --history and --progression), and a replay's changes in the one line
// that the setup history shows.
#ifndef TARVIK_HISTORY_FORMAT_H
#define TARVIK_HISTORY_FORMAT_H

#include <string>
#include <vector>

#include "compare.h"
#include "replay_text.h"

// The changes (HistoryChanges) in one line, in UTF-8, the fields apart by
// ", ", each its name, its value before and after, as --diff shows them
// ("-" for an empty value): "Brake Balance 25 → 34, Gear 2 -0.10 → 0.05".
// The replay's texts are decoded from replayTexts. Empty for no change.
void AppendChangesLine(std::string& out, const std::vector<FieldComparison>& changes,
                       const CodePage& replayTexts);

#endif
