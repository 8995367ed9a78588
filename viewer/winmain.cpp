// Tarvik's entry point.
#include "resource.h"
#include "viewer.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    StartupPath = StartupPathFromCommandLine(commandLine);
    InitInstance(instance);
    HACCEL accel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    return RunMessageLoop(accel);
}
