// File names as the platform spells them: UTF-16 on Windows, so that a name
// in any script opens; bytes on other systems.
#ifndef TARVIK_PATH_CHAR_H
#define TARVIK_PATH_CHAR_H

#include <string>

#ifdef _WIN32
typedef wchar_t PathChar;
#define TARVIK_PATH(text) L##text
#else
typedef char PathChar;
#define TARVIK_PATH(text) text
#endif

typedef std::basic_string<PathChar> PathString;

#endif
