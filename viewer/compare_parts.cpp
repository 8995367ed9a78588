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
const char CompareFieldTitle[] = "Field";

std::wstring CompareStatusText(int differing, int count)
{
    char text[64];
    if (differing == 0)
        snprintf(text, sizeof text, "%s", NoDifferencesText);
    else
        snprintf(text, sizeof text, DifferCountFormat, differing, count);
    return Cp1252ToWide(text);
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
