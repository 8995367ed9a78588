// Bytes and numbers in hex: the one writer of hex digits, for the dump's
// texts and JSON and the field inspector (into chars or wide chars).
#ifndef TARVIK_HEX_TEXT_H
#define TARVIK_HEX_TEXT_H

#include <stddef.h>

#include <string>

constexpr char HexDigitTable[] = "0123456789abcdef";
constexpr char UpperHexDigitTable[] = "0123456789ABCDEF";

// Writes the last count hex digits of value to out (count units), the
// most significant first, from digits (HexDigitTable or UpperHexDigitTable).
template <typename Unit>
void WriteHexDigits(Unit* out, unsigned long value, int count, const char* digits = HexDigitTable)
{
    for (int k = count - 1; k >= 0; k--) {
        out[k] = static_cast<Unit>(digits[value & 0xF]);
        value >>= 4;
    }
}

// Writes the two lowercase hex digits of value to out.
template <typename Unit>
void WriteHexByte(Unit* out, unsigned char value)
{
    WriteHexDigits(out, value, 2);
}

// How many hex digits value takes, and at least minimum.
int HexDigitCount(unsigned long value, int minimum);

// Appends the lowercase hex of size bytes ("0a1bff"), with separator
// between bytes unless it is '\0' ("0a 1b ff").
void AppendHexBytes(std::string& out, const unsigned char* bytes, size_t size, char separator);

#endif
