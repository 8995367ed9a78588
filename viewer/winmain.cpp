// Tarvik's entry point.
#include "resource.h"
#include "viewer.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    StartupPath = StartupPathFromCommandLine(commandLine);
    // Without its window the program has nothing to run: it ends at once.
    if (!InitInstance(instance))
        return 1;
    HACCEL accel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    return RunMessageLoop(accel);
}
