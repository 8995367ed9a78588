// The summary's texts that the text and JSON forms both show one by one,
// in the order both print them: the field (its name, with a colon, is the
// text form's caption) and its JSON member name.
#ifndef TARVIK_SUMMARY_TEXTS_H
#define TARVIK_SUMMARY_TEXTS_H

#include <string>

#include "replay_summary.h"
#include "summary_fields.h"

struct SummaryTextRow {
    int field;        // Track, Driver, Car, Direction, Laps
    const char* key;  // "track"
};

constexpr int SummaryTextCount = 5;
extern const SummaryTextRow SummaryTextTable[SummaryTextCount];

#endif
