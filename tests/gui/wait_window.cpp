// wait-window CAPTION [SECONDS]: waits for a visible top-level window whose
// caption is exactly CAPTION (30 s at most by default), prints its caption
// and the program that owns it (tab-separated, UTF-8), then closes that
// program's windows and waits for it to end. For the scripts that start
// Tarvik through the shell (scripts/checks/installer.sh), where no test
// holds the process.
//
// Exit status: 0 the window was found and its program ended; 1 no such
// window in time (the visible captions are listed on stderr); 3 found, but
// the program had to be terminated; 2 bad usage.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <string>
#include <vector>

#include "wide_text.h"

namespace {

const DWORD EndLimitMs = 5000;

struct Search {
    const wchar_t* caption;
    HWND found;
    std::vector<std::wstring> seen;
};

std::wstring Caption(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

BOOL CALLBACK Match(HWND window, LPARAM param)
{
    Search* search = reinterpret_cast<Search*>(param);
    // A window is found while it is still hidden; it counts once shown.
    if (!IsWindowVisible(window))
        return TRUE;
    std::wstring caption = Caption(window);
    if (caption == search->caption) {
        search->found = window;
        return FALSE;
    }
    if (!caption.empty())
        search->seen.push_back(caption);
    return TRUE;
}

BOOL CALLBACK CloseOfProcess(HWND window, LPARAM param)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == static_cast<DWORD>(param) && IsWindowVisible(window))
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

std::wstring ImagePath(HANDLE process)
{
    wchar_t path[MAX_PATH * 2] = L"";
    DWORD size = MAX_PATH * 2;
    typedef BOOL(WINAPI * QueryImage)(HANDLE, DWORD, LPWSTR, PDWORD);
    QueryImage query = reinterpret_cast<QueryImage>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryFullProcessImageNameW")));
    if (!query || !query(process, 0, path, &size))
        return L"?";
    return path;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3) {
        fputs("Usage: wait-window CAPTION [SECONDS]\n", stderr);
        return 2;
    }
    DWORD limitMs = argc == 3 ? static_cast<DWORD>(wcstoul(argv[2], nullptr, 10)) * 1000 : 30000;

    Search search = {argv[1], nullptr, {}};
    DWORD start = GetTickCount();
    while (!search.found) {
        search.seen.clear();
        EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            break;
        if (GetTickCount() - start > limitMs) {
            fprintf(stderr, "wait-window: no window \"%s\"; visible:", WideToUtf8(argv[1]).c_str());
            for (const std::wstring& caption : search.seen)
                fprintf(stderr, " \"%s\"", WideToUtf8(caption).c_str());
            fputc('\n', stderr);
            return 1;
        }
        Sleep(50);
    }

    DWORD processId = 0;
    GetWindowThreadProcessId(search.found, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                                 FALSE, processId);
    printf("%s\t%s\n", WideToUtf8(Caption(search.found)).c_str(),
           process ? WideToUtf8(ImagePath(process)).c_str() : "?");
    fflush(stdout);
    if (!process)
        return 3;
    EnumWindows(CloseOfProcess, static_cast<LPARAM>(processId));
    int status = 0;
    if (WaitForSingleObject(process, EndLimitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, EndLimitMs);
        status = 3;
    }
    CloseHandle(process);
    return status;
}
