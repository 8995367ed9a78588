// The window caption for a path.
#include <gtest/gtest.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "caption.h"

namespace {

struct CaptionCase {
    const char* path;
    const char* windows;  // the window's caption, and tarvik-dump.exe's
    const char* other;    // native tarvik-dump's, elsewhere
};

// Windows cuts at the backslash alone, as the window always has; elsewhere
// the slash is the separator, so that the native dump's caption of an
// absolute path is the file's name as the window shows it (it used to be
// the whole path there) and a backslash is part of a name.
const CaptionCase CaptionCaseTable[] = {
    {"C:\\Games\\Replays\\race.rpl", "Tarvik : [race.rpl]", "Tarvik : [C:\\Games\\Replays\\race.rpl]"},
    {"race.rpl", "Tarvik : [race.rpl]", "Tarvik : [race.rpl]"},
    {"\\\\server\\share\\a b.rpl", "Tarvik : [a b.rpl]", "Tarvik : [\\\\server\\share\\a b.rpl]"},
    {"C:/Games/race.rpl", "Tarvik : [C:/Games/race.rpl]", "Tarvik : [race.rpl]"},
    {"/home/ann/replays/race3.rpl", "Tarvik : [/home/ann/replays/race3.rpl]", "Tarvik : [race3.rpl]"},
    {"dir\\sub/a\\b.rpl", "Tarvik : [b.rpl]", "Tarvik : [a\\b.rpl]"},
    {"./race.rpl", "Tarvik : [./race.rpl]", "Tarvik : [race.rpl]"},
    {"C:\\Games\\", "Tarvik : []", "Tarvik : [C:\\Games\\]"},
    {"/home/ann/", "Tarvik : [/home/ann/]", "Tarvik : []"},
    {"", "Tarvik : []", "Tarvik : []"},
};

#ifdef _WIN32
const bool OnWindows = true;
#else
const bool OnWindows = false;
#endif

TEST(Caption, FileNameAfterTheLastSeparatorOfTheSystem)
{
    for (const CaptionCase& c : CaptionCaseTable) {
        char caption[CaptionSize];
        FormatCaption(c.path, caption);
        EXPECT_STREQ(caption, OnWindows ? c.windows : c.other) << c.path;
    }
    EXPECT_STREQ(FileNameOnly(OnWindows ? "a\\b\\c.rpl" : "a/b/c.rpl"), "c.rpl");
}

TEST(Caption, NamesUpTo244CharactersFitWhole)
{
    std::string name = std::string(240, 'n') + ".rpl";  // 244
    char caption[CaptionSize];
    FormatCaption((std::string("x") + CaptionSeparator + name).c_str(), caption);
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
TEST(WideCaption, FileNameAfterTheLastSeparator)
{
    const std::wstring sep(1, static_cast<wchar_t>(CaptionSeparator));
    const std::wstring name = L"\x041B\x044B\x0436\x0438 \x0433\x043E\x043D\x043A\x0430.rpl";
    wchar_t caption[CaptionSize];
    FormatCaption((L"C:" + sep + L"\x041B\x044B\x0436\x0438" + sep + name).c_str(), caption);
    EXPECT_EQ(std::wstring(caption), L"Tarvik : [" + name + L"]");
    FormatCaption(L"", caption);
    EXPECT_EQ(std::wstring(caption), L"Tarvik : []");
    EXPECT_EQ(std::wstring(FileNameOnly((L"a" + sep + L"b" + sep + L"c.rpl").c_str())), L"c.rpl");
    // The window's own rule on Windows: a slash does not separate there,
    // and elsewhere a backslash does not.
    FormatCaption(L"C:\\x\\y/z.rpl", caption);
    EXPECT_EQ(std::wstring(caption), OnWindows ? L"Tarvik : [y/z.rpl]" : L"Tarvik : [z.rpl]");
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
            if (high) {
                EXPECT_TRUE(k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) << k;
            }
            if (low) {
                EXPECT_TRUE(k > 0 && text[k - 1] >= 0xD800 && text[k - 1] <= 0xDBFF) << k;
            }
        }
        EXPECT_NE(text.find(L"..."), std::wstring::npos);
    }
}

}  // namespace
