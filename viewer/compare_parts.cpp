// What the compare windows share (compare_parts.h).
#include "compare_parts.h"

#include <commctrl.h>
#include <stdio.h>

#include "resource.h"
#include "tool_window.h"
#include "viewer.h"

namespace {

// Gives the compare windows their shared wording, layout, cell writing and bold font. Sentences
// are formatted in CP1252 and widened before they are shown, while copied texts go through the
// CopiedValue and CopiedText specialisations, picked by the string type wanted. Nothing is kept
// between calls: controls are measured afresh at each layout, and a font belongs to the caller
// that holds its handle.
const char NoDifferencesText[] = "No differences";
const char DifferCountFormat[] = "%d of %d fields differ";
const char TooManyFormat[] = "A compare window holds at most %d replays";

// Room kept around the controls, the height of the strip under the list,
// and the height a drop-down list drops to, in dialog units.
const int Margin = 7;
const int StripHeight = 20;
const int DroppedHeight = 60;

}  // namespace

const wchar_t CompareDiffersMark[] = L"\x2260";
const wchar_t CompareCaptionEnd[] = L" \x2014 Tarvik";
const wchar_t CompareFieldTitle[] = L"Field";

std::wstring CompareStatusText(int differing, int count)
{
    // Two ints of at most 11 characters each make 40 with the wording, so 64 always holds the line
    // and its NUL.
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
    // File text passes byte for byte; the program's own CP1252 text goes through UTF-16 to reach
    // the system's code page.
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

void PlaceCompareControls(HWND window, std::initializer_list<int> strip)
{
    RECT client;
    GetClientRect(window, &client);
    const int margin = DialogUnitsX(window, Margin);
    const int top = DialogUnitsY(window, Margin);
    const int height = DialogUnitsY(window, StripHeight);
    HWND list = GetDlgItem(window, IDC_COMPARE_LIST);
    MoveWindow(list, margin, top, client.right - 2 * margin, client.bottom - top - height, TRUE);
    const int stripTop = client.bottom - height;
    for (int id : strip) {
        HWND control = GetDlgItem(window, id);
        RECT rect;
        GetWindowRect(control, &rect);
        // Screen to client coordinates, as MoveWindow takes them for a child; the 2 converts both
        // corners of the rect.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        // A drop-down list's window is its closed box; its height as moved
        // holds the list that drops from it.
        const int own = rect.bottom - rect.top;
        wchar_t name[16] = L"";
        GetClassNameW(control, name, 16);
        const int dropped = lstrcmpiW(name, L"ComboBox") == 0 ? DialogUnitsY(window, DroppedHeight) : 0;
        int width = rect.right - rect.left;
        // Only the status line stretches; in a window too narrow for it the width turns negative
        // and is moved as 0.
        if (id == IDC_COMPARE_STATUS)
            width = client.right - margin - rect.left;
        // Centred by the closed height, without the drop: a control 22 high in a strip of 32
        // starts 5 below stripTop.
        MoveWindow(control, rect.left, stripTop + (height - own) / 2, width > 0 ? width : 0, own + dropped, TRUE);
    }
}

std::wstring CompareTooManyText()
{
    char text[64];
    snprintf(text, sizeof text, TooManyFormat, static_cast<int>(MaxCompareColumns));
    return Cp1252ToWide(text);
}

void SetCompareCell(HWND list, int row, int column, const std::wstring& text, LPARAM field)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // Only an item, not a subitem, carries a parameter, and the insert makes the row, so column 0
    // must be written before the row's other columns.
    if (column == 0) {
        item.mask |= LVIF_PARAM;
        item.lParam = field;
    }
    SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

HFONT MakeBoldFont(HWND list)
{
    LOGFONTW logFont;
    if (!ControlFontOf(list, logFont))
        return nullptr;
    logFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&logFont);
}

void RenewBoldFont(HWND list, HFONT& bold)
{
    if (bold)
        DeleteObject(bold);
    // Null when the font cannot be made, so bold never keeps the deleted handle.
    bold = MakeBoldFont(list);
}
