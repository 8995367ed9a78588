// What the list, compare, inspector and board windows share: each
// window's state kept one way, its messages given to its handlers (the
// commands the windows share, their lists' drawing and rows, their own
// commands from a table), finding the windows of a kind, bringing one to
// the front, placing a new one beside the window that opened it, dialog
// units and the smallest size, list columns from a table fitted to their
// texts, the filter box and its Esc, and each window's keys.
#ifndef TARVIK_TOOL_WINDOW_H
#define TARVIK_TOOL_WINDOW_H

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "path_char.h"
#include "resource.h"

// --- The windows of a kind, and each window's state ---

// What a kind of tool window answers alike, and where each window keeps
// its state: one struct a window, made by its opener, handed over with
// WM_INITDIALOG, held in the window's property name (which also finds the
// windows of the kind), and deleted with the window (WM_NCDESTROY).
struct ToolKind {
    const wchar_t* name;                // the property that holds a window's state
    void (*deleteState)(void* state);   // DeleteToolState of the kind's struct
    HWND* only;                         // a kind open once at a time: its window while open, else null
    int listId;
    int popupMenu;  // the list's context menu (0: the lists' own)
    int minimumWidth;  // the smallest size, in dialog units
    int minimumHeight;
    int filterId = 0;    // its filter box (0: none)
    int findFilter = 0;  // the command that takes the focus there (Ctrl+F)
};

template <typename State>
void DeleteToolState(void* state)
{
    delete static_cast<State*>(state);
}

// The state of window when it is a window of kind, else null.
void* ToolStateOf(HWND window, const ToolKind& kind);

template <typename State>
State* ToolState(HWND window, const ToolKind& kind)
{
    return static_cast<State*>(ToolStateOf(window, kind));
}

// Whether window is one of kind.
bool IsWindowOfKind(HWND window, const ToolKind& kind);

// Every top-level window of this thread of kind, in the order the system
// lists them.
std::vector<HWND> WindowsOfKind(const ToolKind& kind);

// Destroys every window of kind.
void DestroyWindowsOfKind(const ToolKind& kind);

// Brings window to the front, restored first when it is minimised.
void BringToFront(HWND window);

// Places a new window a caption's height below and right of opener; each
// further window from the same opener a step further, so that none lies
// exactly on another tool window; all inside the work area of opener's
// screen. Without an opener the window stays where it is.
void PlaceBesideOpener(HWND window, HWND opener);

// Creates the dialog templateId, a window of kind with state as its own
// (proc is a ToolDialogProc of kind), and places it beside opener, not yet
// shown; null when it cannot be made (state is then deleted).
HWND MakeToolDialog(const ToolKind& kind, int templateId, DLGPROC proc, void* state, HWND opener);

// The same, shown in front.
HWND CreateToolDialog(const ToolKind& kind, int templateId, DLGPROC proc, void* state, HWND opener);

// Answers message for a window of kind when it is one of those the kinds
// answer alike (its list's context menu, its smallest size, View > Replay
// texts, Close and the close box): true, with the dialog procedure's
// result. Takes the window's state in at WM_INITDIALOG.
bool OnToolMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const ToolKind& kind, INT_PTR& result);

// Lets go of the window's state at its end (WM_NCDESTROY): deleted.
void EndToolState(HWND window, const ToolKind& kind);

// A tool window's dialog procedure: the messages of Kind answered alike,
// the rest by the window's own procedure with its state, from WM_INITDIALOG
// to WM_NCDESTROY (none before or after).
template <typename State, const ToolKind& Kind, INT_PTR (*Own)(HWND, State&, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK ToolDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR answer = FALSE;
    if (OnToolMessage(window, message, wParam, lParam, Kind, answer))
        return answer;
    if (State* state = ToolState<State>(window, Kind))
        answer = Own(window, *state, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        EndToolState(window, Kind);
    return answer;
}

// A dialog procedure's answer to a notification: result as the dialog's
// result, TRUE as the procedure's.
INT_PTR DialogAnswer(HWND window, LRESULT result);

// --- Sizes ---

int DialogUnitsX(HWND window, int units);
int DialogUnitsY(HWND window, int units);

// WM_GETMINMAXINFO: the smallest size, in dialog units.
INT_PTR SetMinimumSize(HWND window, MINMAXINFO* info, int width, int height);

// --- Columns ---

struct ToolColumn {
    const wchar_t* title;
    bool right;     // numbers: right-aligned
    int width;      // in dialog units, until fitted
    int mostShare;  // fitted, at most this percent of the list's width
                    // (its title always whole); 0: as wide as its texts
};

// Inserts the columns of table into a report list from column first on,
// full-row selection on.
void InsertColumns(HWND window, HWND list, const ToolColumn* table, int count, int first = 0);

// The number of columns of a report list.
int ColumnCountOf(HWND list);

// The digit that is widest in list's font.
wchar_t WidestDigit(HWND list);

// The width a cell needs to show text whole in list's font: the text with
// each digit as wide as widest (so that any time or number of the same
// length fits, however the font sets its digits), and the margins the list
// draws on either side of it.
int CellWidthFor(HWND list, const std::wstring& text, wchar_t widest);

// The width the header needs to show title whole, with room for the sort
// arrow beside it when sortable.
int TitleWidthFor(HWND list, const wchar_t* title, bool sortable);

// Sets each of the count columns of table in list as wide as the widest
// of its title and the texts cell(row, column) of its rows (up to its
// share of the list's width when it has one); the cells for which inBold
// says so measured in bold, the font the list draws them in. fitted keeps
// the widths set last: a column the user has given another width since
// keeps the user's.
void FitColumnsToCells(HWND list, const ToolColumn* table, int count, int rows,
                       const std::function<std::wstring(int, int)>& cell, std::vector<int>& fitted,
                       HFONT bold = nullptr, const std::function<bool(int, int)>& inBold = nullptr);

// --- The rows of a list ---

// The items selected in list, in order, those below count.
std::vector<int> SelectedItems(HWND list, int count);

// Selects item alone (none when -1), with the focus, and scrolls it into
// view.
void SelectItemAlone(HWND list, int item);

// LVN_GETDISPINFO of a virtual list: text into the item's buffer, cut to
// its size.
void PutItemText(LVITEMW& item, const wchar_t* text);

// Opens path in the main window and brings it to the front; a beep when it
// cannot be loaded.
void OpenInMainWindow(const PathChar* path);

// --- The filter box ---

// The words typed into the filter box filterId of window, folded.
std::vector<std::wstring> FilterWordsOf(HWND window, int filterId);

// Ctrl+F: the focus to the filter box, its text selected.
void FocusFilter(HWND window, int filterId);

// --- Fonts ---

// Gives list, and the controls of window named by others, a font for texts
// of any script (MakeListFont, with boldMustShow); the font, or null, for
// the caller to delete.
HFONT GiveListFont(HWND window, HWND list, std::initializer_list<int> others, bool boldMustShow = false);

// Copy in a filter box with the focus: its own selected text, as an edit
// box copies it; true when it was the filter's.
bool CopyFromFilter(HWND filter);


// Esc: when the filter box has the focus and holds text, empties it and
// returns true (the window stays); false otherwise.
bool EscapeEmptiesFilter(HWND filter);

// --- The menu bar: Edit > Copy and View > Replay texts in each ---

// Fills View > Replay texts in window's menu bar.
void FillToolMenu(HWND window);

// WM_INITMENUPOPUP: the check on the code page of replay texts.
INT_PTR OnToolMenuPopup(HMENU menu);

// --- Keys ---

// The accelerator table id, loaded once for the run.
HACCEL ToolAccelerators(int id);

// --- A window's own handlers ---

// A command of a window's own (its menus', keys' and controls'): id, the
// notification code it answers (AnyCode: every one), and what it does.
const int AnyCode = -1;

template <typename State>
struct ToolCommand {
    int id;
    int code;
    void (*run)(HWND window, State& state);
};

// A table of commands, as the handlers hold it.
template <typename State>
struct ToolCommands {
    const ToolCommand<State>* table;
    int count;
};

template <typename State, size_t Count>
constexpr ToolCommands<State> CommandsOf(const ToolCommand<State> (&table)[Count])
{
    return ToolCommands<State>{table, static_cast<int>(Count)};
}

// What is a window's own, each called with its state (null: none).
template <typename State>
struct ToolHandlers {
    void (*init)(HWND window, State& state);                      // made (WM_INITDIALOG)
    void (*layout)(HWND window, State& state);                    // a new size (WM_SIZE)
    INT_PTR (*notify)(HWND window, State& state, NMHDR* header);  // WM_NOTIFY: the procedure's result
    void (*end)(HWND window, State& state);                       // WM_DESTROY: what it holds besides its state
    // The commands the kinds share: Copy (IDM_COPY), Open (IDM_OPENROW),
    // Fields (IDM_FIELDS), Compare (IDM_COMPARE), Esc (IDCANCEL, when the
    // filter box does not take it; null: the window closes), and the text
    // of the filter box (Kind.filterId) changed.
    void (*copy)(HWND window, State& state);
    void (*open)(HWND window, State& state);
    void (*inspect)(HWND window, State& state);
    void (*compare)(HWND window, State& state);
    void (*escape)(HWND window, State& state);
    void (*filterChanged)(HWND window, State& state);
    // Its list (Kind.listId) drawn (NM_CUSTOMDRAW: the list's answer); its
    // rows when the list is virtual: how many, a cell's text (asked only
    // of those), a row activated (a double click; Enter in the window is
    // Open then).
    LRESULT (*draw)(const State& state, NMLVCUSTOMDRAW* draw);
    int (*rows)(const State& state);
    std::wstring (*cell)(const State& state, int row, int column);
    void (*activate)(HWND window, State& state, int row);
    // Files dropped on it (WM_DROPFILES).
    void (*drop)(HWND window, State& state, HDROP drop);
    // Its own commands, searched in order (CommandsOf a table).
    ToolCommands<State> commands;
    // Any other message (a command not named above too): the procedure's
    // result.
    INT_PTR (*other)(HWND window, State& state, UINT message, WPARAM wParam, LPARAM lParam);
};

// The handler of a command the kinds share (id from a menu or a key), or
// null.
template <typename State>
void (*SharedCommand(const ToolHandlers<State>& handlers, int id))(HWND, State&)
{
    typedef void (*Handler)(HWND, State&);
    static const struct {
        int id;
        Handler ToolHandlers<State>::*handler;
    } SharedCommandTable[] = {
        {IDM_COPY, &ToolHandlers<State>::copy},
        {IDM_OPENROW, &ToolHandlers<State>::open},
        {IDM_FIELDS, &ToolHandlers<State>::inspect},
        {IDM_COMPARE, &ToolHandlers<State>::compare},
    };
    for (const auto& command : SharedCommandTable) {
        if (command.id == id)
            return handlers.*command.handler;
    }
    return nullptr;
}

// Esc: a filter box with text is emptied first (the window stays); then
// the window's own Esc, or it closes.
template <typename State>
void OnToolEscape(HWND window, State& state, const ToolKind& kind, const ToolHandlers<State>& handlers)
{
    if (kind.filterId && EscapeEmptiesFilter(GetDlgItem(window, kind.filterId)))
        return;
    if (handlers.escape)
        handlers.escape(window, state);
    else
        DestroyWindow(window);
}

// A command of a window of kind: true when the kit or the window's
// handlers answered it.
template <typename State>
bool OnToolCommand(HWND window, State& state, const ToolKind& kind, const ToolHandlers<State>& handlers, int id,
                   int code)
{
    if (id == IDCANCEL) {
        OnToolEscape(window, state, kind, handlers);
        return true;
    }
    if (kind.filterId && id == kind.findFilter) {
        FocusFilter(window, kind.filterId);
        return true;
    }
    if (kind.filterId && id == kind.filterId && code == EN_CHANGE && handlers.filterChanged) {
        handlers.filterChanged(window, state);
        return true;
    }
    if (void (*run)(HWND, State&) = SharedCommand(handlers, id)) {
        run(window, state);
        return true;
    }
    // Enter in a window whose rows open: Open.
    if (id == IDOK && handlers.activate && handlers.open) {
        handlers.open(window, state);
        return true;
    }
    for (int k = 0; k < handlers.commands.count; k++) {
        const ToolCommand<State>& command = handlers.commands.table[k];
        if (command.id == id && (command.code == AnyCode || command.code == code)) {
            command.run(window, state);
            return true;
        }
    }
    return false;
}

// A notification from the list of a window of kind that its handlers
// answer (drawn, a cell's text, a row activated): true, with the
// procedure's result.
template <typename State>
bool OnToolList(HWND window, State& state, const ToolKind& kind, const ToolHandlers<State>& handlers, NMHDR* header,
                INT_PTR& result)
{
    if (header->idFrom != static_cast<UINT_PTR>(kind.listId))
        return false;
    if (header->code == NM_CUSTOMDRAW && handlers.draw) {
        result = DialogAnswer(window, handlers.draw(state, reinterpret_cast<NMLVCUSTOMDRAW*>(header)));
        return true;
    }
    if (!handlers.rows)
        return false;
    if (header->code == LVN_GETDISPINFOW && handlers.cell) {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
        const bool inside = item.iItem >= 0 && item.iItem < handlers.rows(state) && item.iSubItem >= 0 &&
                            item.iSubItem < ColumnCountOf(header->hwndFrom);
        PutItemText(item, inside ? handlers.cell(state, item.iItem, item.iSubItem).c_str() : L"");
    } else if (header->code == LVN_ITEMACTIVATE && handlers.activate) {
        handlers.activate(window, state, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    } else {
        return false;
    }
    result = DialogAnswer(window, 0);
    return true;
}

// The messages of a window of Kind answered by its Handlers.
template <typename State, const ToolKind& Kind, const ToolHandlers<State>& Handlers>
INT_PTR OnOwnMessage(HWND window, State& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (Handlers.init)
            Handlers.init(window, state);
        return TRUE;
    case WM_SIZE:
        if (Handlers.layout)
            Handlers.layout(window, state);
        return TRUE;
    case WM_NOTIFY: {
        INT_PTR result = FALSE;
        if (OnToolList(window, state, Kind, Handlers, reinterpret_cast<NMHDR*>(lParam), result))
            return result;
        return Handlers.notify ? Handlers.notify(window, state, reinterpret_cast<NMHDR*>(lParam)) : FALSE;
    }
    case WM_COMMAND:
        if (OnToolCommand(window, state, Kind, Handlers, LOWORD(wParam), HIWORD(wParam)))
            return TRUE;
        break;
    case WM_DESTROY:
        if (Handlers.end)
            Handlers.end(window, state);
        return FALSE;
    case WM_DROPFILES:
        if (!Handlers.drop)
            break;
        Handlers.drop(window, state, reinterpret_cast<HDROP>(wParam));
        return TRUE;
    default:
        break;
    }
    return Handlers.other ? Handlers.other(window, state, message, wParam, lParam) : FALSE;
}

// The dialog procedure of a tool window of Kind whose own messages go to
// its Handlers.
template <typename State, const ToolKind& Kind, const ToolHandlers<State>& Handlers>
INT_PTR CALLBACK ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ToolDialogProc<State, Kind, OnOwnMessage<State, Kind, Handlers>>(window, message, wParam, lParam);
}

// The dialog templateId as a window of Kind whose own messages go to its
// Handlers, with state as its own, placed beside opener: made, not yet
// shown (MakeToolWindow), or shown in front (CreateToolWindow); null when
// it cannot be made.
template <typename State, const ToolKind& Kind, const ToolHandlers<State>& Handlers>
HWND MakeToolWindow(int templateId, std::unique_ptr<State> state, HWND opener)
{
    return MakeToolDialog(Kind, templateId, ToolWindowProc<State, Kind, Handlers>, state.release(), opener);
}

template <typename State, const ToolKind& Kind, const ToolHandlers<State>& Handlers>
HWND CreateToolWindow(int templateId, std::unique_ptr<State> state, HWND opener)
{
    return CreateToolDialog(Kind, templateId, ToolWindowProc<State, Kind, Handlers>, state.release(), opener);
}

#endif
