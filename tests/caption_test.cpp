// The window caption for a path.
#include <gtest/gtest.h>
#include <string.h>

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

}  // namespace
