// tarvik.exe as a process of its own, started and watched from a test.
#ifndef TARVIK_VIEWER_RUN_H
#define TARVIK_VIEWER_RUN_H

#include <windows.h>

#include <string>

// A path from the build (a Unix path under Wine) as Windows names it.
std::string WindowsPath(const char* path);

// The visible main dialog of the process (never its list window), or null.
HWND FindMainWindow(DWORD processId);

// One run of the program exe, its standard error into errorFile. Every wait
// ends within seconds; a process still running when the run goes out of
// scope is ended with TerminateProcess.
class ViewerRun {
public:
    ViewerRun(const std::string& exe, const std::string& errorFile);
    ~ViewerRun();
    ViewerRun(const ViewerRun&) = delete;
    ViewerRun& operator=(const ViewerRun&) = delete;

    // Starts the program with arguments (after its own name) in folder and
    // waits for its main window to show; false when none shows within
    // seconds, or the program ends or crashes first (Errors() then tells).
    bool Start(const std::string& arguments, const std::string& folder);

    // The same with a UTF-16 command line (CreateProcessW); exe is ASCII.
    bool StartWide(const std::wstring& arguments, const std::wstring& folder);

    DWORD ProcessId() const;

    // Closes the window with its close box; the exit code, or -1 when the
    // process is still running at the limit.
    long Close();

    // What it wrote to standard error; after Close.
    std::string Errors() const;

    HWND window = nullptr;

private:
    bool WaitForWindow();
    std::string exe_;
    std::string errorFile_;
    PROCESS_INFORMATION info_ = {};
};

#endif
