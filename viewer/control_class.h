// The window classes of the program's own controls (the hex view, the time
// chart): registered in the program's module, a pointer's room for the
// control's state, no background brush (the control paints all of it).
#ifndef TARVIK_CONTROL_CLASS_H
#define TARVIK_CONTROL_CLASS_H

#include <windows.h>

// Registers name with proc, the class styles style and the cursor (a
// system cursor's resource), unless registered says it already is; sets
// registered and answers it.
bool RegisterControlClass(const wchar_t* name, WNDPROC proc, UINT style, LPCWSTR cursor, bool& registered);

#endif
