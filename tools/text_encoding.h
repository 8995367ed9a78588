// Texts from a replay and the program's own literals are Windows-1252.
#ifndef TARVIK_TEXT_ENCODING_H
#define TARVIK_TEXT_ENCODING_H

#include <string>

// Converts a NUL-terminated Windows-1252 text to UTF-8. The five bytes that
// code page leaves undefined map to the C1 control of the same value, as
// Windows maps them.
std::string Cp1252ToUtf8(const char* text);

#endif
