// The main dialog: its set-up, its dialog procedure with the menu commands,
// the record list and the one function that copies a summary into the
// controls. The summary shown is the window's own.
#include "viewer.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include "caption.h"
#include "field_table.h"
#include "main_controls.h"
#include "replay_summary.h"
#include "resource.h"
#include "summary_fields.h"
#include "summary_writers.h"
#include "tuning_slider.h"

HWND RecordList;

namespace {

// What the window shows: the last replay loaded, or nothing yet, and the
// path it came from.
ReplaySummary ShownSummary;
// Whether it shows a replay read from its path (not an empty summary).
bool ShownLoaded = false;
PathString ShownPath;

const int ColumnCount = 4;
const int ColumnTitleSize = 30;
const int TickFrequency = 2;
const int NumberTextSize = 12;  // "-2147483648" and a NUL
// The last column is this much narrower than the others.
const int LastColumnTrim = 4;

const int ColumnTitleTable[ColumnCount] = {IDS_PLACE, IDS_NAME, IDS_CAR, IDS_TIME};

void SetText(HWND dialog, int id, const char* text)
{
    SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// A text the replay holds (fileText) or one of the program's: with the
// ANSI call where the system's code page shows it as decoded, else with
// the wide one (the control keeps its text in UTF-16, see WideTextProc).
void SetShownText(HWND dialog, int id, const char* text, bool fileText)
{
    std::wstring wide = TextToWide(text, fileText);
    if (AnsiShows(text, wide))
        SetText(dialog, id, text);
    else
        SendDlgItemMessageW(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The dialog's own procedure, under CaptionTextProc.
WNDPROC DialogProcBefore;

// The window's text in UTF-16: the dialog is an ANSI window, and its text
// messages would pass through the code page (a caption of a name outside
// it would read back as "?"). Every other message goes on as before.
LRESULT CALLBACK CaptionTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return CallWindowProcW(DialogProcBefore, window, message, wParam, lParam);
    }
}

const wchar_t ControlProcProperty[] = L"Tarvik.ControlProc";

// A static's text in UTF-16, like the dialog's caption: its text messages
// go to the wide default procedure (and a new text repaints it); every
// other message goes on to the static's own procedure.
LRESULT CALLBACK WideTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC before = reinterpret_cast<WNDPROC>(GetPropW(window, ControlProcProperty));
    switch (message) {
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        RemovePropW(window, ControlProcProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(before));
        return CallWindowProcW(before, window, message, wParam, lParam);
    default:
        return CallWindowProcW(before, window, message, wParam, lParam);
    }
}

}  // namespace

INT_PTR OnMainDialogInit(HWND dialog)
{
    DialogProcBefore = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CaptionTextProc)));
    // A new window shows nothing until a replay is loaded.
    ShownSummary = ReplaySummary{};
    ShownPath.clear();
    ShownLoaded = false;
    RecordList = GetDlgItem(dialog, IDC_RECORDS);
    InitRecordColumns(RecordList);
    // A record's name or car cut by its column shows whole in a tooltip.
    AttachCellTips(RecordList);
    for (const FieldRow& row : FieldRows()) {
        MainControl control;
        if (!FindMainControl(row, control))
            continue;
        if (control.form == ControlForm::ShownText) {
            // The texts that may hold what the system's code page cannot
            // show: kept in UTF-16 by WideTextProc.
            HWND text = GetDlgItem(dialog, control.id);
            LONG_PTR before = SetWindowLongPtrW(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WideTextProc));
            SetPropW(text, ControlProcProperty, reinterpret_cast<HANDLE>(before));
        } else if (control.form == ControlForm::Slider) {
            // The dialog is not visible yet: its first paint draws the
            // sliders, so setting the range asks for no redraw of its own.
            SendDlgItemMessageA(dialog, control.id, TBM_SETRANGE, FALSE, MAKELPARAM(0, SliderScale));
            SendDlgItemMessageA(dialog, control.id, TBM_SETTICFREQ, TickFrequency, 0);
        }
    }
    return TRUE;
}

void InitRecordColumns(HWND list)
{
    RECT rect;
    GetWindowRect(list, &rect);
    const int width = (rect.right - rect.left) / ColumnCount;
    // The columns go in with the list's redrawing off: one size and
    // scroll-bar update for the four instead of one for each.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int column = 0; column < ColumnCount; column++) {
        char title[ColumnTitleSize];
        if (LoadStringA(AppInstance, ColumnTitleTable[column], title, ColumnTitleSize) <= 0)
            title[0] = '\0';
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.fmt = LVCFMT_LEFT;
        lvc.cx = column == ColumnCount - 1 ? width - LastColumnTrim : width;
        lvc.pszText = title;
        lvc.iSubItem = column;
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&lvc));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void SetRecordCell(HWND list, int row, int column, const char* text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, column == 0 ? LVM_INSERTITEMA : LVM_SETITEMA, 0,
                 reinterpret_cast<LPARAM>(&item));
}

// A record's text: with the ANSI message where the system's code page shows
// it as decoded, else with the wide one.
static void SetShownRecordCell(HWND list, int row, int column, const char* text, bool fileText)
{
    std::wstring wide = TextToWide(text, fileText);
    if (AnsiShows(text, wide)) {
        SetRecordCell(list, row, column, text);
        return;
    }
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = &wide[0];
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The row's shown value into its control.
static void ShowField(HWND dialog, HWND list, const MainControl& control, const FieldValue& value)
{
    // Each slider redraws itself only in a window already shown; the
    // start-up load comes before the first paint, which draws them all.
    switch (control.form) {
    case ControlForm::Text:
        SetText(dialog, control.id, value.text);
        return;
    case ControlForm::ShownText:
        SetShownText(dialog, control.id, value.text, value.fileText);
        return;
    case ControlForm::Slider:
        SendDlgItemMessageA(dialog, control.id, TBM_SETPOS, IsWindowVisible(dialog),
                            static_cast<LPARAM>(value.number));
        return;
    case ControlForm::CheckBox:
        SendDlgItemMessageA(dialog, control.id, BM_SETCHECK, value.number != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    case ControlForm::RecordCell:
        SetShownRecordCell(list, control.listRow, control.listColumn, value.text, value.fileText);
        return;
    }
}

void ShowSummary(HWND dialog, const ReplaySummary& summary)
{
    // The rows go in with the list's redrawing off: one repaint and one
    // scroll-bar update for the eight rows instead of one for each cell.
    HWND list = GetDlgItem(dialog, IDC_RECORDS);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    for (int k = 0; k < Layout::RecordCount; k++) {
        char place[NumberTextSize];
        snprintf(place, sizeof place, "%d", k + 1);
        SetRecordCell(list, k, RecordPlaceColumn, place);
    }
    for (const FieldRow& row : FieldRows()) {
        MainControl control;
        if (!FindMainControl(row, control))
            continue;
        FieldValue value;
        ShownFieldValue(summary, row, value);
        if (control.blankEmpty && !summary.loaded)
            value.text[0] = '\0';
        ShowField(dialog, list, control, value);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    ShowEveryGlyph(dialog);
}

const ReplaySummary& MainWindowSummary()
{
    return ShownSummary;
}

const PathString& MainWindowPath()
{
    return ShownPath;
}

bool MainWindowShowsReplay()
{
    return ShownLoaded;
}

void SetCaptionText(HWND window, const wchar_t* text)
{
    SetWindowTextW(window, text);
}

int LoadReplayPath(const PathChar* path)
{
    ReplaySummary loaded;
    LoadResult result = LoadReplaySummary(path, loaded);
    if (result.status == LoadStatus::NotFound)
        return -1;

    wchar_t caption[CaptionSize];
    FormatCaption(path, caption);
    SetCaptionText(MainDialog, caption);
    ShownPath = path;

    // A path that exists but cannot be read (a directory, a locked file)
    // shows an empty summary, never an earlier file's values under this
    // file's caption.
    if (result.status == LoadStatus::Loaded) {
        ShownSummary = loaded;
        ShownLoaded = true;
        if (loaded.gearStop.stopped)
            fputs(GearRatioErrorLine, stderr);
    } else {
        ShownSummary = ReplaySummary{};
        ShownLoaded = false;
    }
    ShowSummary(MainDialog, ShownSummary);
    return 0;
}

int LoadReplay(const char* path)
{
    return LoadReplayPath(AnsiToWide(path).c_str());
}

namespace {

void OnLoadFile()
{
    const wchar_t* path = AskForReplayFile(MainDialog);
    if (path)
        LoadReplayPath(path);
}

// Compare with...: the replay shown (A) with one the user picks (B).
void OnCompare()
{
    if (!ShownLoaded)
        return;
    PathString a = ShownPath;
    const wchar_t* path = AskForFileToCompare(MainDialog, a);
    if (path)
        OpenCompareWindow(a.c_str(), path, MainDialog);
}

// Copy: the text tarvik-dump prints for the replay shown.
void OnCopy()
{
    if (!ShownLoaded)
        return;
    std::string path = WideToUtf8(ShownPath);
    std::wstring text = Utf8ToWide(FormatSummaryText(path.c_str(), ShownSummary, Utf8Form(ReplayTextPage())));
    // The ANSI text: the file name as the system's code page has it.
    std::string ansiPath = WideToAnsi(ShownPath);
    PutClipboardTexts(MainDialog, text, FormatSummaryText(ansiPath.c_str(), ShownSummary, BytesForm(AnsiPage())));
}

// View > Fields: the inspector on the file shown.
void OnFields()
{
    if (ShownLoaded)
        OpenFieldWindow(ShownPath.c_str(), MainDialog);
}

// View > Setup history: the replays of the one shown, by date.
void OnSetupHistory()
{
    if (ShownLoaded)
        OpenSetupHistory(ShownPath.c_str(), MainDialog);
}

// Compare with..., Copy, Fields and Setup history need a replay shown.
INT_PTR OnInitMenuPopup(HMENU menu)
{
    const UINT state = MF_BYCOMMAND | (ShownLoaded ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, IDM_COMPARE, state);
    EnableMenuItem(menu, IDM_COPY, state);
    EnableMenuItem(menu, IDM_FIELDS, state);
    EnableMenuItem(menu, IDM_SETUPHISTORY, state);
    CheckReplayTextsMenu(menu);
    return FALSE;
}

// The record list's context menu: Open (as Load file), Compare, Copy.
INT_PTR OnContextMenu(HWND window, HWND target, LPARAM where)
{
    if (target != RecordList)
        return FALSE;
    ShowRowMenu(window, RecordList, where);
    return TRUE;
}

INT_PTR OnCommand(HWND window, int command)
{
    switch (command) {
    case IDM_ABOUT:
        ShowAboutBox(window);
        return FALSE;
    case IDM_EXIT:
        DestroyWindow(window);
        return TRUE;
    case IDM_LOADFILE:
        OnLoadFile();
        return FALSE;
    case IDM_OPENFOLDER:
        OnOpenFolder(window);
        return FALSE;
    case IDM_NEXTREPLAY:
        OpenNeighbourReplay(1);
        return FALSE;
    case IDM_PREVREPLAY:
        OpenNeighbourReplay(-1);
        return FALSE;
    case IDM_OPENROW:
        OnLoadFile();
        return FALSE;
    case IDM_COMPARE:
        OnCompare();
        return FALSE;
    case IDM_COPY:
        OnCopy();
        return FALSE;
    case IDM_FIELDS:
        OnFields();
        return FALSE;
    case IDM_SETUPHISTORY:
        OnSetupHistory();
        return FALSE;
    default:
        OnReplayTextsCommand(command);
        return FALSE;
    }
}

INT_PTR OnClose(HWND window)
{
    DestroyWindow(window);
    return FALSE;
}

INT_PTR OnDestroy()
{
    // The list and the compare windows go with the main window (the
    // list's scan stopped first).
    if (ListWindow)
        DestroyWindow(ListWindow);
    CloseCompareWindows();
    CloseFieldWindows();
    CloseHistoryWindows();
    PostQuitMessage(0);
    return FALSE;
}

INT_PTR OnDrop(HDROP drop)
{
    OnDropFiles(drop);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnMainDialogInit(window);
    case WM_COMMAND:
        return OnCommand(window, LOWORD(wParam));
    case WM_CONTEXTMENU:
        return OnContextMenu(window, reinterpret_cast<HWND>(wParam), lParam);
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    case WM_DROPFILES:
        return OnDrop(reinterpret_cast<HDROP>(wParam));
    case WM_CLOSE:
        return OnClose(window);
    case WM_DESTROY:
        return OnDestroy();
    default:
        return FALSE;
    }
}
