// What the compare windows share (compare_parts.h).
#include "compare_parts.h"

#include <commctrl.h>
#include <stdio.h>

#include "viewer.h"

namespace {

const char NoDifferencesText[] = "No differences";
const char DifferCountFormat[] = "%d of %d fields differ";

}  // namespace

const wchar_t CompareDiffersMark[] = L"\x2260";
const wchar_t CompareCaptionEnd[] = L" \x2014 Tarvik";
const wchar_t CompareFieldTitle[] = L"Field";

std::wstring CompareStatusText(int differing, int count)
{
    char text[64];
    if (differing == 0)
        snprintf(text, sizeof text, "%s", NoDifferencesText);
    else
        snprintf(text, sizeof text, DifferCountFormat, differing, count);
    return Cp1252ToWide(text);
}

template <>
std::wstring CopiedValue<std::wstring>(const char* value, bool fileText)
{
    return TextToWide(value, fileText);
}

template <>
std::string CopiedValue<std::string>(const char* value, bool fileText)
{
    return fileText ? std::string(value) : WideToAnsi(Cp1252ToWide(value));
}

template <>
std::wstring CopiedText<std::wstring>(const std::wstring& text)
{
    return text;
}

template <>
std::string CopiedText<std::string>(const std::wstring& text)
{
    return WideToAnsi(text);
}

void SetCompareCell(HWND list, int row, int column, const std::wstring& text, LPARAM field)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    if (column == 0) {
        item.mask |= LVIF_PARAM;
        item.lParam = field;
    }
    SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

HFONT MakeBoldFont(HWND list)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW logFont;
    if (!GetObjectW(font, sizeof logFont, &logFont))
        return nullptr;
    logFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&logFont);
}

void RenewBoldFont(HWND list, HFONT& bold)
{
    if (bold)
        DeleteObject(bold);
    bold = MakeBoldFont(list);
}
