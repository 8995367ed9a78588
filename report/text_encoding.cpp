#include "text_encoding.h"

#include <stdint.h>

namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
const uint16_t Cp1252HighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const char ReplacementCharacter[] = "\xEF\xBF\xBD";

// The bytes that may follow lead byte lead as its first continuation, and
// how many continuations the lead takes (0: it starts no sequence).
struct LeadRule {
    int continuations;
    unsigned char low;
    unsigned char high;
};

LeadRule RuleOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF};
    if (lead == 0xED)
        return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

size_t Cp1252ByteAsUtf8(unsigned char byte, char* out)
{
    uint32_t cp = byte;
    if (cp >= 0x80 && cp < 0xA0)
        cp = Cp1252HighTable[cp - 0x80];
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
}

void AppendCp1252AsUtf8(std::string& out, unsigned char byte)
{
    char utf8[Cp1252Utf8Max];
    out.append(utf8, Cp1252ByteAsUtf8(byte, utf8));
}

void AppendCp1252Text(std::string& out, const char* text)
{
    if (!text)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        // ASCII runs are copied whole.
        const unsigned char* run = p;
        while (*p && *p < 0x80)
            p++;
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
        for (; *p >= 0x80; p++)
            AppendCp1252AsUtf8(out, *p);
    }
}

std::string Cp1252ToUtf8(const char* text)
{
    std::string out;
    AppendCp1252Text(out, text);
    return out;
}

void AppendUtf8Replacing(std::string& out, const char* text, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < size) {
        size_t run = i;
        while (i < size && p[i] < 0x80)
            i++;
        out.append(text + run, i - run);
        if (i >= size)
            break;
        LeadRule rule = RuleOf(p[i]);
        if (rule.continuations == 0) {
            out += ReplacementCharacter;
            i++;
            continue;
        }
        // The longest well-formed start of the sequence: one replacement for
        // it when it breaks off, and the byte that broke it is read again.
        size_t taken = 1;
        bool whole = true;
        for (int c = 0; c < rule.continuations; c++) {
            unsigned char low = c == 0 ? rule.low : 0x80;
            unsigned char high = c == 0 ? rule.high : 0xBF;
            if (i + taken >= size || p[i + taken] < low || p[i + taken] > high) {
                whole = false;
                break;
            }
            taken++;
        }
        if (whole)
            out.append(text + i, taken);
        else
            out += ReplacementCharacter;
        i += taken;
    }
}
