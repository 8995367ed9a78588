/* Starts a program and measures the time until its window shows: a visible
 * top-level window with the given caption and, when asked, a list view of
 * at least the given number of rows.
 *
 *   waiter.exe CAPTION LIST_ID MIN_ROWS HOLD_MS COMMAND_LINE
 *
 * LIST_ID 0 skips the list. Prints "shown_ms <ms>" (QueryPerformanceCounter,
 * from just before CreateProcess), then lets the program sit idle and
 * prints its memory as Windows reports it ("working_set_kib",
 * "private_kib"), keeps it alive until HOLD_MS after it showed, closes it
 * with WM_CLOSE and ends it by force if it has not ended within 5 s.
 * Exit code: 0, or 1 when the window did not show within 20 s. */
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>

static double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

/* The target's window once it is visible and filled, or NULL. */
static HWND ShownWindow(const char* caption, int listId, int minRows)
{
    HWND window = FindWindowA(NULL, caption);
    if (!window || !IsWindowVisible(window))
        return NULL;
    if (listId != 0) {
        HWND list = GetDlgItem(window, listId);
        if (!list || SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) < minRows)
            return NULL;
    }
    return window;
}

int main(int argc, char** argv)
{
    if (argc != 6) {
        fputs("Usage: waiter.exe CAPTION LIST_ID MIN_ROWS HOLD_MS COMMAND_LINE\n", stderr);
        return 2;
    }
    const char* caption = argv[1];
    int listId = atoi(argv[2]);
    int minRows = atoi(argv[3]);
    DWORD hold = (DWORD)atoi(argv[4]);
    char commandLine[1024];
    lstrcpynA(commandLine, argv[5], sizeof commandLine);

    /* The first window call of a process connects it to the display, which
     * takes tens of milliseconds: done here, before the clock starts. */
    FindWindowA(NULL, caption);
    IsWindowVisible(GetDesktopWindow());

    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        fprintf(stderr, "waiter: cannot start %s (error %lu)\n", commandLine, GetLastError());
        return 1;
    }

    HWND window = NULL;
    for (;;) {
        window = ShownWindow(caption, listId, minRows);
        QueryPerformanceCounter(&now);
        if (window || Milliseconds(start, now, frequency) > 20000.0)
            break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    int status = 0;
    if (window) {
        DWORD shownAt = GetTickCount();
        printf("shown_ms %.1f\n", Milliseconds(start, now, frequency));
        fflush(stdout);
        Sleep(hold < 1000 ? hold : 1000);
        PROCESS_MEMORY_COUNTERS_EX memory;
        ZeroMemory(&memory, sizeof memory);
        memory.cb = sizeof memory;
        if (GetProcessMemoryInfo(process.hProcess, (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory)) {
            printf("working_set_kib %lu\n", (unsigned long)(memory.WorkingSetSize / 1024));
            printf("private_kib %lu\n", (unsigned long)(memory.PrivateUsage / 1024));
        }
        printf("idle\n");
        fflush(stdout);
        DWORD held = GetTickCount() - shownAt;
        if (held < hold)
            Sleep(hold - held);
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else {
        fprintf(stderr, "waiter: no window \"%s\" within 20 s\n", caption);
        status = 1;
    }
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}
