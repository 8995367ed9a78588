/*
 * A constant table pairs field numbers 0 to 4 with JSON keys.
 */
#include "summary_texts.h"

const SummaryTextRow SummaryTextTable[SummaryTextCount] = {
    {0, "track"}, {1, "driver"}, {2, "car"}, {3, "direction"}, {4, "laps"},
};
