// Texts in a replay and the program's own literals are Windows-1252.
#ifndef TARVIK_TEXT_ENCODING_H
#define TARVIK_TEXT_ENCODING_H

#include <string>

// Appends the UTF-8 form of one Windows-1252 byte to out. The five bytes
// that code page leaves undefined map to the C1 control of the same value,
// as Windows maps them.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte);

// Converts a NUL-terminated Windows-1252 text to UTF-8.
std::string Cp1252ToUtf8(const char* text);

#endif
