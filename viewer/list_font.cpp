// The font of the list window's, the compare windows' and the board's
// lists: a face that draws the letters their texts may hold, chosen again
// for the open lists when the replay texts' code page changes.
#include "viewer.h"

#include <commctrl.h>
#include <stddef.h>
#include <string.h>

namespace {

// Faces tried, in order, when the caption's face has no bold that draws
// bolder at the lists' size: Wine's Tahoma Bold draws the regular glyphs
// from 13 pixels up (144 DPI and more), so that bold rows showed nothing.
const wchar_t* const BoldFaceTable[] = {L"Microsoft Sans Serif", L"Arial", L"DejaVu Sans"};

// A sample of the texts the rows hold, as wide as a field's name.
const wchar_t InkSample[] = L"Brake Balance 25";

// How much ink the sample takes in font, drawn black on white.
long InkOf(const LOGFONTW& logFont)
{
    const int Width = 320, Height = 64;
    HFONT font = CreateFontIndirectW(&logFont);
    if (!font)
        return 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    long ink = 0;
    if (bitmap && bits) {
        HGDIOBJ bitmapBefore = SelectObject(dc, bitmap);
        HGDIOBJ fontBefore = SelectObject(dc, font);
        RECT all = {0, 0, Width, Height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 1, 1, InkSample, static_cast<int>(wcslen(InkSample)));
        GdiFlush();
        const DWORD* pixels = static_cast<const DWORD*>(bits);
        for (int k = 0; k < Width * Height; k++)
            ink += 255 - static_cast<long>(pixels[k] & 0xFF);
        SelectObject(dc, fontBefore);
        SelectObject(dc, bitmapBefore);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return ink;
}

// Whether the face of logFont drawn bold takes visibly more ink.
bool BoldShows(LOGFONTW logFont)
{
    logFont.lfWeight = FW_NORMAL;
    long regular = InkOf(logFont);
    logFont.lfWeight = FW_BOLD;
    long bold = InkOf(logFont);
    return regular > 0 && bold > regular + regular / 10;
}

void SetFace(LOGFONTW& logFont, const wchar_t* face)
{
    wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

// The letters the lists show beside ASCII: those of the replay texts'
// code page and of the system's (file names).
std::wstring ListLetters()
{
    return PageLetters(ReplayTextPage()) + PageLetters(AnsiPage());
}

BOOL CALLBACK FitList(HWND child, LPARAM letters)
{
    wchar_t name[32] = L"";
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, WC_LISTVIEWW) != 0)
        return TRUE;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    HFONT fit = font ? FontWithGlyphs(font, *reinterpret_cast<const std::wstring*>(letters)) : font;
    if (fit != font)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fit), TRUE);
    return TRUE;
}

BOOL CALLBACK FitWindowLists(HWND window, LPARAM letters)
{
    // The main window's record list follows its texts (ShowEveryGlyph).
    if (window != MainDialog)
        EnumChildWindows(window, FitList, letters);
    return TRUE;
}

}  // namespace

void FitListFontsToPage()
{
    const std::wstring letters = ListLetters();
    EnumThreadWindows(GetCurrentThreadId(), FitWindowLists, reinterpret_cast<LPARAM>(&letters));
}

bool ControlFontOf(HWND control, LOGFONTW& font)
{
    HFONT own = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!own)
        own = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return GetObjectW(own, sizeof font, &font) != 0;
}

HFONT MakeListFont(HWND control, bool boldMustShow)
{
    LOGFONTW font;
    if (!ControlFontOf(control, font))
        return nullptr;
    // The first version of the structure, which every system takes.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof metrics.lfMessageFont;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) ||
        metrics.lfCaptionFont.lfFaceName[0] == L'\0')
        return nullptr;
    SetFace(font, metrics.lfCaptionFont.lfFaceName);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    const std::wstring letters = ListLetters();
    FaceWithGlyphs(font, letters);
    if (boldMustShow && !BoldShows(font)) {
        const int missing = MissingGlyphs(font, letters);
        for (const wchar_t* face : BoldFaceTable) {
            LOGFONTW other = font;
            SetFace(other, face);
            if (MissingGlyphs(other, letters) <= missing && BoldShows(other)) {
                font = other;
                break;
            }
        }
    }
    return CreateFontIndirectW(&font);
}
