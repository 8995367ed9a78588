// Every character drawn: where a control's font has no glyph for a
// character of what it shows (Wine's Tahoma has no Greek, the dialogs'
// "MS Sans Serif" of the Cyrillic code page no "ô"), a face of the same
// size, weight and slant that has them all. The faces are the system's own,
// listed once a run (EnumFontFamiliesExW) and tried by their glyphs
// (GetGlyphIndicesW), never by a name that may not exist. The fonts made
// for the controls are kept for the run: one per face and size.
#include "viewer.h"

#include <commctrl.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const wchar_t VerticalFaceMark = L'@';  // vertical faces of the East Asian scripts
const WORD MissingGlyph = 0xFFFF;     // GGI_MARK_NONEXISTING_GLYPHS's mark

// The characters of text a font must draw: not the controls (line ends,
// tabs), each once.
std::wstring DrawnCharacters(const std::wstring& text)
{
    std::wstring drawn;
    for (wchar_t c : text) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD)
            continue;
        if (drawn.find(c) == std::wstring::npos)
            drawn += c;
    }
    return drawn;
}

// How many characters of drawn font has no glyph for (0 when the system
// cannot tell).
int MissingIn(HDC dc, HFONT font, const std::wstring& drawn)
{
    if (drawn.empty() || !font)
        return 0;
    HGDIOBJ before = SelectObject(dc, font);
    std::vector<WORD> glyphs(drawn.size());
    DWORD done = GetGlyphIndicesW(dc, drawn.c_str(), static_cast<int>(drawn.size()), glyphs.data(),
                                  GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, before);
    if (done == GDI_ERROR)
        return 0;
    int missing = 0;
    for (WORD glyph : glyphs)
        missing += glyph == MissingGlyph;
    return missing;
}

struct Face {
    std::wstring name;
    int drawn;  // how many letters of all the code pages it draws
};

bool HasFace(const std::vector<Face>& faces, const wchar_t* name)
{
    for (const Face& face : faces)
        if (face.name == name)
            return true;
    return false;
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data)
{
    std::vector<Face>& faces = *reinterpret_cast<std::vector<Face>*>(data);
    // Only faces that scale draw at the control's own size; symbol faces
    // put pictures where letters are.
    if (!(type & TRUETYPE_FONTTYPE) && (type & RASTER_FONTTYPE))
        return 1;
    if (font->lfFaceName[0] == L'\0' || font->lfFaceName[0] == VerticalFaceMark || font->lfCharSet == SYMBOL_CHARSET)
        return 1;
    if (!HasFace(faces, font->lfFaceName))
        faces.push_back(Face{font->lfFaceName, 0});
    return 1;
}

// The system's faces that may stand in, listed once a run: those that draw
// the most of the letters of every code page the program reads first (a
// face made for many scripts before one made for a few, or for formulas).
const std::vector<Face>& CandidateFaces()
{
    static std::vector<Face> faces;
    static bool listed;
    if (listed)
        return faces;
    listed = true;
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    std::wstring letters;
    for (int k = 0; k < CodePageCount(); k++)
        letters += PageLetters(CodePageAt(k));
    letters = DrawnCharacters(letters);
    HDC measure = CreateCompatibleDC(nullptr);
    for (Face& face : faces) {
        LOGFONTW logFont = {};
        logFont.lfHeight = -12;
        logFont.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(logFont.lfFaceName, face.name.c_str(), LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&logFont);
        face.drawn = font ? static_cast<int>(letters.size()) - MissingIn(measure, font, letters) : 0;
        if (font)
            DeleteObject(font);
    }
    DeleteDC(measure);
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.drawn > b.drawn; });
    return faces;
}

struct MadeFont {
    LOGFONTW font;
    HFONT handle;
};

bool SameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfCharSet == b.lfCharSet && a.lfQuality == b.lfQuality && wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

// The font of logFont, made once a run.
HFONT KeptFont(const LOGFONTW& logFont)
{
    static std::vector<MadeFont> made;
    for (const MadeFont& font : made)
        if (SameFont(font.font, logFont))
            return font.handle;
    HFONT handle = CreateFontIndirectW(&logFont);
    if (handle)
        made.push_back(MadeFont{logFont, handle});
    return handle;
}

void SetFace(LOGFONTW& font, const std::wstring& face)
{
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

// The face for logFont that draws the most of drawn: its own when it lacks
// none, else the first candidate that lacks none, else the one that lacks
// fewest. Missing: how many the face returned lacks.
std::wstring BestFace(HDC dc, const LOGFONTW& logFont, const std::wstring& drawn, int& missing)
{
    HFONT own = CreateFontIndirectW(&logFont);
    missing = MissingIn(dc, own, drawn);
    if (own)
        DeleteObject(own);
    std::wstring best = logFont.lfFaceName;
    for (const Face& face : CandidateFaces()) {
        if (missing == 0)
            break;
        if (face.name == logFont.lfFaceName)
            continue;
        LOGFONTW other = logFont;
        SetFace(other, face.name);
        other.lfCharSet = DEFAULT_CHARSET;
        HFONT font = CreateFontIndirectW(&other);
        int lacks = font ? MissingIn(dc, font, drawn) : missing;
        if (font)
            DeleteObject(font);
        if (lacks < missing) {
            missing = lacks;
            best = face.name;
        }
    }
    return best;
}

// A font like base that draws the most of text (base itself when it lacks
// nothing).
HFONT FontForText(HDC dc, HFONT base, const std::wstring& text)
{
    std::wstring drawn = DrawnCharacters(text);
    if (MissingIn(dc, base, drawn) == 0)
        return base;
    LOGFONTW logFont;
    if (!GetObjectW(base, sizeof logFont, &logFont))
        return base;
    int missing = 0;
    std::wstring face = BestFace(dc, logFont, drawn, missing);
    if (face == logFont.lfFaceName)
        return base;
    SetFace(logFont, face);
    logFont.lfCharSet = DEFAULT_CHARSET;
    HFONT font = KeptFont(logFont);
    return font ? font : base;
}

bool IsClass(HWND window, const wchar_t* name)
{
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    return _wcsicmp(className, name) == 0;
}

// Every text a report list holds: its items, their columns, the titles.
std::wstring ListTexts(HWND list)
{
    const int CellSize = 1024;
    wchar_t cell[CellSize];
    std::wstring texts;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // Row -1 stands for the titles.
    for (int row = -1; row < rows; row++) {
        for (int column = 0; column < columns; column++) {
            cell[0] = L'\0';
            if (row < 0) {
                LVCOLUMNW title = {};
                title.mask = LVCF_TEXT;
                title.pszText = cell;
                title.cchTextMax = CellSize;
                SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&title));
            } else {
                LVITEMW item = {};
                item.iSubItem = column;
                item.pszText = cell;
                item.cchTextMax = CellSize;
                SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
            }
            texts += cell;
        }
    }
    return texts;
}

// What a child control shows: its text, or a list's cells.
std::wstring ShownText(HWND control)
{
    if (IsClass(control, WC_LISTVIEWW))
        return ListTexts(control);
    int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], length + 1)));
    return text;
}

struct ChildTexts {
    HWND dialog;
    std::vector<HWND> controls;
    std::vector<std::wstring> texts;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM data)
{
    ChildTexts& children = *reinterpret_cast<ChildTexts*>(data);
    // The dialog's own controls, not the parts of one (a list's header).
    if (GetParent(child) != children.dialog)
        return TRUE;
    children.controls.push_back(child);
    children.texts.push_back(ShownText(child));
    return TRUE;
}

}  // namespace

std::wstring PageLetters(const CodePage& page)
{
    std::wstring text;
    for (int byte = 0x80; byte <= 0xFF; byte++)
        text += static_cast<wchar_t>(DecodeByte(page, static_cast<unsigned char>(byte)));
    return text;
}

bool FaceWithGlyphs(LOGFONTW& logFont, const std::wstring& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    int missing = 0;
    std::wstring face = BestFace(dc, logFont, DrawnCharacters(text), missing);
    DeleteDC(dc);
    if (face == logFont.lfFaceName)
        return false;
    SetFace(logFont, face);
    logFont.lfCharSet = DEFAULT_CHARSET;
    return true;
}

HFONT FontWithGlyphs(HFONT base, const std::wstring& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = FontForText(dc, base, text);
    DeleteDC(dc);
    return font;
}

int MissingGlyphs(const LOGFONTW& logFont, const std::wstring& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&logFont);
    int missing = MissingIn(dc, font, DrawnCharacters(text));
    if (font)
        DeleteObject(font);
    DeleteDC(dc);
    return missing;
}

void ShowEveryGlyph(HWND dialog)
{
    HFONT base = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (!base)
        return;
    ChildTexts children;
    children.dialog = dialog;
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
    HDC dc = CreateCompatibleDC(nullptr);
    // Mostly the dialog's font draws them all: one look at every text.
    std::wstring all;
    for (const std::wstring& text : children.texts)
        all += text;
    bool allDrawn = MissingIn(dc, base, DrawnCharacters(all)) == 0;
    for (size_t k = 0; k < children.controls.size(); k++) {
        HWND control = children.controls[k];
        HFONT font = allDrawn ? base : FontForText(dc, base, children.texts[k]);
        HFONT now = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        if (now && now != font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    DeleteDC(dc);
}
