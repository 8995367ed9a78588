// Conversions between the wide texts of the wide Windows calls and UTF-8
// (the report writers' texts, tarvik-dump's arguments) or the system's
// ANSI code page; file names are UTF-16. Windows only.
#ifndef TARVIK_WIDE_TEXT_H
#define TARVIK_WIDE_TEXT_H

#include <string>

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const std::wstring& text);

#endif
