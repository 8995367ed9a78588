// The aliases file read line by line: each line checked as UTF-8 with no
// control characters, split at its first '=', both names trimmed, the
// left one put into the code page's bytes.
#include "aliases.h"

#include <string.h>

#include <unordered_map>

#include "byte_hash.h"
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

// The UTF-8 name in page's bytes; false when page lacks a character (and
// for U+FFFD, which stands for the bytes a page leaves undefined, not for
// one of them).
bool InCodePage(const char* name, size_t size, const CodePage& page, std::string& bytes)
{
    bytes.clear();
    for (size_t i = 0; i < size;) {
        uint32_t c = NextUtf8(name, size, i);
        unsigned char byte = c < 0x80 ? static_cast<unsigned char>(c) : c == 0xFFFD ? 0 : EncodeChar(page, c);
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
    aliases.stored.push_back(std::move(stored));
    aliases.shown.emplace_back(shownBegin, shownEnd);
    return LineRead;
}

// A name's hash: its slot's bytes.
size_t HashStored(const char (&stored)[Layout::RecordTextWidth + 1])
{
    return static_cast<size_t>(HashByteRun(stored, sizeof stored));
}

// The slot of key: the one that holds it, or the empty one where it goes.
size_t SlotOf(const std::vector<AliasSlot>& slots, const char (&key)[Layout::RecordTextWidth + 1])
{
    size_t mask = slots.size() - 1;
    size_t slot = HashStored(key) & mask;
    while (slots[slot].line && memcmp(slots[slot].stored, key, sizeof key) != 0)
        slot = (slot + 1) & mask;
    return slot;
}

void MakeSlots(Aliases& aliases)
{
    size_t size = 16;
    while (size < 2 * aliases.stored.size())
        size *= 2;
    aliases.slots.assign(size, AliasSlot{});
    for (size_t k = 0; k < aliases.stored.size(); k++) {
        AliasSlot slot = {};
        memcpy(slot.stored, aliases.stored[k].data(), aliases.stored[k].size());  // at most RecordTextWidth
        slot.line = static_cast<uint32_t>(k + 1);
        aliases.slots[SlotOf(aliases.slots, slot.stored)] = slot;
    }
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
    if (!aliases.stored.empty())
        MakeSlots(aliases);
    return aliases;
}

const std::string* AliasOf(const Aliases& aliases, const char* stored)
{
    if (aliases.slots.empty())
        return nullptr;
    const char* begin = stored;
    const char* end = stored + strlen(stored);
    Trim(begin, end);
    if (end - begin > Layout::RecordTextWidth)
        return nullptr;  // longer than any left name
    char key[Layout::RecordTextWidth + 1] = {};
    memcpy(key, begin, static_cast<size_t>(end - begin));
    uint32_t line = aliases.slots[SlotOf(aliases.slots, key)].line;
    return line ? &aliases.shown[line - 1] : nullptr;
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
