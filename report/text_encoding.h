// Texts in a replay and the program's own literals are Windows-1252; what
// the writers put out is UTF-8.
#ifndef TARVIK_TEXT_ENCODING_H
#define TARVIK_TEXT_ENCODING_H

#include <stddef.h>

#include <string>

// The longest UTF-8 form of a Windows-1252 byte.
constexpr int Cp1252Utf8Max = 3;

// Writes the UTF-8 form of one Windows-1252 byte to out (room for
// Cp1252Utf8Max bytes) and returns its length. The five bytes that code
// page leaves undefined map to the C1 control of the same value, as
// Windows maps them.
size_t Cp1252ByteAsUtf8(unsigned char byte, char* out);

// Appends the UTF-8 form of one Windows-1252 byte to out.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte);

// Appends the UTF-8 form of a NUL-terminated Windows-1252 text (null: none).
void AppendCp1252Text(std::string& out, const char* text);

// Converts a NUL-terminated Windows-1252 text to UTF-8.
std::string Cp1252ToUtf8(const char* text);

// Appends text (size bytes, meant as UTF-8, a file name as given) to out:
// valid UTF-8 passes unchanged, and each ill-formed part (a byte that
// starts no sequence, or the longest start of a sequence that breaks off)
// becomes U+FFFD, as the JSON library's replacing serialiser does it.
void AppendUtf8Replacing(std::string& out, const char* text, size_t size);

#endif
