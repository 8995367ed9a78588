// The code pages of replay texts (names, the tables' characters, and in
// the Windows build, under Wine, the tables against the system's own
// conversion) and the one reading of UTF-8.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <string.h>

#include <string>
#include <vector>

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
            if (c != 0xFFFD) {
                EXPECT_EQ(EncodeChar(page, c), byte) << page.name << " " << byte;
            }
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

// UTF-8 as NextUtf8 reads it: each case's characters, X for a part that
// is not UTF-8 (one U+FFFD each).
constexpr uint32_t X = NotUtf8;

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::vector<uint32_t> characters;
};

const Utf8Case Utf8CaseTable[] = {
    {"one byte", "A\x7F", {0x41, 0x7F}},
    {"NUL inside", std::string("a\0b", 3), {0x61, 0, 0x62}},
    {"two bytes, first and last", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
    {"three bytes, first and last", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
    {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
    {"U+FFFD itself", "\xEF\xBF\xBD", {0xFFFD}},
    {"four bytes, first and last", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
    {"overlong two-byte forms", "\xC0\x80\xC1\xBF", {X, X, X, X}},
    {"overlong 'A' in three bytes", "\xE0\x81\x81", {X, X, X}},
    {"overlong three-byte form, the last", "\xE0\x9F\xBF", {X, X, X}},
    {"overlong four-byte form", "\xF0\x8F\xBF\xBF", {X, X, X, X}},
    {"surrogates, first and last", "\xED\xA0\x80\xED\xBF\xBF", {X, X, X, X, X, X}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {X, X, X, X}},
    {"leads past U+10FFFF", "\xF5\x80\x80\x80\xF7\xBF", {X, X, X, X, X, X}},
    {"bytes that start nothing", "\x80\xBF\xFE\xFF", {X, X, X, X}},
    {"cut short at the end", "\xE2\x82", {X}},
    {"cut short, four bytes", "\xF0\x9F\x8F", {X}},
    {"lone lead at the end", "x\xC3", {0x78, X}},
    {"broken off by ASCII", "\xE2\x82x", {X, 0x78}},
    {"broken off by a lead", "\xC3\xC3\xA9", {X, 0xE9}},
    {"broken off, then a whole one", "\xF0\x9F\xE2\x82\xAC", {X, 0x20AC}},
    {"broken off, then stray continuations", "\xF0\x9F\x8Fx\x80\x80", {X, 0x78, X, X}},
};

TEST(Utf8, CharactersAndPartsThatAreNot)
{
    for (const Utf8Case& c : Utf8CaseTable) {
        std::vector<uint32_t> read;
        size_t i = 0;
        while (i < c.bytes.size()) {
            size_t before = i;
            read.push_back(NextUtf8(c.bytes.data(), c.bytes.size(), i));
            ASSERT_GT(i, before) << c.what;
        }
        EXPECT_EQ(i, c.bytes.size()) << c.what;
        EXPECT_EQ(read, c.characters) << c.what;
    }
}

// The encoder into a code page reads UTF-8 as strictly as the rest: an
// overlong form of a letter is no letter, and each part that is not UTF-8
// is one "?".
TEST(Utf8, TextIntoCodePageTakesNoOverlongForm)
{
    struct Case {
        const char* utf8;
        const char* bytes;
    } const cases[] = {
        {"\xC1\x81", "??"},
        {"\xE0\x81\x81", "???"},
        {"\xED\xA0\x80", "???"},
        {"\xF4\x90\x80\x80", "????"},
        {"\xE2\x82x \xE2\x82\xAC", "?x \x80"},
        {"\xF0\x9F\x8F\x81", "?"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        AppendUtf8AsCodePage(bytes, c.utf8, strlen(c.utf8), ProgramCodePage());
        EXPECT_EQ(bytes, c.bytes) << c.utf8;
    }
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
