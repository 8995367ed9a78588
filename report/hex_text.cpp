#include "hex_text.h"

int HexDigitCount(unsigned long value, int minimum)
{
    int count = 1;
    while (value >>= 4)
        count++;
    return count < minimum ? minimum : count;
}

void AppendHexBytes(std::string& out, const unsigned char* bytes, size_t size, char separator)
{
    if (size == 0)
        return;
    size_t at = out.size();
    size_t each = separator ? 3 : 2;
    out.resize(at + size * each - (separator ? 1 : 0));
    char* p = &out[at];
    for (size_t k = 0; k < size; k++) {
        if (separator && k > 0)
            *p++ = separator;
        WriteHexByte(p, bytes[k]);
        p += 2;
    }
}
