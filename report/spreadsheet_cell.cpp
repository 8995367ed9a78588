/*
 * Both tests, for UTF-8 and UTF-16, run one template that skips leading spaces and checks the next
 * character; DefuseCell puts the guard before the whole cell when that test holds.
 */
#include "spreadsheet_cell.h"

namespace {

// What makes a formula at a cell's start (all ASCII, so the same test
// serves UTF-8 and UTF-16).
const char FormulaStartTable[] = {'=', '+', '-', '@', '\t', '\r'};

bool IsFormulaCharacter(unsigned int c)
{
    for (char start : FormulaStartTable) {
        if (c == static_cast<unsigned char>(start))
            return true;
    }
    return false;
}

template <typename Char>
bool StartsFormula(const Char* text, size_t size)
{
    size_t at = 0;
    while (at < size && text[at] == ' ')
        at++;
    // An empty or all-space cell ends with at == size, so it is no formula and nothing past it is
    // read.
    return at < size && IsFormulaCharacter(static_cast<unsigned int>(text[at]));
}

}  // namespace

bool IsFormulaStart(const char* text, size_t size)
{
    return StartsFormula(reinterpret_cast<const unsigned char*>(text), size);
}

bool IsFormulaStart(const wchar_t* text, size_t size)
{
    return StartsFormula(text, size);
}

void DefuseCell(std::string& utf8)
{
    // "  =1" becomes "'  =1"; a second call leaves it alone, as it now starts with the guard.
    if (IsFormulaStart(utf8.data(), utf8.size()))
        utf8.insert(utf8.begin(), FormulaGuard);
}

void DefuseCell(std::wstring& text)
{
    if (IsFormulaStart(text.data(), text.size()))
        text.insert(text.begin(), static_cast<wchar_t>(FormulaGuard));
}
