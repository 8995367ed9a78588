// Identifiers of Tarvik's resources, commands and controls. Shared by the
// resource script and the code; every number lives here and only here.
#ifndef TARVIK_RESOURCE_H
#define TARVIK_RESOURCE_H

// Icon
#define IDI_APP 107

// Dialog templates
#define IDD_MAIN 130
#define IDD_ABOUT 131

// Menus and accelerators. The main dialog's template names the German menu;
// the program swaps in IDR_MAINMENU before the window is first shown.
#define IDR_GERMANMENU 109
#define IDR_MAINMENU 132
#define IDR_ACCEL 109

// Record list column titles, German (never shown) and English
#define IDS_PLACE_DE 110
#define IDS_NAME_DE 111
#define IDS_CAR_DE 112
#define IDS_TIME_DE 113
#define IDS_PLACE 114
#define IDS_NAME 115
#define IDS_CAR 116
#define IDS_TIME 117

// Menu commands
#define IDM_ABOUT 104
#define IDM_EXIT 1014
#define IDM_LOADFILE 1031

// Main dialog: tuning sliders
#define IDC_RIDEHEIGHT 1006
#define IDC_STIFFNESS 1007
#define IDC_TRAVEL 1008
#define IDC_TOEIN 1009
#define IDC_BRAKEBALANCE 1010

// Main dialog: race texts. The direction field shares its number with
// IDM_LOADFILE; it is a static without SS_NOTIFY, so it never sends a command.
#define IDC_TRACK 1018
#define IDC_DRIVER 1020
#define IDC_CAR 1021
#define IDC_DIRECTION 1031
#define IDC_LAPS 1040

// Main dialog: gear-ratio labels, 1st to 6th gear, reverse, final drive
#define IDC_GEAR1 1022
#define IDC_GEAR2 1023
#define IDC_GEAR3 1024
#define IDC_GEAR4 1025
#define IDC_GEAR5 1026
#define IDC_GEAR6 1027
#define IDC_REVERSE 1028
#define IDC_FINAL 1029

// Main dialog: downforce and tire pressure, left and right
#define IDC_DOWNFORCE_LEFT 1032
#define IDC_DOWNFORCE_RIGHT 1033
#define IDC_TIREPRESSURE_LEFT 1034
#define IDC_TIREPRESSURE_RIGHT 1035

// Main dialog: frames, flags and the record list
#define IDC_RECORDS 1030
#define IDC_TRACKINFO_BOX 1036
#define IDC_TUNING_BOX 1037
#define IDC_AUTOMATIC 1038
#define IDC_DAMAGE 1039

// Commands of the File menu and the list window (40100 to 40199)
#define IDM_OPENFOLDER 40100
#define IDM_NEXTREPLAY 40101
#define IDM_PREVREPLAY 40102
#define IDM_LIST_FINDFILTER 40103
#define IDM_LIST_RESCAN 40104

// The list window (2000 to 2099): its template, its keys and its controls
// in reading order
#define IDD_LIST 2000
#define IDR_LISTACCEL 2001
#define IDC_LIST_FILTERLABEL 2010
#define IDC_LIST_FILTER 2011
#define IDC_LIST_SUBFOLDERS 2012
#define IDC_LIST_CANCEL 2013
#define IDC_LIST_ROWS 2014
#define IDC_LIST_STATUS 2015

// Keys of the main window and of the compare windows (the main window's
// IDR_ACCEL above keeps its two Alt keys).
#define IDR_MAINKEYS 40290
#define IDR_COMPAREKEYS 40291

// Context menu of the list window's and the compare windows' lists: Open,
// Compare, Copy
#define IDR_ROWPOPUP 40292

// Compare window
#define IDD_COMPARE 2100
#define IDC_COMPARE_LIST 2101
#define IDC_COMPARE_ONLYDIFF 2102
#define IDC_COMPARE_SWAP 2103
#define IDC_COMPARE_STATUS 2104
// The compare window of three replays or more: its template, its keys,
// the choice of what a cell is marked against, and those choices' keys.
#define IDC_COMPARE_MARKS 2105
#define IDD_COMPAREMANY 2110
#define IDR_COMPAREMANYKEYS 40293
#define IDM_MARK_FIRST 40204
#define IDM_MARK_LEFT 40205
#define IDM_MARK_MAJORITY 40206
// Its columns: the one chosen becomes the first (the baseline), moves left
// or right, or goes; its menu bar and its titles' context menu.
#define IDM_COLUMN_BASELINE 40207
#define IDM_COLUMN_LEFT 40208
#define IDM_COLUMN_RIGHT 40209
#define IDM_COLUMN_REMOVE 40210
#define IDR_COMPAREMANYMENU 40294
#define IDR_COMPARETITLEPOPUP 40295

// Commands: compare, copy, close the window in front, open a row's replay
// in the main window
#define IDM_COMPARE 40200
#define IDM_COPY 40201
#define IDM_CLOSEWINDOW 40202
#define IDM_OPENROW 40203

// The field inspector (2200 to 2299): its template, its keys and its
// controls in reading order
#define IDD_FIELDS 2200
#define IDR_FIELDSKEYS 2201
#define IDC_FIELDS_FILTERLABEL 2210
#define IDC_FIELDS_FILTER 2211
#define IDC_FIELDS_LIST 2212
#define IDC_FIELDS_HEX 2213
#define IDC_FIELDS_STATUS 2214

// Commands of the field inspector (40300 to 40399): open it (on the replay
// shown, a list's row, a compare window's A) or on a compare window's B,
// and its filter box. The compare windows' context menu: Open, Compare,
// Copy, Fields of A, Fields of B. The inspector's own context menu (Copy).
#define IDM_FIELDS 40300
#define IDM_FIELDS_B 40301
#define IDM_FIELDS_FINDFILTER 40302
#define IDR_COMPAREPOPUP 40303
#define IDR_FIELDSPOPUP 40304
// The menu bars of the compare windows, the inspector and the board.
#define IDR_COMPAREMENU 40305
#define IDR_FIELDSMENU 40306
#define IDR_BOARDMENU 40307

// The board of best times (2300 to 2399): its template, its keys, its
// context menu, the list window's menu that opens it, and its controls in
// reading order
#define IDD_BOARD 2300
#define IDR_BOARDKEYS 2301
#define IDR_BOARDPOPUP 2302
#define IDR_LISTMENU 2303
#define IDC_BOARD_CHOOSERLABEL 2310
#define IDC_BOARD_CHOOSER 2311
#define IDC_BOARD_EACHDRIVER 2312
#define IDC_BOARD_FILTERLABEL 2313
#define IDC_BOARD_FILTER 2314
#define IDC_BOARD_ROWS 2315
#define IDC_BOARD_STATUS 2316
// The board's History: its check box, the chart and the steps
#define IDC_BOARD_HISTORY 2317
#define IDC_BOARD_CHART 2318
#define IDC_BOARD_STEPS 2319

// Commands of the board (40500 to 40599): open it, its filter box, its
// History
#define IDM_BESTTIMES 40500
#define IDM_BOARD_FINDFILTER 40501
#define IDM_BOARD_HISTORY 40502

// The setup history (2400 to 2499): its template, its keys, its menu bar,
// and its controls in reading order
#define IDD_HISTORY 2400
#define IDR_HISTORYKEYS 2401
#define IDR_HISTORYMENU 2402
#define IDC_HISTORY_ANYCAR 2410
#define IDC_HISTORY_ANYDRIVER 2411
#define IDC_HISTORY_CHART 2412
#define IDC_HISTORY_ROWS 2413
#define IDC_HISTORY_STATUS 2414

// Commands of the setup history (40600 to 40699): open it (on the replay
// shown, the list's selected row)
#define IDM_SETUPHISTORY 40600

// View > Replay texts: one command per code page of CodePageTable, in its
// order (IDM_REPLAYTEXTS_FIRST + index), and the placeholder the menu
// template holds until the items are made from that table
#define IDM_REPLAYTEXTS_FIRST 40400
#define IDM_REPLAYTEXTS_LAST 40431

// About box: the icon (its number is IDCANCEL's)
#define IDC_ABOUT_ICON 2

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif
