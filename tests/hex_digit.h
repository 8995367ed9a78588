// The value of one hex digit, for the readers of hex text in the tests and
// the fuzzer's regression inputs.
#ifndef TARVIK_HEX_DIGIT_H
#define TARVIK_HEX_DIGIT_H

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character.
inline int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

#endif
