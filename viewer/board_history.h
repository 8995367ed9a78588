// The board's History (board_window.cpp shows it in place of the entries):
// for the track and direction chosen, how its fastest record fell, from the
// list's history pool. A row per step (Date, File, Name, Car, Time, Gain:
// by how much it beat the step before; the names as the folder's aliases
// give them) and the time chart of the steps above them; a click on a point selects its step, Enter opens the step's
// replay, Copy puts the steps as text and the chart as a picture.
#ifndef TARVIK_BOARD_HISTORY_H
#define TARVIK_BOARD_HISTORY_H

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "records_board.h"
#include "replay_history.h"

struct BoardHistory {
    Progression progression;
    std::vector<int> fitted;  // the steps' columns as last fitted
};

// The steps' columns and the chart's font, in the board window.
void SetUpBoardHistory(HWND window);

// Shows the steps of board (none when null) and their chart.
void ShowBoardHistory(HWND window, BoardHistory& history, const RecordBoard* board);

// Lets go of the steps (the pool they point into is about to go).
void ClearBoardHistory(HWND window, BoardHistory& history);

// WM_NOTIFY of the steps' list or the chart: true when it was theirs, with
// the dialog procedure's answer.
bool OnBoardHistoryNotify(HWND window, BoardHistory& history, NMHDR* header, INT_PTR& answer);

// Enter: the focused step's replay in the main window.
void OpenBoardHistoryStep(HWND window, const BoardHistory& history);

// Copy: the selected steps (all when none is) under a header line, and the
// chart's picture.
void CopyBoardHistory(HWND window, const BoardHistory& history);

// The status line: "3 steps from 12 replays".
std::wstring BoardHistoryStatus(const BoardHistory& history);

#endif
