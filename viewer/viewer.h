// The viewer windows: the main dialog that shows the ReplaySummary, the
// list window of a folder's replays, the compare windows of two replays,
// the field inspectors of one file's bytes, and the shell around them
// (start-up, message loop, menu commands, file-open and folder dialogs,
// About box, dropped files, the clipboard).
// Paths are UTF-16 throughout.
#ifndef TARVIK_VIEWER_H
#define TARVIK_VIEWER_H

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "path_parts.h"
#include "path_char.h"
#include "replay_summary.h"
#include "replay_text.h"
#include "system_dll.h"
#include "wide_text.h"

// The file-open dialog's path buffer, in UTF-16 units with the NUL.
constexpr int PathBufferSize = 256;

// The longest path Windows takes in its wide calls (the "\\?\" form), with
// the NUL: dropped paths are taken up to this length.
constexpr int LongPathSize = 32768;

// Shell state for the whole run.
extern HINSTANCE AppInstance;
extern HWND MainDialog;
extern PathChar* StartupPath;  // heap copy from the command line, or null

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

// Loads path into the main dialog: -1 without a change when the path does
// not exist; otherwise the caption (from path's file name, in UTF-16), the
// load and ShowSummary, and 0. A path that exists but cannot be read shows
// an empty summary. The gear pass's stop writes its line to stderr.
int LoadReplayPath(const PathChar* path);

// LoadReplayPath for a path in the ANSI code page.
int LoadReplay(const char* path);

// The path of the replay the main window shows ("" before the first load).
const PathString& MainWindowPath();

// Whether the main window shows a replay read from MainWindowPath (not the
// empty summary of a path that could not be read, nor nothing yet).
bool MainWindowShowsReplay();

// Sets a window's caption in UTF-16 (the main dialog keeps its text in
// UTF-16, see CaptionTextProc).
void SetCaptionText(HWND window, const wchar_t* text);

// What a path names for the program: a folder (whatever its name) opens as
// a list, anything else loads into the main window.
bool OpensAsList(const PathChar* path);

// Opens path as the command line, a drop or a chosen file would: a folder
// as a list (OpenListWindow), anything else with LoadReplayPath.
void OpenPath(const PathChar* path);

// File > Open folder: the folder picker, then OpenListWindow. The picker
// starts in the folder of the list (when owner is the list window, or
// when the main window shows no replay) or of the main window's replay.
void OnOpenFolder(HWND owner);

// Next replay (step 1) or Previous replay (step -1) in the main window:
// the list window's current order and filter, or without a list the
// current replay's folder in natural order. At either end, or with no
// replay to step from, a beep and nothing else.
void OpenNeighbourReplay(int step);

// --- Shell (shell.cpp) ---

// Registers the common controls, creates the main dialog, loads the
// start-up path, shows the window and attaches IDR_MAINMENU. A folder as the
// start-up path opens the list window in front of the empty main window.
// Returns TRUE; FALSE, with no window and nothing loaded, when the dialog
// cannot be created.
BOOL InitInstance(HINSTANCE instance);

// One turn of the message loop, for a message taken in UTF-16
// (GetMessageW): a message for the list window goes through
// the list's accelerators and its dialog keys (Tab, Enter, Esc); one for a
// compare window through the compare windows' keys and its dialog keys; one
// for a field inspector through the inspector's keys and its dialog keys;
// any other through accel and then IDR_MAINKEYS for the main dialog; or
// translate and dispatch.
void ProcessLoopMessage(HACCEL accel, MSG* msg);

// Runs the message loop until the quit message; returns its code.
int RunMessageLoop(HACCEL accel);

// --- Compare windows (compare_window.cpp) ---

// Opens a compare window of a (column A) and b (column B), or brings the
// one already open for the pair to the front. A file that cannot be read
// gets a message box (owned by owner, or the main window) naming it and
// why, and no window opens. Returns the window, or null.
HWND OpenCompareWindow(const PathChar* a, const PathChar* b, HWND owner = nullptr);

// Whether window is a compare window.
bool IsCompareWindow(HWND window);

// Destroys every compare window of this thread (of two replays or more).
void CloseCompareWindows();

// Shows every compare window's texts again (a new code page of replay
// texts).
void RefreshCompareWindows();

// The rows a compare window shows, as Copy puts them on the clipboard: its
// two files ("A\t" and A's path, "B\t" and B's), a header line
// "Field\tA\tB\tChange", then one line per row, LF ends. The A and B of a
// text field that a spreadsheet would run as a formula get a "'" before
// them (DefuseCell), as the list's Copy and tarvik-dump --csv do; numbers
// and changes are copied as shown.
std::wstring CompareWindowText(HWND window);

// The same as the bytes of an ANSI program's paste: the replays' texts as
// the files hold them, the rest in the system's code page.
std::string CompareWindowBytes(HWND window);

// --- Compare windows of three replays or more (compare_many_window.cpp) ---

// The most replays one compare window shows side by side.
constexpr size_t MaxCompareColumns = 64;

// Opens a compare window of paths (3 to MaxCompareColumns of them), a
// column each in their order, marked against the first column. A file
// that cannot be read, or too short to hold every field, keeps its column,
// the title saying why, its cells empty. Returns the window, or null.
HWND OpenManyCompareWindow(const std::vector<PathString>& paths, HWND owner = nullptr);

// Whether window is a compare window of three replays or more.
bool IsManyCompareWindow(HWND window);

// Destroys every such window of this thread; shows each one's texts again.
void CloseManyCompareWindows();
void RefreshManyCompareWindows();

// The files of those windows changed on disk (the list window saw it):
// each column read again; one whose file is gone keeps the values read
// last, greyed, its title saying so.
void FollowManyCompareFiles();

// Whether the cell of the list's item wParam (a row shown) and replay
// lParam (0 the first column of values) is marked: 1 or 0, as the window's
// dialog result.
constexpr UINT CompareGetMark = WM_APP + 70;

// The paths of a drop (those that can be named, in its order), the drop
// finished.
std::vector<PathString> TakeDroppedPaths(HDROP drop);

// The rows such a window shows, as its Copy puts them on the clipboard: a
// line per file ("A\t" and its path, "B\t" ...), a header line "Field"
// and each file's name, then a row per field, tab-separated, LF ends; the
// texts that a spreadsheet would run as a formula guarded (DefuseCell).
std::wstring ManyCompareWindowText(HWND window);
std::string ManyCompareWindowBytes(HWND window);

// The message box of a file that cannot be read: its name and why, owned
// by owner.
void ShowCannotOpen(HWND owner, const PathChar* path, const LoadResult& result);

// --- The lists' context menu (row_menu.cpp) ---

// Shows the menu of Open, Compare, Copy and Fields (menu, the lists' own
// unless given) for list (in window) at where, a WM_CONTEXTMENU position
// (-1 from the keyboard: under the focused row); the chosen command goes to
// window as WM_COMMAND.
void ShowRowMenu(HWND window, HWND list, LPARAM where, int menu = 0);

// --- Cut cells' tooltips (cell_tips.cpp) ---

// Gives a report list a tooltip that shows the whole text of the cell under
// the mouse when its column is too narrow for it; removed with the list.
// note, when given, adds a line of the list's own about a cell ("" none).
typedef std::wstring (*CellTipNote)(HWND list, int row, int column);
void AttachCellTips(HWND list, CellTipNote note = nullptr);

// What a report list's cell needs beside its text's width (its margins),
// in pixels.
int CellTextPadding(HWND list);

// --- The lists' font (list_font.cpp) ---

// A font for control's texts of any script: the face of the system's
// caption font (which has the glyphs of more scripts than the dialogs'
// "MS Sans Serif"), at the size and weight of control's own font; when it
// lacks a letter of the replay texts' code page or the system's, a face
// that has them all (FaceWithGlyphs). With boldMustShow, a face whose bold
// draws bolder at that size, when that one's does not. Null when there is
// none; the caller deletes it.
HFONT MakeListFont(HWND control, bool boldMustShow = false);

// The font control draws its text in (the system's GUI font when it has
// none set), into font; false when it cannot be read.
bool ControlFontOf(HWND control, LOGFONTW& font);

// The replay texts' code page has changed: each list of this thread's
// windows but the main one whose font lacks a letter of it (or of the
// system's) takes a face that has them, as MakeListFont would choose now.
void FitListFontsToPage();

// --- Every glyph drawn (glyph_font.cpp) ---

// Gives each control of dialog that shows a character its font has no
// glyph for a font of the same size, weight and slant of a face that has
// it, found among the system's faces by their glyphs; a control whose
// text the dialog's font draws whole keeps (or gets back) the dialog's
// font. The fonts are kept for the run.
void ShowEveryGlyph(HWND dialog);

// Makes logFont's face one that has a glyph for every character of text
// when its own lacks some (the one that lacks fewest when none has them
// all); true when the face changed.
bool FaceWithGlyphs(LOGFONTW& logFont, const std::wstring& text);

// base when it draws every character of text, else a font like it (kept
// for the run) of the face that draws the most of them.
HFONT FontWithGlyphs(HFONT base, const std::wstring& text);

// How many characters of text the font of logFont has no glyph for.
int MissingGlyphs(const LOGFONTW& logFont, const std::wstring& text);

// The characters of page's bytes 0x80 to 0xFF (U+FFFD for those it leaves
// undefined, which no font is asked for).
std::wstring PageLetters(const CodePage& page);

// --- Field inspector (field_inspector.cpp) ---

// Opens the field inspector on path: every byte range of the file with its
// field, type, raw bytes, value and what the main window shows, beside a hex
// view of the bytes. Any file that can be read opens, a replay or not; one
// that cannot gets the message box (owned by owner, or the main window) and
// no window. The window already open for path comes to the front instead.
// Returns the window, or null.
HWND OpenFieldWindow(const PathChar* path, HWND owner = nullptr);

// Whether window is a field inspector.
bool IsFieldWindow(HWND window);

// Destroys every field inspector of this thread.
void CloseFieldWindows();

// Shows every inspector's texts again (a new code page of replay texts).
void RefreshFieldWindows();

// --- Hex view (hex_view.cpp): the field inspector's byte pane ---

extern const wchar_t HexViewClass[];

// Registers HexViewClass once for the run; false when it cannot be.
bool RegisterHexView();

// The bytes a hex view shows: size bytes of data (the view keeps the
// pointer), of which the first length came from the file; the rest are
// drawn as past its end.
struct HexBytes {
    const unsigned char* data;
    long size;
    long length;
};

// The hex view's messages. HexSetBytes: lParam a const HexBytes*.
// HexSetSelection: wParam the first byte, lParam how many (the caret moves
// to the first unless it lies in them). HexShowOffset: scrolls the line of
// byte wParam into view. HexGetSelection: MAKELRESULT(first, count).
// HexGetCaret: the caret's byte. HexGetLineText: line wParam's characters
// as drawn into lParam, a wchar_t buffer of HexLineColumns + 1; returns
// how many (0 past the last line).
constexpr int HexLineColumns = 74;
constexpr UINT HexSetBytes = WM_APP + 60;
constexpr UINT HexSetSelection = WM_APP + 61;
constexpr UINT HexShowOffset = WM_APP + 62;
constexpr UINT HexGetSelection = WM_APP + 63;
constexpr UINT HexGetCaret = WM_APP + 64;
constexpr UINT HexGetLineText = WM_APP + 65;

// The notification code of WM_COMMAND that a hex view sends its parent when
// a click or a key moved its caret.
constexpr WORD HexCaretMoved = 1;

// The width of a whole line of view in pixels.
int HexViewLineWidth(HWND view);

// --- Replay texts (replay_texts.cpp) ---

// The code page the windows show replay texts in: the system's ANSI code
// page (Windows-1252 when it is none of CodePageTable's) until View >
// Replay texts picks another; the system's own.
const CodePage& ReplayTextPage();
const CodePage& AnsiPage();

// Picks the code page of replay texts and shows every open window's texts
// again in it.
void ChooseReplayTextPage(const CodePage& page);

// A text in UTF-16: a replay text (fileText) decoded from ReplayTextPage,
// else one of the program's own, Windows-1252.
std::wstring TextToWide(const char* text, bool fileText);
std::wstring Cp1252ToWide(const char* text);

// A replay text as TextToWide showed it, back in the bytes of
// ReplayTextPage: the file's own ("?" for a character it has none for).
std::string ReplayTextBytes(const std::wstring& text);

// Whether the ANSI window calls show text as wide: it is ASCII, or the
// system's code page turns it into wide.
bool AnsiShows(const char* text, const std::wstring& wide);

// View > Replay texts: its items (in the menu bar's submenu that holds
// IDM_REPLAYTEXTS_FIRST), from CodePageTable; the check on the one chosen;
// a command of it (false for any other command).
void FillReplayTextsMenuOf(HMENU bar);
void CheckReplayTextsMenu(HMENU menu);
bool OnReplayTextsCommand(int command);

// --- Clipboard (clipboard.cpp) ---

// Replaces the clipboard's contents with text (LF line ends become CRLF):
// CF_UNICODETEXT, and CF_TEXT in the ANSI code page, both set here.
// Returns false when the clipboard could not be opened or filled.
bool PutClipboardText(HWND owner, const std::wstring& text);

// The same with CF_TEXT given as bytes (LF line ends become CRLF): a
// replay's texts as the file holds them.
bool PutClipboardTexts(HWND owner, const std::wstring& text, const std::string& bytes);

// The same for rows of a list (tab-separated, line titleLine from 0 the
// column titles), with the same rows as an HTML table too (CF_HTML, "HTML
// Format"), every cell escaped, so that a paste into a forum editor, a word
// processor or a spreadsheet keeps the table.
bool PutClipboardTable(HWND owner, const std::wstring& text, const std::string& bytes, size_t titleLine = 0);

// The clipboard format of HTML.
UINT HtmlClipboardFormat();

// The same table with a picture beside it: dib, a packed device-independent
// bitmap, as CF_DIB (none when empty).
bool PutClipboardTableAndPicture(HWND owner, const std::wstring& text, const std::string& bytes,
                                 const std::vector<unsigned char>& dib);

// --- Command line (command_line.cpp) ---

// The start-up path of a command line, as a heap copy: after the first
// double quote when there is one, then cut at the last double quote when
// one remains; a command line without quotes is taken whole.
char* StartupPathFromCommandLine(const char* commandLine);
wchar_t* StartupPathFromCommandLine(const wchar_t* commandLine);

// The command line after the program's name and the blanks that follow it
// (what WinMain's command line holds).
const wchar_t* ArgumentsOfCommandLine(const wchar_t* commandLine);

// --- About box (about.cpp) ---

INT_PTR CALLBACK AboutDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows IDD_ABOUT modally, owned by owner.
void ShowAboutBox(HWND owner);

// --- File-open dialog (open_dialog.cpp) ---

// Asks for a replay file; returns the chosen path (in the run's one path
// buffer) or null when the user cancelled. A title replaces the dialog's
// own caption; a folder is where it opens (else where the system says).
const wchar_t* AskForReplayFile(HWND owner, const wchar_t* title = nullptr, const wchar_t* folder = nullptr);

// The file-open dialog of Compare with...: in the folder of a, with a
// caption that says the file chosen is compared with a's.
const wchar_t* AskForFileToCompare(HWND owner, const PathString& a);

// --- Folder picker (folder_dialog.cpp) ---

// Asks for a folder with the system's folder picker, starting in start
// (when it names a folder); a path typed into its box is taken as well.
// False when cancelled.
bool AskForFolder(HWND owner, const PathString& start, PathString& folder);

// --- List window (list_window.cpp) ---

// The list window, or null when none is open.
extern HWND ListWindow;

// Shows folder's replays in the list window (made when none is open),
// scans it and brings the list to the front. Returns the list window.
HWND OpenListWindow(const PathChar* folder);

// The folder the list window shows ("" when none is open).
const PathString& ListWindowFolder();

// Sets the list's scan going again (F5), keeping sort, filter and the
// selected file.
void RescanListWindow();

// The path of the row step rows after current (a negative step: before)
// in the list's current order and filter. With current not among the rows
// shown, the first row (step > 0) or the last. False when there is none.
bool ListNeighbour(const PathChar* current, int step, PathString& out);

// Selects the row of path in the list window, alone, when it is shown.
void ShowListRowOf(const PathChar* path);

// True while the list window's scan thread runs.
bool ListScanRunning();

// Shows the list's texts again (a new code page of replay texts).
void RefreshListTexts();

// --- Best times (board_window.cpp) ---

// The board of best times, or null when none is open.
extern HWND BoardWindow;

// Opens the board of the list's replays (or brings it to the front,
// merged again). Null without a list window.
HWND OpenBoardWindow();

// The list's rows have changed: an open board merges them again shortly.
void ListRecordsChanged();

// The list's records are about to go (a new scan): an open board lets go
// of them at once, and merges the new ones as they come.
void ListRecordsCleared();

// --- Setup history (setup_history_window.cpp) ---

// Opens the setup history of the replay at path (or shows the one open on
// it): every replay of the list with its driver, car, track and direction,
// by date (of its folder, read on a thread, when the list holds no row of
// it). Returns the window, or null.
HWND OpenSetupHistory(const PathChar* path, HWND owner = nullptr);

// Whether window is a setup history.
bool IsHistoryWindow(HWND window);

// Destroys every setup history; shows each one's texts again.
void CloseHistoryWindows();
void RefreshHistoryWindows();

// The list's rows have changed: a setup history of them asks again
// shortly. The list's pool is about to go (a new scan, or the list
// closes: then it reads the replay's folder itself).
void ListHistoryChanged();
void ListHistoryCleared(bool listGoes);

// The rows a setup history shows, as its Copy puts them on the clipboard
// (beside the chart's picture): a header line, then a line per row (the
// selected ones; all when none is), tab-separated, LF ends.
std::wstring HistoryWindowText(HWND window);

// --- Folder order (folder_order.cpp) ---

// The replays of folder (not its sub-folders), full paths in natural order.
std::vector<PathString> ReplaysInFolder(const PathString& folder);

// The folder part of path: everything before its last backslash ("" when
// it has none).
PathString FolderOf(const PathString& path);

// --- Dropped files (drop_files.cpp) ---

// WM_DROPFILES on any Tarvik window: opens the first dropped path as
// OpenPath does (a folder as a list, a file as "Load file" loads it),
// unless its name does not fit LongPathSize; two dropped paths open a
// compare window of the pair as well, in front. Always finishes the drop
// (when the shell's functions can be loaded at all). A compare window's
// drop (compareOwner, the window) takes only a pair. More files than a
// compare window holds open no compare window: a message box owned by
// droppedOn (the main window when null) says so.
void OnDropFiles(HDROP drop, HWND compareOwner = nullptr, HWND droppedOn = nullptr);

// A message box of the program's, owned by owner, with an exclamation mark.
void ShowMessage(HWND owner, const std::wstring& text);

// The two paths of a drop that holds exactly two (the first is A); false
// for any other count. Does not finish the drop.
bool DroppedPair(HDROP drop, PathString& a, PathString& b);

#endif
