// Conversions between the program's texts and the wide texts of the wide
// Windows calls: a replay's texts are Windows-1252 whatever the system's
// code page, the report writers' texts and tarvik-dump's arguments UTF-8,
// file names UTF-16. Windows only.
#ifndef TARVIK_WIDE_TEXT_H
#define TARVIK_WIDE_TEXT_H

#include <string>

std::wstring Cp1252ToWide(const char* text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const std::wstring& text);

#endif
