#include "gui_support.h"
#include "test_support.h"

#include <commctrl.h>
#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "file_time.h"
#include "resource.h"
#include "viewer.h"

namespace {

const int TextBufferSize = 512;

HACCEL Accelerators()
{
    static HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    return accel;
}

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchOwnedDialog(HWND window, LPARAM param)
{
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(param);
    char className[32];
    if (GetClassNameA(window, className, sizeof className) && strcmp(className, "#32770") == 0 &&
        GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND StartViewer(const char* path)
{
    if (!path)
        return StartViewerWide(nullptr);
    return StartViewerWide(TestPath(path).c_str());
}

HWND StartViewerWide(const wchar_t* path)
{
    free(StartupPath);
    StartupPath = path ? _wcsdup(path) : nullptr;
    InitInstance(GetModuleHandleA(nullptr));
    return MainDialog;
}

int CloseViewer()
{
    if (MainDialog && IsWindow(MainDialog))
        DestroyWindow(MainDialog);
    if (ListWindow && IsWindow(ListWindow))
        DestroyWindow(ListWindow);
    MainDialog = nullptr;
    RecordList = nullptr;
    free(StartupPath);
    StartupPath = nullptr;
    MSG msg;
    int code = -1;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        code = static_cast<int>(msg.wParam);
    return code;
}

bool RunUntil(const std::function<bool()>& done, DWORD limit)
{
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        if (GetTickCount() - start >= limit)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpMessages()
{
    MSG msg;
    // In UTF-16, as the program's loop takes them.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for CloseViewer to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ProcessLoopMessage(Accelerators(), &msg);
    }
}

std::string ControlText(int id)
{
    char text[TextBufferSize];
    GetDlgItemTextA(MainDialog, id, text, sizeof text);
    return text;
}

std::wstring WideWindowText(HWND window)
{
    wchar_t text[TextBufferSize];
    text[0] = L'\0';
    GetWindowTextW(window, text, TextBufferSize);
    return text;
}

std::string WindowText(HWND window)
{
    char text[TextBufferSize];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

int SliderPos(int id)
{
    return static_cast<int>(SendDlgItemMessageA(MainDialog, id, TBM_GETPOS, 0, 0));
}

int CheckState(int id)
{
    return static_cast<int>(SendDlgItemMessageA(MainDialog, id, BM_GETCHECK, 0, 0));
}

int RowCount()
{
    return static_cast<int>(SendDlgItemMessageA(MainDialog, IDC_RECORDS, LVM_GETITEMCOUNT, 0, 0));
}

std::string Cell(int row, int column)
{
    char text[TextBufferSize] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessageA(MainDialog, IDC_RECORDS, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string ColumnTitle(int column)
{
    char text[TextBufferSize] = "";
    LVCOLUMNA lvc = {};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text;
    lvc.cchTextMax = sizeof text;
    if (!SendDlgItemMessageA(MainDialog, IDC_RECORDS, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&lvc)))
        return "<no column>";
    return text;
}

int ColumnWidth(int column)
{
    return static_cast<int>(SendDlgItemMessageA(MainDialog, IDC_RECORDS, LVM_GETCOLUMNWIDTH, column, 0));
}

HWND FindOwnedDialog(DWORD thread, HWND owner)
{
    OwnedSearch search = {owner, nullptr};
    EnumThreadWindows(thread, MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DialogDriver::DialogDriver(std::function<void(HWND)> act, HWND owner)
    : act_(std::move(act)), thread_(GetCurrentThreadId()), owner_(owner ? owner : MainDialog)
{
    handle_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

DialogDriver::~DialogDriver()
{
    Finish();
}

void DialogDriver::Finish()
{
    if (!handle_)
        return;
    // The thread ends within its own limits; this wait is a backstop.
    if (WaitForSingleObject(handle_, 4 * WaitLimitMs) != WAIT_OBJECT_0)
        TerminateThread(handle_, 1);
    CloseHandle(handle_);
    handle_ = nullptr;
}

DWORD WINAPI DialogDriver::Run(void* self)
{
    DialogDriver* driver = static_cast<DialogDriver*>(self);
    HWND dialog = nullptr;
    DWORD start = GetTickCount();
    while (!dialog && GetTickCount() - start < WaitLimitMs) {
        dialog = FindOwnedDialog(driver->thread_, driver->owner_);
        if (!dialog)
            Sleep(20);
    }
    if (!dialog) {
        // Nothing showed: end whatever modal loop the test thread is in.
        PostThreadMessageA(driver->thread_, WM_QUIT, 0, 0);
        return 0;
    }
    driver->found = true;
    driver->caption = WindowText(dialog);
    driver->act_(dialog);
    start = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - start < WaitLimitMs)
        Sleep(20);
    if (!IsWindow(dialog)) {
        driver->closedByAct = true;
        return 0;
    }
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    start = GetTickCount();
    while (IsWindow(dialog) && GetTickCount() - start < WaitLimitMs)
        Sleep(20);
    if (IsWindow(dialog))
        PostThreadMessageA(driver->thread_, WM_QUIT, 0, 0);
    return 0;
}

void PressButton(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND FileNameBox(HWND dialog)
{
    const int ComboId = 1148;  // cmb13: the name combo of the Explorer template
    const int EditId = 1152;   // edt1: the name edit of older templates
    HWND combo = GetDlgItem(dialog, ComboId);
    if (combo && IsWindowVisible(combo)) {
        HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        return edit ? edit : combo;
    }
    return GetDlgItem(dialog, EditId);
}

HGLOBAL MakeWideDrop(const std::vector<std::wstring>& paths)
{
    size_t size = sizeof(DROPFILES) + sizeof(wchar_t);
    for (const std::wstring& path : paths)
        size += (path.size() + 1) * sizeof(wchar_t);
    HGLOBAL drop = GlobalAlloc(GHND, size);
    DROPFILES* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    wchar_t* out = reinterpret_cast<wchar_t*>(files + 1);
    for (const std::wstring& path : paths) {
        memcpy(out, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        out += path.size() + 1;
    }
    *out = L'\0';
    GlobalUnlock(drop);
    return drop;
}

HGLOBAL MakeDrop(const std::vector<std::string>& paths)
{
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths)
        size += path.size() + 1;
    HGLOBAL drop = GlobalAlloc(GHND, size);
    DROPFILES* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    char* out = reinterpret_cast<char*>(files + 1);
    for (const std::string& path : paths) {
        memcpy(out, path.c_str(), path.size() + 1);
        out += path.size() + 1;
    }
    *out = '\0';
    GlobalUnlock(drop);
    return drop;
}

std::wstring ListViewCell(HWND list, int row, int column)
{
    wchar_t text[1024] = L"";
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 1024;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring ClipboardUnicode()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return L"<no clipboard>";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* locked = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (locked) {
        text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::string ClipboardAnsi()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "<no clipboard>";
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* locked = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (locked) {
        text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::string ClipboardHtmlForm()
{
    std::string form;
    if (!OpenClipboard(nullptr))
        return form;
    HANDLE data = GetClipboardData(RegisterClipboardFormatW(L"HTML Format"));
    const char* locked = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (locked) {
        form = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return form;
}

void EmptyTheClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

bool SetFileWriteTime(const std::string& path, int64_t seconds)
{
    HANDLE file = CreateFileW(TestPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME time = FileTimeOf(seconds);
    bool done = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return done;
}

namespace {

// Collects the windows of this thread of one kind (those is holds for).
struct WindowCollect {
    bool (*is)(HWND);
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param)
{
    WindowCollect* collect = reinterpret_cast<WindowCollect*>(param);
    if (collect->is(window))
        collect->found.push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadWindows(bool (*is)(HWND))
{
    WindowCollect collect = {is, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return collect.found;
}

}  // namespace

std::vector<HWND> CompareWindows()
{
    return ThreadWindows(IsCompareWindow);
}

std::vector<HWND> FieldWindows()
{
    return ThreadWindows(IsFieldWindow);
}

Picture DrawnList(HWND list)
{
    Picture picture;
    RECT client;
    GetClientRect(list, &client);
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(dc, bitmap);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    const DWORD* pixels = static_cast<const DWORD*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height);
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

bool InkBounds(const Picture& picture, const RECT& cell, int& left, int& right)
{
    DWORD background = picture.At(cell.left + 1, cell.top + 1) & 0xFFFFFF;
    left = cell.right;
    right = cell.left - 1;
    for (int y = cell.top + 1; y < cell.bottom - 1 && y < picture.height; y++) {
        for (int x = cell.left + 1; x < cell.right - 1 && x < picture.width; x++) {
            if ((picture.At(x, y) & 0xFFFFFF) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left;
}
