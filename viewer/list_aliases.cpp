// The list's one aliases file: its bytes as last read, and their reading in
// the code page of replay texts, made again when that changes.
#include "list_aliases.h"

#include <errno.h>
#include <string.h>

#include "viewer.h"
#include "whole_file.h"
#include "wide_text.h"

namespace {

// The largest aliases file the list reads.
const size_t ListAliasesLimit = 16u << 20;

struct ListAliasesState {
    bool there = false;
    int error = 0;  // the file is there and could not be read
    std::string bytes;
    int page = 0;  // the code page aliases was read in; 0 not yet
    Aliases aliases;
};

ListAliasesState Names;

const Aliases* Current()
{
    if (!Names.there || Names.error)
        return nullptr;
    const CodePage& page = ReplayTextPage();
    if (Names.page != page.number) {
        Names.aliases = ParseAliases(Names.bytes.data(), Names.bytes.size(), page);
        Names.page = page.number;
    }
    return &Names.aliases;
}

}  // namespace

void ReadListAliases(const PathString& folder)
{
    Names = ListAliasesState{};
    PathString path = folder + L"\\" + Utf8ToWide(AliasesFileName);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    Names.there = true;
    Names.error = ReadWholeFile(path.c_str(), ListAliasesLimit, Names.bytes);
}

const Aliases* ListAliases()
{
    return Current();
}

std::wstring ListAliasesProblem()
{
    if (Names.there && Names.error)
        return Utf8ToWide(std::string(AliasesFileName) + ": cannot be read (" +
                          (Names.error == EFBIG ? std::string("larger than 16 MB") : strerror(Names.error)) + ")");
    const Aliases* aliases = Current();
    if (!aliases || aliases->problems.empty())
        return std::wstring();
    std::string text = AliasProblemText(AliasesFileName, aliases->problems[0]);
    size_t more = aliases->problems.size() - 1;
    if (more > 0)
        text += " (and " + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
    return Utf8ToWide(text);
}

std::wstring ShownRecordName(const char* stored)
{
    const Aliases* aliases = Current();
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    return alias ? Utf8ToWide(*alias) : TextToWide(stored, true);
}

std::string ShownRecordNameBytes(const char* stored)
{
    const Aliases* aliases = Current();
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (!alias)
        return stored;
    std::string bytes;
    AppendUtf8AsCodePage(bytes, alias->data(), alias->size(), ReplayTextPage());
    return bytes;
}

std::wstring StoredNameWhenAliased(const char* stored)
{
    const Aliases* aliases = Current();
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (!alias)
        return std::wstring();
    std::wstring name = TextToWide(stored, true);
    return Utf8ToWide(*alias) == name ? std::wstring() : name;
}
