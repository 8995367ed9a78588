// Conversions between the wide texts of the wide Windows calls and the
// report writers' UTF-8 and the system's ANSI code page; file names are
// UTF-16. Replay texts and the program's own go through the viewer's
// replay_texts.
#include "wide_text.h"

#include <windows.h>
#include <string.h>

namespace {

std::wstring ToWide(UINT codePage, const char* text, int length)
{
    if (length == 0)
        return std::wstring();
    int size = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text, length, &wide[0], size);
    return wide;
}

std::string FromWide(UINT codePage, const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(codePage, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), length, &out[0], size, nullptr, nullptr);
    return out;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text)
{
    return ToWide(CP_UTF8, text.c_str(), static_cast<int>(text.size()));
}

std::string WideToUtf8(const std::wstring& text)
{
    return FromWide(CP_UTF8, text);
}

std::wstring AnsiToWide(const char* text)
{
    return text ? ToWide(CP_ACP, text, static_cast<int>(strlen(text))) : std::wstring();
}

std::string WideToAnsi(const std::wstring& text)
{
    return FromWide(CP_ACP, text);
}
