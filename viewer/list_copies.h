// The list's copies: rows whose files hold the same bytes. Each copy's Same
// as names the first file of its group in the rows' (natural) order.
// Files are compared whole only when their sizes and the hashes of the
// bytes read are the same. A sorted list of every read row's key (size
// and hash) tells whether a changed file can be in a group at all, so
// that a change without copies looks at no other row. Nothing here
// touches a window.
#ifndef TARVIK_LIST_COPIES_H
#define TARVIK_LIST_COPIES_H

#include <stdint.h>

#include <vector>

#include "list_rows.h"

// Every read row's size and hash as one key, sorted (a key once per row),
// and how many rows are copies (their Same as names a file).
struct CopyKeys {
    std::vector<uint64_t> sorted;
    size_t copies = 0;
};

// Finds the copies among all rows, sets every row's Same as and makes
// keys anew. The rows' files are under prefix (RowPath). True when a
// row's Same as changed.
bool MarkAllCopies(std::vector<ListRow>& rows, const PathPrefix& prefix, CopyKeys& keys);

// The keys of the rows named that were read (a name with no row, or whose
// file could not be read, has none; a name twice is one row); copies, when
// given, gains how many of those rows are copies.
std::vector<uint64_t> KeysOfRows(const std::vector<ListRow>& rows, std::vector<PathString> names,
                                 size_t* copies = nullptr);

// After rows came, were read again, renamed or went: before holds the keys
// of the rows they replaced or took out (KeysOfRows before the change) and
// copiesBefore how many of those were copies, after the keys of the rows
// they are now. Updates keys, and finds again the groups of copies of
// those keys that two rows or more hold, or held, and no other. True when
// a row's Same as changed.
bool MarkCopiesAfter(std::vector<ListRow>& rows, const PathPrefix& prefix, CopyKeys& keys,
                     const std::vector<uint64_t>& before, size_t copiesBefore, const std::vector<uint64_t>& after);

// For each of pooledCount pooled replays: its row's place in the rows'
// natural order (rank) and the first replay of its group of copies
// (firstOf: itself when none, BoardLeftOut when it is no row now), as
// MergeRecordBoards and the timelines take them.
void PooledOrderOf(const std::vector<ListRow>& rows, size_t pooledCount, std::vector<uint32_t>& rank,
                   std::vector<uint32_t>& firstOf);

#endif
