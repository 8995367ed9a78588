// What the board of best times (board_window.cpp) and the setup history
// (setup_history_window.cpp) take from the list window (list_window.cpp):
// the records and history of the list's replays, pooled as their rows
// came, and which of them count now.
#ifndef TARVIK_BOARD_SOURCE_H
#define TARVIK_BOARD_SOURCE_H

#include <stdint.h>

#include <functional>
#include <vector>

#include "list_aliases.h"
#include "list_rows.h"
#include "records_board.h"
#include "replay_history.h"

// The list's record pool. It only grows while the list shows one folder;
// a new scan empties it (the board is told first, ListRecordsCleared).
const RecordPool& ListRecordPool();

// The list's history pool, of which the record pool is a part; it grows
// and goes with it (the setup history is told first, ListHistoryCleared).
const HistoryPool& ListHistoryPool();

// The pooled replay of the list's row of path, or NotPooled when the list
// has no such row or it is no replay.
uint32_t ListPooledOfPath(const PathChar* path);

// For each pooled replay: its row's place in the rows' natural order
// (rank) and the first replay of its group of copies (firstOf: itself
// when none, BoardLeftOut when it is no row now), as MergeRecordBoards
// takes them.
void ListRecordOrder(std::vector<uint32_t>& rank, std::vector<uint32_t>& firstOf);

// The row of a pooled replay now, or null when it is gone.
const ListRow* ListRowOfPooled(uint32_t pooled);

// The list's aliases file (list_aliases.h), or null when no list is open.
FolderAliases* ListFolderAliases();

// The path of a list row's file.
PathString ListRowPath(const ListRow& row);

// visit(k, row, path) for each of pooled: the row of pooled[k] now and its
// file's path (null and "" when it is gone), in one look at the list (the
// row only for the call).
void VisitListRowsOfPooled(const std::vector<uint32_t>& pooled,
                           const std::function<void(size_t, const ListRow*, const PathString&)>& visit);

#endif
