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

// Keys of the main window and of the compare windows (the main window's
// IDR_ACCEL above keeps its two Alt keys).
#define IDR_MAINKEYS 40290
#define IDR_COMPAREKEYS 40291

// Context menu of the compare window's list: Open, Compare, Copy
#define IDR_COMPAREPOPUP 40292

// Compare window
#define IDD_COMPARE 2100
#define IDC_COMPARE_LIST 2101
#define IDC_COMPARE_ONLYDIFF 2102
#define IDC_COMPARE_SWAP 2103
#define IDC_COMPARE_STATUS 2104

// Commands: compare, copy, close the window in front, open the replay of a
// row in the main window
#define IDM_COMPARE 40200
#define IDM_COPY 40201
#define IDM_CLOSEWINDOW 40202
#define IDM_OPENROW 40203

// About box: the icon (its number is IDCANCEL's)
#define IDC_ABOUT_ICON 2

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif
