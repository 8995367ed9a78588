#include "system_dll.h"

#include <string.h>

FARPROC SystemDllProc(const char* dll, const char* name)
{
    // The full path: the DLL is never looked for beside the program or in
    // the current directory.
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + strlen(dll) >= sizeof path)
        return nullptr;
    path[length] = '\\';
    strcpy(path + length + 1, dll);
    HMODULE module = LoadLibraryA(path);
    return module ? GetProcAddress(module, name) : nullptr;
}
