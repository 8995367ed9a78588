// The viewer window: the main dialog that shows the ReplaySummary and the
// shell around it (start-up, message loop, menu commands, file-open dialog,
// About box, dropped files).
#ifndef TARVIK_VIEWER_H
#define TARVIK_VIEWER_H

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "replay_summary.h"

// The file-open dialog's path buffer, and the longest dropped path taken
// (with its NUL).
constexpr int PathBufferSize = 256;

// Shell state for the whole run.
extern HINSTANCE AppInstance;
extern HWND MainDialog;
extern char* StartupPath;  // heap copy from the command line, or null

// Main dialog state: the record list, stored at set-up.
extern HWND RecordList;

// --- Main dialog (main_dialog.cpp) ---

// The set-up on WM_INITDIALOG: record list columns, slider ranges and ticks.
// Returns TRUE so the dialog manager sets the focus. (The template's
// WS_EX_ACCEPTFILES lets files be dropped on the dialog.)
INT_PTR OnMainDialogInit(HWND dialog);

INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Inserts the four record columns ("Place", "Name", "Car", "Time"), each a
// quarter of the list's window width, the last four pixels narrower.
void InitRecordColumns(HWND list);

// Writes one text cell: column 0 inserts a new row at index row, any other
// column sets that subitem of row.
void SetRecordCell(HWND list, int row, int column, const char* text);

// Copies the whole summary into dialog's controls: every text, number,
// slider and check box, and the record list emptied and refilled with eight
// rows. Nothing else writes the values the window shows.
void ShowSummary(HWND dialog, const ReplaySummary& summary);

// The summary the main window shows (empty before the first load).
const ReplaySummary& MainWindowSummary();

// The path of the replay the main window shows, or null when it shows none
// (before the first load, or after a file that could not be read).
const PathChar* MainWindowPath();

// Loads path into the main dialog: -1 without a change when the path does
// not exist; otherwise the caption (from captionPath's file name), the load
// and ShowSummary, and 0. A path that exists but cannot be read shows an
// empty summary. The gear pass's stop writes its line to stderr.
int LoadReplayPath(const PathChar* path, const char* captionPath);

// LoadReplayPath for a path in the ANSI code page.
int LoadReplay(const char* path);

// "Load file" and a dropped file load this way.
void LoadReplayAfresh(const char* path);

// --- Shell (shell.cpp) ---

// Registers the common controls, creates the main dialog, loads the
// start-up path, shows the window and attaches IDR_MAINMENU. Returns TRUE.
BOOL InitInstance(HINSTANCE instance);

// One turn of the message loop: the accelerators, or translate and dispatch.
void ProcessLoopMessage(HACCEL accel, MSG* msg);

// Runs the message loop until the quit message; returns its code.
int RunMessageLoop(HACCEL accel);

// The window property that holds a top-level window's own accelerator
// table; the loop translates the keys of the window in front with it.
extern const char KeysProperty[];

// --- Compare windows (compare_window.cpp) ---

// Opens a compare window of a (column A) and b (column B), or brings the
// one already open for the pair to the front. A file that cannot be read
// gets a message box (owned by owner, or the main window) naming it and
// why, and no window opens. Returns the window, or null.
HWND OpenCompareWindow(const PathChar* a, const PathChar* b, HWND owner = nullptr);

// Whether window is a compare window.
bool IsCompareWindow(HWND window);

// Destroys every compare window of this thread.
void CloseCompareWindows();

// The rows a compare window shows, as Copy puts them on the clipboard: a
// header line "Field\tA\tB\tChange", then one line per row, LF ends.
std::wstring CompareWindowText(HWND window);

// Two dropped files open a compare window of the pair (the first is A);
// any other count does nothing. Does not finish the drop. Returns whether
// the drop held two files.
bool CompareDroppedPair(HDROP drop, HWND owner);

// --- Text conversions (wide_text.cpp) ---

std::wstring Cp1252ToWide(const char* text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const std::wstring& text);

// --- Clipboard (clipboard.cpp) ---

// Replaces the clipboard's contents with text (LF line ends become CRLF):
// CF_UNICODETEXT, and CF_TEXT in the ANSI code page, both set here.
// Returns false when the clipboard could not be opened or filled.
bool PutClipboardText(HWND owner, const std::wstring& text);

// --- Command line (command_line.cpp) ---

// The start-up path of a command line, as a heap copy: after the first
// double quote when there is one, then cut at the last double quote when
// one remains; a command line without quotes is taken whole.
char* StartupPathFromCommandLine(const char* commandLine);

// --- About box (about.cpp) ---

INT_PTR CALLBACK AboutDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows IDD_ABOUT modally, owned by owner.
void ShowAboutBox(HWND owner);

// --- File-open dialog (open_dialog.cpp) ---

// Asks for a replay file; returns the chosen path (in the run's one path
// buffer) or null when the user cancelled.
const char* AskForReplayFile(HWND owner);

// --- System DLLs loaded on first use (system_dll.cpp) ---

// The function name of dll, loaded from the system folder (and kept loaded
// for the run), or null. The common dialogs and the shell are loaded this
// way when they are first needed, so that start-up does not pay for them.
FARPROC SystemDllProc(const char* dll, const char* name);

// --- Dropped files (drop_files.cpp) ---

// WM_DROPFILES: loads the first dropped file as "Load file" does, unless its
// name does not fit PathBufferSize. Always finishes the drop (when the
// shell's functions can be loaded at all).
void OnDropFiles(HDROP drop);

#endif
