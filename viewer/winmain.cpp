// Tarvik's entry point.
#include "resource.h"
#include "viewer.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The UTF-16 command line: a name in any script reaches the program
    // as it was typed, never through the ANSI code page.
    StartupPath = StartupPathFromCommandLine(ArgumentsOfCommandLine(GetCommandLineW()));
    InitInstance(instance);
    HACCEL accel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    return RunMessageLoop(accel);
}
