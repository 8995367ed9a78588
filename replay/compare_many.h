// Any number of summaries side by side, field by field, in the order
// tarvik-dump prints them, each value marked against the value that most
// of them hold.
#ifndef TARVIK_COMPARE_MANY_H
#define TARVIK_COMPARE_MANY_H

#include <stddef.h>

#include <vector>

#include "replay_summary.h"
#include "summary_fields.h"

struct ManyFieldComparison {
    const char* name;                // as CompareSummaries names it (Windows-1252)
    FieldKind kind;                  // a text's cells are guarded in CSV
    std::vector<FieldValue> values;  // one per summary, in their order, as
                                     // the window shows it
    size_t majority;                 // the place of the majority's first value
    std::vector<size_t> odd;         // the places whose value differs from the
                                     // majority's, ascending; empty when all
                                     // values are the same
};

// Two values are the same when their texts are and both or neither are
// the file's text, as CompareSummaries compares them.
bool SameFieldValue(const FieldValue& a, const FieldValue& b);

// The majority of values (count of them): the value that most of them
// hold; of values held equally often, the one that comes first. Returns
// the place of its first occurrence and puts in odd the places of the
// values that are not the same as it, ascending. Linear in count: the
// values are told apart by a hash of their texts (a few of them by
// comparing each with the classes found before it).
size_t FieldMajority(const FieldValue* values, size_t count, std::vector<size_t>& odd);

// Fields (rows of the field table that IsShownField) of every summary into
// out, one comparison per row, whose vectors are reused: a caller that
// goes through the fields some at a time keeps only their values. Each
// summary is read once for all the rows, while it is in the cache.
void CompareManyFields(const std::vector<ReplaySummary>& summaries, const std::vector<const FieldRow*>& rows,
                       std::vector<ManyFieldComparison>& out);

// A row per field of CompareSummaries, in its order, each with the value
// of every summary.
std::vector<ManyFieldComparison> CompareManySummaries(const std::vector<ReplaySummary>& summaries);

#endif
