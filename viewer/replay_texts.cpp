// The code page in which the windows show replay texts (View > Replay
// texts): the system's ANSI code page until the user picks another, for as
// long as the program runs. Every window and every Copy decodes through
// here, with the one decoding of replay_text.
#include "viewer.h"

#include <stdio.h>

#include "replay_text.h"
#include "resource.h"

namespace {

// Null means no pick yet, so the system's page applies. Only the address is kept: the page must
// outlive its use here.
const CodePage* ChosenPage = nullptr;

const CodePage& SystemPage()
{
    // FindCodePage gives null for a code page it does not have; the program's own page then stands
    // in, so callers always get a valid reference.
    const CodePage* page = FindCodePage(static_cast<int>(GetACP()));
    return page ? *page : ProgramCodePage();
}

}  // namespace

const CodePage& ReplayTextPage()
{
    return ChosenPage ? *ChosenPage : SystemPage();
}

const CodePage& AnsiPage()
{
    return SystemPage();
}

void ChooseReplayTextPage(const CodePage& page)
{
    ChosenPage = &page;
    ShowSummary(MainDialog, MainWindowSummary());
    FitListFontsToPage();
    RefreshListTexts();
    // The aliases' names are read in the code page too: the board is
    // merged again with them.
    ListRecordsChanged();
    RefreshCompareWindows();
    RefreshFieldWindows();
    RefreshHistoryWindows();
}

std::wstring TextToWide(const char* text, bool fileText)
{
    std::wstring wide;
    AppendDecodedUtf16(wide, text, fileText ? ReplayTextPage() : ProgramCodePage());
    return wide;
}

std::string ReplayTextBytes(const std::wstring& text)
{
    const CodePage& page = ReplayTextPage();
    std::string bytes;
    for (wchar_t c : text) {
        // A zero byte means the page has no code for the character.
        unsigned char byte = EncodeChar(page, static_cast<uint16_t>(c));
        bytes += byte ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

std::wstring Cp1252ToWide(const char* text)
{
    return TextToWide(text, false);
}

bool AnsiShows(const char* text, const std::wstring& wide)
{
    bool ascii = true;
    // Stops at the first byte from 0x80 up: "Caf\xE9" ends at 0xE9 and is then compared through
    // AnsiToWide, while pure ASCII returns true without looking at wide.
    for (const char* p = text; *p && ascii; p++)
        ascii = static_cast<unsigned char>(*p) < 0x80;
    return ascii || AnsiToWide(text) == wide;
}

namespace {

// The menu under bar that holds IDM_REPLAYTEXTS_FIRST, or null.
HMENU ReplayTextsMenuIn(HMENU bar)
{
    int count = GetMenuItemCount(bar);
    for (int k = 0; k < count; k++) {
        // An item that opens a submenu has the ID -1 here, so only a command item can match;
        // submenus are searched depth first.
        if (GetMenuItemID(bar, k) == IDM_REPLAYTEXTS_FIRST)
            return bar;
        HMENU sub = GetSubMenu(bar, k);
        if (sub) {
            if (HMENU found = ReplayTextsMenuIn(sub))
                return found;
        }
    }
    return nullptr;
}

void FillReplayTextsMenu(HMENU menu)
{
    // Items move up after each deletion, so position 0 is deleted until none is left.
    while (GetMenuItemCount(menu) > 0)
        DeleteMenu(menu, 0, MF_BYPOSITION);
    for (int k = 0; k < CodePageCount(); k++) {
        const CodePage& page = CodePageAt(k);
        char text[64];
        snprintf(text, sizeof text, "%s (%s)", page.title, page.name);
        // The ID carries the table index, which OnReplayTextsCommand subtracts out again. Item 0
        // keeps the ID that ReplayTextsMenuIn looks for.
        AppendMenuA(menu, MF_STRING, IDM_REPLAYTEXTS_FIRST + k, text);
    }
}

}  // namespace

void FillReplayTextsMenuOf(HMENU bar)
{
    if (HMENU menu = ReplayTextsMenuIn(bar))
        FillReplayTextsMenu(menu);
}

void CheckReplayTextsMenu(HMENU menu)
{
    const CodePage& chosen = ReplayTextPage();
    for (int k = 0; k < CodePageCount(); k++) {
        // Compares addresses, not contents: a page that is not the table's own object leaves the
        // marks unchanged.
        if (&CodePageAt(k) == &chosen)
            CheckMenuRadioItem(menu, IDM_REPLAYTEXTS_FIRST, IDM_REPLAYTEXTS_FIRST + CodePageCount() - 1,
                               IDM_REPLAYTEXTS_FIRST + k, MF_BYCOMMAND);
    }
}

bool OnReplayTextsCommand(int command)
{
    // IDM_REPLAYTEXTS_FIRST + 2 gives k = 2, the table's third page.
    int k = command - IDM_REPLAYTEXTS_FIRST;
    if (k < 0 || k >= CodePageCount())
        return false;
    ChooseReplayTextPage(CodePageAt(k));
    return true;
}
