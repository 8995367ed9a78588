// The aliases file read line by line: each line checked as UTF-8 with no
// control characters, split at its first '=', both names trimmed, the
// left one put into the code page's bytes.
#include "aliases.h"

#include <string.h>

#include "replay_layout.h"

namespace {

// Each fault's words, in the order of AliasFault; the numbers that some
// of them end with are added where the problem is worded.
const char* const AliasFaultTable[] = {
    "no '='",
    "no name before '='",
    "no name after '='",
    "not UTF-8",
    "a control character",
    "a name before '=' longer than a replay stores",
    "a name after '=' longer than",  // AliasShownMax bytes
    "a name before '=' with a character the replays' code page lacks",
    "a name before '=' given already on line",  // the first line
};

// A line's fault, or none.
struct LineResult {
    bool bad;
    AliasFault fault;
};

const LineResult LineRead = {false, AliasFault::NoEquals};

LineResult Fault(AliasFault fault)
{
    return LineResult{true, fault};
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// [begin, end) without the spaces at either end.
void Trim(const char*& begin, const char*& end)
{
    while (begin < end && IsSpace(*begin))
        begin++;
    while (end > begin && IsSpace(end[-1]))
        end--;
}

// Why a line's bytes cannot be read, or LineRead: each character UTF-8
// and none a control character (a tab is a space).
LineResult LineTextProblem(const char* line, size_t size)
{
    for (size_t i = 0; i < size;) {
        uint32_t c = NextUtf8(line, size, i);
        if (c == NotUtf8)
            return Fault(AliasFault::TextNotUtf8);
        if ((c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0))
            return Fault(AliasFault::ControlCharacter);
    }
    return LineRead;
}

// The UTF-8 name in page's bytes; false when page lacks a character.
bool InCodePage(const char* name, size_t size, const CodePage& page, std::string& bytes)
{
    bytes.clear();
    for (size_t i = 0; i < size;) {
        uint32_t c = NextUtf8(name, size, i);
        unsigned char byte = c < 0x80 ? static_cast<unsigned char>(c) : EncodeChar(page, c);
        if (byte == 0)
            return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

// One line that says something (not blank, no comment): its problem, or
// the alias added.
LineResult ReadLine(Aliases& aliases, std::unordered_map<std::string, size_t>& lineOf, const char* line,
                    size_t size, size_t number, const CodePage& page, size_t& firstLine)
{
    LineResult text = LineTextProblem(line, size);
    if (text.bad)
        return text;
    const char* equals = static_cast<const char*>(memchr(line, '=', size));
    if (!equals)
        return Fault(AliasFault::NoEquals);
    const char* storedBegin = line;
    const char* storedEnd = equals;
    const char* shownBegin = equals + 1;
    const char* shownEnd = line + size;
    Trim(storedBegin, storedEnd);
    Trim(shownBegin, shownEnd);
    if (storedBegin == storedEnd)
        return Fault(AliasFault::NoStoredName);
    if (shownBegin == shownEnd)
        return Fault(AliasFault::NoShownName);
    if (static_cast<size_t>(shownEnd - shownBegin) > AliasShownMax)
        return Fault(AliasFault::ShownTooLong);
    std::string stored;
    if (!InCodePage(storedBegin, static_cast<size_t>(storedEnd - storedBegin), page, stored))
        return Fault(AliasFault::NotInCodePage);
    if (stored.size() > static_cast<size_t>(Layout::RecordTextWidth))
        return Fault(AliasFault::StoredTooLong);
    auto placed = lineOf.emplace(stored, number);
    if (!placed.second) {
        firstLine = placed.first->second;
        return Fault(AliasFault::GivenTwice);
    }
    aliases.shown.emplace(std::move(stored), std::string(shownBegin, shownEnd));
    return LineRead;
}

}  // namespace

Aliases ParseAliases(const char* text, size_t size, const CodePage& page)
{
    Aliases aliases;
    std::unordered_map<std::string, size_t> lineOf;
    size_t at = 0;
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    for (size_t number = 1; at < size; number++) {
        const char* line = text + at;
        const char* newline = static_cast<const char*>(memchr(line, '\n', size - at));
        size_t length = newline ? static_cast<size_t>(newline - line) : size - at;
        at += length + (newline ? 1 : 0);
        if (length > 0 && line[length - 1] == '\r')
            length--;
        const char* begin = line;
        const char* end = line + length;
        Trim(begin, end);
        if (begin == end || *begin == '#')
            continue;
        size_t firstLine = 0;
        LineResult read = ReadLine(aliases, lineOf, line, length, number, page, firstLine);
        if (read.bad)
            aliases.problems.push_back(AliasProblem{number, read.fault, firstLine});
    }
    return aliases;
}

const std::string* AliasOf(const Aliases& aliases, const char* stored)
{
    if (aliases.shown.empty())
        return nullptr;
    const char* begin = stored;
    const char* end = stored + strlen(stored);
    Trim(begin, end);
    auto found = aliases.shown.find(std::string(begin, end));
    return found == aliases.shown.end() ? nullptr : &found->second;
}

std::string AliasProblemText(const char* fileName, const AliasProblem& problem)
{
    std::string text = std::string(fileName) + " line " + std::to_string(problem.line) + ": " +
                       AliasFaultTable[static_cast<int>(problem.fault)];
    if (problem.fault == AliasFault::ShownTooLong)
        text += " " + std::to_string(AliasShownMax) + " bytes";
    else if (problem.fault == AliasFault::GivenTwice)
        text += " " + std::to_string(problem.firstLine);
    return text;
}
