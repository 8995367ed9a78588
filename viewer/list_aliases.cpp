// A folder's aliases file: its bytes as last read, and their reading in the
// code page of replay texts, made again when that changes.
#include "list_aliases.h"

#include <errno.h>
#include <string.h>

#include "viewer.h"
#include "whole_file.h"
#include "wide_text.h"

namespace {

// The largest aliases file the list reads.
const size_t ListAliasesLimit = 16u << 20;

}  // namespace

void ReadFolderAliases(FolderAliases& names, const PathString& folder)
{
    // Starting from a fresh value drops the old bytes, error and aliases, and sets page to 0,
    // which makes CurrentAliases parse the new bytes at its next call. Nothing is parsed here.
    names = FolderAliases{};
    PathString path = folder + L"\\" + Utf8ToWide(AliasesFileName);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    names.there = true;
    names.error = ReadWholeFile(path.c_str(), ListAliasesLimit, names.bytes);
}

// Also null when the file is there but could not be read. The pointer leads into names itself, and
// what it shows changes with the next read of the folder or change of code page, so ask again
// instead of keeping it.
const Aliases* CurrentAliases(FolderAliases* names)
{
    if (!names || !names->there || names->error)
        return nullptr;
    const CodePage& page = ReplayTextPage();
    // The bytes are parsed once for a page and reused until the page differs, so calling this for
    // each row costs little.
    if (names->page != page.number) {
        names->aliases = ParseAliases(names->bytes.data(), names->bytes.size(), page);
        names->page = page.number;
    }
    return &names->aliases;
}

std::wstring AliasesProblem(FolderAliases* names)
{
    // The read error has to be tested first: CurrentAliases gives null for it, which below would
    // pass as no problem.
    if (names && names->there && names->error)
        return Utf8ToWide(std::string(AliasesFileName) + ": cannot be read (" +
                          (names->error == EFBIG ? "larger than " + std::to_string(ListAliasesLimit >> 20) + " MB"
                                                : std::string(strerror(names->error))) + ")");
    const Aliases* aliases = CurrentAliases(names);
    if (!aliases || aliases->problems.empty())
        return std::wstring();
    // Only the first problem is spelled out; with three, " (and 2 more lines)" follows.
    std::string text = AliasProblemText(AliasesFileName, aliases->problems[0]);
    size_t more = aliases->problems.size() - 1;
    if (more > 0)
        text += " (and " + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
    return Utf8ToWide(text);
}

std::wstring ShownRecordName(FolderAliases* names, const char* stored)
{
    const Aliases* aliases = CurrentAliases(names);
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    return alias ? Utf8ToWide(*alias) : TextToWide(stored, true);
}

std::string ShownRecordNameBytes(FolderAliases* names, const char* stored)
{
    const Aliases* aliases = CurrentAliases(names);
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (!alias)
        return stored;
    std::string bytes;
    AppendUtf8AsCodePage(bytes, alias->data(), alias->size(), ReplayTextPage());
    return bytes;
}

std::wstring StoredNameWhenAliased(FolderAliases* names, const char* stored)
{
    const Aliases* aliases = CurrentAliases(names);
    const std::string* alias = aliases ? AliasOf(*aliases, stored) : nullptr;
    if (!alias)
        return std::wstring();
    std::wstring name = TextToWide(stored, true);
    // Compared as wide text, so an alias that reads the same as the stored name counts as none.
    return Utf8ToWide(*alias) == name ? std::wstring() : name;
}
