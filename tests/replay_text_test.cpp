// The code pages of replay texts: names, the tables' characters, and (in
// the Windows build, under Wine) the tables against the system's own
// conversion.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <string>

#include "replay_text.h"

namespace {

TEST(CodePages, NamesNumbersAndLetterCase)
{
    struct Case {
        const char* name;
        int number;  // 0: no code page
    } const cases[] = {
        {"windows-1251", 1251}, {"WINDOWS-1251", 1251}, {"cp1251", 1251}, {"CP1251", 1251},
        {"1251", 1251},         {"ibm866", 866},        {"cp866", 866},   {"866", 866},
        {"windows-874", 874},   {"1252", 1252},         {"koi8-r", 0},    {"cp", 0},
        {"", 0},                {"12510", 0},           {"windows-125", 0}, {"utf-8", 0},
    };
    for (const Case& c : cases) {
        const CodePage* page = CodePageNamed(c.name);
        EXPECT_EQ(page ? page->number : 0, c.number) << c.name;
    }
    EXPECT_EQ(CodePageCount(), 11);
    EXPECT_EQ(CodePageAt(0).number, 1252);
    EXPECT_EQ(&ProgramCodePage(), FindCodePage(1252));
}

TEST(CodePages, CharactersOfTheirTables)
{
    struct Case {
        int page;
        unsigned char byte;
        uint16_t c;
    } const cases[] = {
        {1252, 0x41, 0x0041}, {1252, 0x80, 0x20AC}, {1252, 0x81, 0x0081}, {1252, 0xF4, 0x00F4},
        {1252, 0xE8, 0x00E8}, {1251, 0xC8, 0x0418}, {1251, 0xE2, 0x0432}, {1251, 0x98, 0x0098},
        {1250, 0x8A, 0x0160}, {1253, 0xC1, 0x0391}, {1253, 0xAA, 0xFFFD}, {1254, 0xD0, 0x011E},
        {1255, 0xE0, 0x05D0}, {1255, 0xCA, 0x05BA}, {1255, 0xFF, 0xFFFD}, {1256, 0xC7, 0x0627},
        {1257, 0xD0, 0x0160}, {1257, 0xA1, 0xFFFD}, {1258, 0xD2, 0x0309}, {874, 0xA1, 0x0E01},
        {874, 0xDB, 0xFFFD},  {866, 0x80, 0x0410},  {866, 0xE0, 0x0440},  {866, 0xFF, 0x00A0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeByte(*FindCodePage(c.page), c.byte), c.c) << c.page << " " << int(c.byte);
}

TEST(CodePages, EveryDefinedByteEncodesBackToItself)
{
    for (int k = 0; k < CodePageCount(); k++) {
        const CodePage& page = CodePageAt(k);
        for (int byte = 1; byte < 256; byte++) {
            uint16_t c = DecodeByte(page, static_cast<unsigned char>(byte));
            if (c != 0xFFFD)
                EXPECT_EQ(EncodeChar(page, c), byte) << page.name << " " << byte;
        }
    }
}

TEST(CodePages, TextsDecodeIntoUtf8AndUtf16Alike)
{
    const char ivanov[] = "\xC8\xE2\xE0\xED\xEE\xE2";
    std::string utf8;
    AppendDecodedUtf8(utf8, ivanov, *FindCodePage(1251));
    EXPECT_EQ(utf8, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2");  // Иванов
    std::u16string utf16;
    AppendDecodedUtf16(utf16, ivanov, *FindCodePage(1251));
    EXPECT_EQ(utf16, u"\u0418\u0432\u0430\u043D\u043E\u0432");
    utf8.clear();
    AppendDecodedUtf8(utf8, ivanov, ProgramCodePage());
    EXPECT_EQ(utf8, "\xC3\x88\xC3\xA2\xC3\xA0\xC3\xAD\xC3\xAE\xC3\xA2");  // Èâàíîâ
    utf8.clear();
    AppendDecodedUtf8(utf8, "\xFF", *FindCodePage(1253));
    EXPECT_EQ(utf8, "\xEF\xBF\xBD");  // undefined: U+FFFD
    std::string bytes;
    const char mixed[] = "C\xC3\xB4te \xD0\x98 \xE2\x82\xAC";
    AppendUtf8AsCodePage(bytes, mixed, sizeof mixed - 1, *FindCodePage(1251));
    EXPECT_EQ(bytes, "C?te \xC8 \x88");  // no ô in 1251; € is 0x88 there
}

#ifdef _WIN32
// The system's conversion agrees with every table on every byte that the
// table defines, but for the C1 controls, which systems map differently.
TEST(CodePages, TablesAgreeWithTheSystemsConversion)
{
    for (int k = 0; k < CodePageCount(); k++) {
        const CodePage& page = CodePageAt(k);
        if (!IsValidCodePage(static_cast<UINT>(page.number)))
            continue;
        for (int byte = 0x80; byte < 0x100; byte++) {
            uint16_t c = DecodeByte(page, static_cast<unsigned char>(byte));
            if (c == 0xFFFD || (c >= 0x80 && c < 0xA0))
                continue;
            char in = static_cast<char>(byte);
            wchar_t out = 0;
            ASSERT_EQ(MultiByteToWideChar(static_cast<UINT>(page.number), 0, &in, 1, &out, 1), 1);
            EXPECT_EQ(static_cast<uint16_t>(out), c) << page.name << " byte " << byte;
        }
    }
}
#endif

}  // namespace
