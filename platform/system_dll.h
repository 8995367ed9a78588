// Functions of system DLLs that the program needs only on a user's action
// or late: the common dialogs, the shell, the natural order. Windows only.
#ifndef TARVIK_SYSTEM_DLL_H
#define TARVIK_SYSTEM_DLL_H

#include <windows.h>

// The function name of dll, loaded from the system folder (never beside the
// program or from the current directory) and kept loaded for the run, or
// null. Safe from any thread; a caller that keeps the result keeps it in a
// static initialised by a function, which C++ makes once for all threads.
FARPROC SystemDllProc(const char* dll, const char* name);

#endif
