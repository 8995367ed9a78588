// The window caption for a path.
#include <gtest/gtest.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "caption.h"

namespace {

struct CaptionCase {
    const char* path;
    const char* caption;
};

const CaptionCase CaptionCaseTable[] = {
    {"C:\\Games\\Replays\\race.rpl", "Tarvik : [race.rpl]"},
    {"race.rpl", "Tarvik : [race.rpl]"},
    {"\\\\server\\share\\a b.rpl", "Tarvik : [a b.rpl]"},
    {"C:/Games/race.rpl", "Tarvik : [C:/Games/race.rpl]"},  // only '\' separates
    {"C:\\Games\\", "Tarvik : []"},
    {"", "Tarvik : []"},
};

TEST(Caption, FileNameAfterTheLastBackslash)
{
    for (const CaptionCase& c : CaptionCaseTable) {
        char caption[CaptionSize];
        FormatCaption(c.path, caption);
        EXPECT_STREQ(caption, c.caption) << c.path;
    }
    EXPECT_STREQ(FileNameOnly("a\\b\\c.rpl"), "c.rpl");
}

TEST(Caption, NamesUpTo244CharactersFitWhole)
{
    std::string name = std::string(240, 'n') + ".rpl";  // 244
    char caption[CaptionSize];
    FormatCaption(("C:\\x\\" + name).c_str(), caption);
    EXPECT_EQ(std::string(caption), "Tarvik : [" + name + "]");
    EXPECT_EQ(strlen(caption), 255u);
}

TEST(Caption, LongerNamesKeepStartAndEnd)
{
    const size_t lengths[] = {245, 300, 1000, 40000};
    for (size_t length : lengths) {
        std::string name = "start-" + std::string(length - 10, 'm') + ".rpl";
        char caption[CaptionSize + 16];
        memset(caption, 'Z', sizeof caption);
        FormatCaption(name.c_str(), caption);
        std::string text(caption);
        EXPECT_EQ(text.size(), 255u) << length;
        EXPECT_EQ(caption[CaptionSize], 'Z');  // nothing written past the buffer
        EXPECT_EQ(text.rfind("Tarvik : [start-", 0), 0u);
        EXPECT_EQ(text.substr(text.size() - 5), ".rpl]");
        EXPECT_NE(text.find("..."), std::string::npos);
    }
}

// The UTF-16 caption: the same rule, counted in UTF-16 units, never cutting
// a surrogate pair.
TEST(WideCaption, FileNameAfterTheLastBackslash)
{
    wchar_t caption[CaptionSize];
    FormatCaption(L"C:\\\x041B\x044B\x0436\x0438\\\x041B\x044B\x0436\x0438 \x0433\x043E\x043D\x043A\x0430.rpl", caption);
    EXPECT_EQ(std::wstring(caption), std::wstring(L"Tarvik : [\x041B\x044B\x0436\x0438 \x0433\x043E\x043D\x043A\x0430.rpl]"));
    FormatCaption(L"", caption);
    EXPECT_EQ(std::wstring(caption), L"Tarvik : []");
    EXPECT_EQ(std::wstring(FileNameOnly(L"a\\b\\c.rpl")), L"c.rpl");
}

TEST(WideCaption, LongNamesKeepStartAndEndAndWholePairs)
{
    const wchar_t Flag[] = {0xD83C, 0xDFC1, 0};  // one emoji: two units
    struct {
        size_t pairs;   // emoji before ".rpl"
        size_t before;  // ASCII before them
    } cases[] = {{200, 0}, {200, 1}, {30, 300}, {31, 300}};
    for (const auto& c : cases) {
        std::wstring name(c.before, L'n');
        for (size_t k = 0; k < c.pairs; k++)
            name += Flag;
        name += L".rpl";
        wchar_t caption[CaptionSize + 8];
        wmemset(caption, L'Z', CaptionSize + 8);
        FormatCaption(name.c_str(), caption);
        std::wstring text(caption);
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs after " << c.before);
        EXPECT_LE(text.size(), 255u);
        EXPECT_GE(text.size(), 254u);
        EXPECT_EQ(caption[CaptionSize], L'Z');
        EXPECT_EQ(text.substr(text.size() - 5), L".rpl]");
        for (size_t k = 0; k < text.size(); k++) {
            bool high = text[k] >= 0xD800 && text[k] <= 0xDBFF;
            bool low = text[k] >= 0xDC00 && text[k] <= 0xDFFF;
            if (high)
                EXPECT_TRUE(k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) << k;
            if (low)
                EXPECT_TRUE(k > 0 && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF) << k;
        }
        EXPECT_NE(text.find(L"..."), std::wstring::npos);
    }
}

}  // namespace
