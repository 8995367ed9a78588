// The font of the list window's and the compare windows' lists.
#include "viewer.h"

#include <stddef.h>

HFONT MakeListFont(HWND control)
{
    HFONT own = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!own)
        own = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW font;
    if (!GetObjectW(own, sizeof font, &font))
        return nullptr;
    // The first version of the structure, which every system takes.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof metrics.lfMessageFont;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) ||
        metrics.lfCaptionFont.lfFaceName[0] == L'\0')
        return nullptr;
    memcpy(font.lfFaceName, metrics.lfCaptionFont.lfFaceName, sizeof font.lfFaceName);
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    return CreateFontIndirectW(&font);
}
