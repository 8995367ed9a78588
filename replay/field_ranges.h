// Every byte that Tarvik reads, accounted for: the bytes 0 to
// Layout::FullSize as ranges in offset order, each a field of the field
// table or a run of bytes that no field covers ("unknown"). The ranges come
// from the table alone; they never overlap and cover the bytes exactly.
#ifndef TARVIK_FIELD_RANGES_H
#define TARVIK_FIELD_RANGES_H

#include <stdint.h>

#include <vector>

#include "field_table.h"
#include "replay_file.h"
#include "replay_summary.h"

struct FieldRange {
    long offset;
    int size;
    const FieldRow* row;  // null for bytes that no field covers
};

std::vector<FieldRange> FieldRanges();

// The range that holds the byte at offset (0 to Layout::FullSize - 1) in
// ranges, by index, or -1.
int RangeAtOffset(const std::vector<FieldRange>& ranges, long offset);

constexpr int RangeTextSize = 80;

// A range of one file: what it stores and what the window shows for it.
struct RangeValue {
    bool pastEnd;     // some of its bytes lie past the end of the file (read as zeros)
    bool hasNumber;   // number holds the stored value (a whole-number type)
    int64_t number;   // as stored: a 16.16 value as its int32
    bool hasText;     // text holds the stored text (a text field)
    char text[Layout::RecordTextWidth + 1];  // up to its first NUL: the file's bytes
    bool isShown;     // the window shows this range's value
    char shown[RangeTextSize];  // how, when isShown
    bool shownFileText;  // shown is one of the replay's texts (in its code
                         // page), not the program's own (Windows-1252)
};

// The value of range in bytes. summary is the summary of the same bytes
// (SummarizeReplay): what the window shows depends on more than one field
// (the gear pass's stop, the time-table selector, the direction's flags).
void DescribeRange(const FieldRange& range, const ReplayBytes& bytes, const ReplaySummary& summary,
                   RangeValue& out);

#endif
