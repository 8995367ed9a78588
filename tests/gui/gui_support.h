// Helpers for the window tests that run the viewer inside the test process:
// start and close the main dialog (and the list window with it), read its controls back, drive a modal
// dialog from a second thread.
#ifndef TARVIK_GUI_SUPPORT_H
#define TARVIK_GUI_SUPPORT_H

#include <windows.h>

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// Every wait in these tests ends after this long.
constexpr DWORD WaitLimitMs = 5000;

// Creates the main dialog as the program does at start-up, with path (or
// none) as the start-up path. Returns the main dialog.
HWND StartViewer(const char* path = nullptr);

// The same with a UTF-16 start-up path, as the program takes it from its
// command line.
HWND StartViewerWide(const wchar_t* path);

// Destroys the main dialog and takes back the quit message it posts;
// returns that message's code, or -1 when no quit message came.
int CloseViewer();

// Runs the program's loop step on every message waiting for this thread.
void PumpMessages();

// Runs the program's loop until done() holds; false at the limit.
bool RunUntil(const std::function<bool()>& done, DWORD limit = WaitLimitMs);

std::string ControlText(int id);
std::string WindowText(HWND window);
std::wstring WideWindowText(HWND window);

// A report list view's cell (row, column) as the list gives it in UTF-16
// (LVM_GETITEMTEXTW), up to 1,023 characters.
std::wstring ListViewCell(HWND list, int row, int column);
int SliderPos(int id);
int CheckState(int id);

int RowCount();
std::string Cell(int row, int column);
std::string ColumnTitle(int column);
int ColumnWidth(int column);

// A visible top-level dialog ("#32770") of thread that owner owns, or null.
HWND FindOwnedDialog(DWORD thread, HWND owner);

// Runs on a second thread while this thread sits in a modal dialog owned by
// MainDialog (or the owner given): waits for the dialog, calls act(dialog) and waits for it to
// close. A dialog still open at the limit is cancelled; if none ever shows,
// the modal loop is ended with a quit message. The results are in the
// fields after Finish().
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(HWND)> act, HWND owner = nullptr);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Waits for the thread (bounded); call after the modal call returned.
    void Finish();

    bool found = false;         // the dialog showed and act ran
    bool closedByAct = false;   // it closed after act, without a forced cancel
    std::string caption;        // the dialog's caption when found

private:
    static DWORD WINAPI Run(void* self);
    std::function<void(HWND)> act_;
    DWORD thread_;
    HWND owner_;
    HANDLE handle_ = nullptr;
};

// Presses a dialog's button as a click would: BN_CLICKED from the button.
void PressButton(HWND dialog, int id);

// The file-open dialog's name box (the combo's edit, or the older edit).
HWND FileNameBox(HWND dialog);

// The clipboard's text in each format ("<no clipboard>" when it cannot be
// opened, "" when it holds none), and the clipboard emptied.
std::wstring ClipboardUnicode();
std::string ClipboardAnsi();
// The clipboard's HTML form (CF_HTML) as it is stored, or "" when none.
std::string ClipboardHtmlForm();
void EmptyTheClipboard();

// Gives the file at path (UTF-8) the last-write time seconds (Unix time).
bool SetFileWriteTime(const std::string& path, int64_t seconds);

// The compare windows of this thread, and its field inspectors.
std::vector<HWND> CompareWindows();
std::vector<HWND> FieldWindows();

// A real HDROP holding paths (ANSI), as the shell hands one to a window.
HGLOBAL MakeDrop(const std::vector<std::string>& paths);

// The same holding UTF-16 paths.
HGLOBAL MakeWideDrop(const std::vector<std::wstring>& paths);

// A list as it draws itself (WM_PRINTCLIENT), in a 32-bit picture of its
// client area.
struct Picture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture DrawnList(HWND list);

// The leftmost and rightmost columns of pixels in cell that differ from
// the cell's background (its top left pixel); false when none do.
bool InkBounds(const Picture& picture, const RECT& cell, int& left, int& right);

#endif
