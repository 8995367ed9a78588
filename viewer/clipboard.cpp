// Copy: the program's text on the clipboard, in UTF-16 and in the ANSI code
// page, with CRLF line ends; a list's rows also as an HTML table, and a
// picture beside them where a window has one (the time chart). Nothing
// else is ever written.
#include "viewer.h"

#include <string.h>

#include "html_text.h"
#include "wide_text.h"

namespace {

std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t k = 0; k < text.size(); k++) {
        if (text[k] == L'\n' && (k == 0 || text[k - 1] != L'\r'))
            out += L'\r';
        out += text[k];
    }
    return out;
}

// A movable global block holding size bytes of data, or null.
HGLOBAL GlobalCopy(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(target, data, size);
    GlobalUnlock(block);
    return block;
}

bool SetFormat(UINT format, const void* data, size_t size)
{
    HGLOBAL block = GlobalCopy(data, size);
    if (!block)
        return false;
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        return false;
    }
    return true;  // the clipboard owns the block now
}

}  // namespace

static std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t k = 0; k < text.size(); k++) {
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))
            out += '\r';
        out += text[k];
    }
    return out;
}

bool PutClipboardText(HWND owner, const std::wstring& text)
{
    return PutClipboardTexts(owner, text, WideToAnsi(text));
}

// The texts, the HTML form when html is not empty, and the picture when
// dib is not.
static bool PutForms(HWND owner, const std::wstring& text, const std::string& bytes, const std::string& html,
                     const std::vector<unsigned char>& dib = std::vector<unsigned char>())
{
    const std::wstring wide = WithCrLf(text);
    const std::string ansi = WithCrLf(bytes);
    if (!OpenClipboard(owner))
        return false;
    bool done = EmptyClipboard() &&
                SetFormat(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)) &&
                SetFormat(CF_TEXT, ansi.c_str(), ansi.size() + 1) &&
                (html.empty() || SetFormat(HtmlClipboardFormat(), html.c_str(), html.size() + 1)) &&
                (dib.empty() || SetFormat(CF_DIB, dib.data(), dib.size()));
    CloseClipboard();
    return done;
}

bool PutClipboardTexts(HWND owner, const std::wstring& text, const std::string& bytes)
{
    return PutForms(owner, text, bytes, std::string());
}

bool PutClipboardTable(HWND owner, const std::wstring& text, const std::string& bytes, size_t titleLine)
{
    return PutForms(owner, text, bytes, ClipboardHtml(HtmlTableOfRows(WideToUtf8(text), titleLine)));
}

bool PutClipboardTableAndPicture(HWND owner, const std::wstring& text, const std::string& bytes,
                                 const std::vector<unsigned char>& dib)
{
    return PutForms(owner, text, bytes, ClipboardHtml(HtmlTableOfRows(WideToUtf8(text), 0)), dib);
}

UINT HtmlClipboardFormat()
{
    static UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}
