// A replay's texts are single bytes in the code page of the Windows that
// wrote them; nothing in the file says which. The program's own texts
// (track names, directions, labels) are Windows-1252 on every system. This
// is the one decoding of both, for the windows (UTF-16) and the writers
// (UTF-8), given a code page, from tables that behave alike everywhere;
// and the one reading of UTF-8 (file names, texts going back into a code
// page), strict about what is not UTF-8.
#ifndef TARVIK_REPLAY_TEXT_H
#define TARVIK_REPLAY_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

struct CodePage {
    int number;            // as Windows numbers it: 1252, 866
    const char* name;      // "windows-1252", "ibm866"
    const char* title;     // "Western", as the menu names it
    const uint16_t* high;  // the characters of bytes 0x80 to 0xFF
};

// The code pages a user can pick, in the menu's order (Western first).
int CodePageCount();
const CodePage& CodePageAt(int index);

// The code page numbered number, or null when it is not one of them.
const CodePage* FindCodePage(int number);

// The code page a name gives: "windows-1251", "cp1251" or "1251" (for 866
// also "ibm866"), letter case ignored; null for any other name.
const CodePage* CodePageNamed(const char* name);

// Windows-1252: the program's own texts, and replay texts by default where
// no system code page says otherwise.
const CodePage& ProgramCodePage();

// The character of one byte; U+FFFD for a byte the code page leaves
// undefined.
inline uint16_t DecodeByte(const CodePage& page, unsigned char value)
{
    return value < 0x80 ? value : page.high[value - 0x80];
}

// The longest UTF-8 form of a character of a code page.
constexpr int CodePageUtf8Max = 3;

// Writes the UTF-8 form of c (a character of the Basic Multilingual Plane,
// as every code page's are) to out, room for CodePageUtf8Max bytes;
// returns its length.
size_t CharAsUtf8(uint32_t c, char* out);

// Decodes a NUL-terminated text of page (null: none) into UTF-8 and hands
// it to put(bytes, size) in pieces: a run of ASCII whole, then each other
// byte's character. The one loop for every place the UTF-8 goes.
template <typename Put>
void DecodeIntoUtf8(const char* text, const CodePage& page, Put&& put)
{
    if (!text)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char* run = p;
        while (*p && *p < 0x80)
            p++;
        put(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        for (; *p >= 0x80; p++) {
            char utf8[CodePageUtf8Max];
            put(static_cast<const char*>(utf8), CharAsUtf8(DecodeByte(page, *p), utf8));
        }
    }
}

// Appends a NUL-terminated text of page (null: none) decoded into UTF-8.
void AppendDecodedUtf8(std::string& out, const char* text, const CodePage& page);

// The same into UTF-16 (wchar_t on Windows).
template <typename Unit>
void AppendDecodedUtf16(std::basic_string<Unit>& out, const char* text, const CodePage& page)
{
    if (!text)
        return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
        out += static_cast<Unit>(DecodeByte(page, *p));
}

// The byte of page that stands for character c, or 0 when it has none.
unsigned char EncodeChar(const CodePage& page, uint32_t c);

// What NextUtf8 gives for a part of a text that is not UTF-8.
constexpr uint32_t NotUtf8 = 0xFFFFFFFFu;

// The character of UTF-8 text (size bytes) that starts at i, with i moved
// past it. A part that is not UTF-8 gives NotUtf8, i moved past the part:
// a byte that starts no sequence (0x80 to 0xC1, 0xF5 to 0xFF), or the
// longest start of a sequence that breaks off, whether cut short, by a
// byte that cannot follow, or as an overlong form, a surrogate or a
// character past U+10FFFF would go on. One U+FFFD stands for each part.
uint32_t NextUtf8(const char* text, size_t size, size_t& i);

// Appends UTF-8 text (size bytes) in page's bytes: a character the page
// does not hold, or a part that is not UTF-8 (NextUtf8), becomes "?".
void AppendUtf8AsCodePage(std::string& out, const char* utf8, size_t size, const CodePage& page);

#endif
