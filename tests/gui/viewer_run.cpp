/*
 * Starts the viewer's executable as a process of its own, waits for its main window, reads what it
 * wrote to standard error and closes it. Start turns its texts wide and calls StartWide, which
 * points the child's standard error at errorFile_ and then polls in WaitForWindow until window is
 * set. Close posts to that window, so it needs a start that succeeded. The handles in info_ belong
 * to the ViewerRun, whose destructor ends a process that still runs.
 */
#include "viewer_run.h"

#include <stdio.h>
#include <string.h>

#include "resource.h"
#include "test_support.h"

namespace {

const DWORD StartLimitMs = 10000;  // a first Wine process can be slow to start
const DWORD EndLimitMs = 5000;

struct WindowSearch {
    DWORD process;
    HWND found;
};

// FALSE ends EnumWindows at the first match, so found stays null when no window of the process
// qualifies. #32770 is the window class of dialogs.
BOOL CALLBACK MatchMainWindow(HWND window, LPARAM param)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[32];
    // The list window is a dialog too: it is told by its list of rows.
    if (process == search->process && IsWindowVisible(window) &&
        GetClassNameA(window, className, sizeof className) && strcmp(className, "#32770") == 0 &&
        !GetDlgItem(window, IDC_LIST_ROWS)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindMainWindow(DWORD processId)
{
    WindowSearch search = {processId, nullptr};
    EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowsPath(const char* path)
{
    std::string out = path[0] == '/' ? std::string("Z:") + path : std::string(path);
    for (char& c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

ViewerRun::ViewerRun(const std::string& exe, const std::string& errorFile)
    : exe_(exe), errorFile_(errorFile)
{
}

ViewerRun::~ViewerRun()
{
    if (!info_.hProcess)
        return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, EndLimitMs);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
}

bool ViewerRun::StartWide(const std::wstring& arguments, const std::wstring& folder)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE errors = CreateFileA(errorFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errors == INVALID_HANDLE_VALUE)
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errors;
    std::wstring exe(exe_.begin(), exe_.end());
    // The quotes keep a path with spaces one argument. CreateProcessW may write into the command
    // line, so it gets a buffer that can be changed.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    BOOL started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  folder.c_str(), &startup, &info_);
    // The child has its own inherited copy of the handle; this one is closed whether or not the
    // start worked.
    CloseHandle(errors);
    return started && WaitForWindow();
}

bool ViewerRun::WaitForWindow()
{
    DWORD start = GetTickCount();
    while (!window && GetTickCount() - start < StartLimitMs) {
        window = FindMainWindow(info_.dwProcessId);
        if (window)
            break;
        // The wait of 20 ms is also the pause between two looks for the window. A process that has
        // ended, or has reported an unhandled exception, gives up at once instead of using the
        // whole limit.
        if (WaitForSingleObject(info_.hProcess, 20) == WAIT_OBJECT_0 ||
            Errors().find("Unhandled exception") != std::string::npos)
            return false;
    }
    return window != nullptr;
}

DWORD ViewerRun::ProcessId() const
{
    return info_.dwProcessId;
}

bool ViewerRun::Start(const std::string& arguments, const std::string& folder)
{
    // The ANSI command line as CreateProcessA would hand it on: through the
    // code page to UTF-16.
    return StartWide(TestPath(arguments), TestPath(folder));
}

long ViewerRun::Close()
{
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // A process that outlasts the limit gives -1 and is left running for the destructor to end.
    if (WaitForSingleObject(info_.hProcess, EndLimitMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

std::string ViewerRun::Errors() const
{
    std::string text;
    FILE* file = fopen(errorFile_.c_str(), "rb");
    if (!file)
        return text;
    char chunk[256];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}
