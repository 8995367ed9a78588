// What the board of best times (board_window.cpp) takes from the list
// window (list_window.cpp): the records of the list's replays, pooled as
// their rows came, and which of them count now.
#ifndef TARVIK_BOARD_SOURCE_H
#define TARVIK_BOARD_SOURCE_H

#include <stdint.h>

#include <vector>

#include "list_aliases.h"
#include "list_rows.h"
#include "records_board.h"

// The list's record pool. It only grows while the list shows one folder;
// a new scan empties it (the board is told first, ListRecordsCleared).
const RecordPool& ListRecordPool();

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

#endif
