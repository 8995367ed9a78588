// The field inspector's hex view: a child window that draws bytes in a
// fixed-pitch font, 16 a line (offset, the bytes in hex, the bytes as text),
// frames a selection, and keeps a caret that the mouse and the arrow keys
// move. It tells its parent when the caret moved (HexCaretMoved) and knows
// nothing of fields.
//
// A line, in characters: " 00b0  00 01 02 03 04 05 06 07  08 ... 0f  text"
// (the offset at 1, byte k's hex at 7 + 3k, one more after the eighth,
// byte k's text at 57 + k).
#include "viewer.h"


#include <algorithm>

#include "control_class.h"
#include "hex_text.h"

// Each window keeps its own state, made at WM_NCCREATE and deleted at WM_NCDESTROY, and the window
// procedure answers messages out of it. Setting new bytes clears the selection, the caret and the
// scroll position, so a selection has to be sent after the bytes it belongs to. Painting turns a
// line into characters and looks, then draws runs of equal look; a click goes the other way, from
// a point to a byte, by the same column constants. Clicks and caret keys meet in MoveCaret, which
// scrolls, repaints and tells the parent. Keys, wheel, bar and resizing scroll through ScrollTo,
// which keeps the top line in range.
const wchar_t HexViewClass[] = L"TarvikHexView";

namespace {

const int BytesPerLine = 16;
const int OffsetColumn = 1;
const int HexColumn = 7;
const int TextColumn = 57;
// 57 + 16 + 1 = 74 characters, the last a blank margin. The line buffers, the painted width and
// HexGetLineText share this number.
const int LineColumns = TextColumn + BytesPerLine + 1;
static_assert(LineColumns == HexLineColumns, "the line's width as HexGetLineText hands it on");
const int FontPoints = 9;

const wchar_t PastEndHex[] = L"--";
const wchar_t PastEndText = L' ';

struct HexViewState {
    HexBytes bytes;
    long selStart;
    long selLength;
    long caret;
    int top;  // the first line shown
    HFONT font;  // the views' one font, kept for the run
    int charWidth;
    int lineHeight;
};

// Null until WM_NCCREATE has stored the state and again after WM_NCDESTROY. Windows sends some
// messages outside that span, so callers test for null.
HexViewState* StateOf(HWND window)
{
    return reinterpret_cast<HexViewState*>(GetWindowLongPtrW(window, 0));
}

int LineCount(const HexViewState& state)
{
    // Rounds up, so a short last line counts: 17 bytes give 2 lines, 16 give 1, none give 0.
    return static_cast<int>((state.bytes.size + BytesPerLine - 1) / BytesPerLine);
}

// Counts whole lines only; one cut off by the lower edge is painted but not counted. The result is
// at least 1, so that paging still moves in a window lower than one line.
int VisibleLines(HWND window, const HexViewState& state)
{
    RECT client;
    GetClientRect(window, &client);
    int lines = state.lineHeight > 0 ? client.bottom / state.lineHeight : 1;
    return lines > 0 ? lines : 1;
}

int MaxTop(HWND window, const HexViewState& state)
{
    return std::max(0, LineCount(state) - VisibleLines(window, state));
}

void UpdateScrollBar(HWND window, const HexViewState& state)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // nMax is the last line's index, not the count. With 40 lines and a page of 10 the bar's
    // furthest position is 39 - 10 + 1 = 30, the same as MaxTop gives. SIF_DISABLENOSCROLL greys
    // the bar instead of hiding it, so the client width stays the same when everything fits.
    info.nMax = LineCount(state) > 0 ? LineCount(state) - 1 : 0;
    info.nPage = static_cast<UINT>(VisibleLines(window, state));
    info.nPos = state.top;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Takes any line number, even negative or past the end, and clamps it, so callers can add and
// subtract freely. When the top stays as it was, neither the bar nor the window is touched; a
// caller that changed the page or the line count must update the bar itself.
void ScrollTo(HWND window, HexViewState& state, int top)
{
    top = std::max(0, std::min(top, MaxTop(window, state)));
    if (top == state.top)
        return;
    state.top = top;
    UpdateScrollBar(window, state);
    InvalidateRect(window, nullptr, FALSE);
}

// Scrolls so that the line of offset is in view.
void ShowOffset(HWND window, HexViewState& state, long offset)
{
    int line = static_cast<int>(offset / BytesPerLine);
    int visible = VisibleLines(window, state);
    if (line < state.top)
        ScrollTo(window, state, line);
    else if (line >= state.top + visible)
        ScrollTo(window, state, line - visible + 1);
}

// The views' one font, made when the first view is and kept for the run,
// and its measures.
void MakeFont(HWND window, HexViewState& state)
{
    static HFONT font = nullptr;
    static int charWidth = 0;
    static int lineHeight = 0;
    // The statics outlive each view, so a view must not delete the font when it goes. If the font
    // could not be made, the next view tries again.
    if (font && charWidth > 0) {
        state.font = font;
        state.charWidth = charWidth;
        state.lineHeight = lineHeight;
        return;
    }
    HDC dc = GetDC(window);
    // A negative height asks for the height of the characters without internal leading, which is
    // what a point size means: 9 points at 96 dots an inch give -12.
    int height = -MulDiv(FontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    state.font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    font = state.font;
    // The measures come from the stock font when there is no font of our own, and OnPaint falls
    // back to the same one, so the grid still fits the characters.
    HGDIOBJ old = SelectObject(dc, state.font ? state.font : GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    state.charWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
    state.lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    charWidth = state.charWidth;
    lineHeight = state.lineHeight;
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

// A byte as the text column shows it: its character in the code page of
// the replay's texts, a dot for a control character or a byte the page
// leaves undefined.
wchar_t TextOf(const CodePage& page, unsigned char byte)
{
    const uint16_t c = DecodeByte(page, byte);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD)
        return L'.';
    return static_cast<wchar_t>(c);
}

// The views' font, or one like it that draws the letters of the replay
// texts' code page where it lacks some (kept for the run, one a page).
HFONT PageFont(const HexViewState& state)
{
    static const CodePage* fontPage = nullptr;
    static HFONT pageFont = nullptr;
    const CodePage& page = ReplayTextPage();
    if (!state.font)
        return nullptr;
    // Pages are told apart by address. A change of the code page is noticed at the next paint, and
    // after a failure each paint tries again. WM_GETFONT still answers with the plain font.
    if (fontPage != &page || !pageFont) {
        pageFont = FontWithGlyphs(state.font, PageLetters(page));
        fontPage = &page;
    }
    return pageFont;
}

enum CellLook : unsigned char { Plain, Selected, PastEnd, SelectedPastEnd };

CellLook LookOf(const HexViewState& state, long offset)
{
    // The selection is half open: start 4 and length 2 cover bytes 4 and 5, and length 0 covers
    // none.
    bool selected = offset >= state.selStart && offset < state.selStart + state.selLength;
    // Offsets from length up to size have a place in the view but no byte to show, so LineText
    // must not read data there.
    bool pastEnd = offset >= state.bytes.length;
    if (pastEnd)
        return selected ? SelectedPastEnd : PastEnd;
    return selected ? Selected : Plain;
}

bool IsSelected(CellLook look)
{
    return look == Selected || look == SelectedPastEnd;
}

void SetLook(HDC dc, CellLook look)
{
    SetBkColor(dc, GetSysColor(IsSelected(look) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (look == PastEnd || look == SelectedPastEnd)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    else
        SetTextColor(dc, GetSysColor(IsSelected(look) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

// One line as characters and the look of each; the caret's column, or -1.
int LineText(const HexViewState& state, int line, bool focused, wchar_t* text, CellLook* looks)
{
    const CodePage& page = ReplayTextPage();
    // Both arrays must hold LineColumns entries. Filling them first leaves the gaps, and the
    // places after the last byte of a short line, as plain blanks.
    for (int k = 0; k < LineColumns; k++) {
        text[k] = L' ';
        looks[k] = Plain;
    }
    const long first = static_cast<long>(line) * BytesPerLine;
    // Four digits have room for 16 bits, so the offset shown starts again at 0000 on the line of
    // byte 0x10000.
    WriteHexDigits(text + OffsetColumn, static_cast<unsigned long>(first & 0xFFFF), 4);
    int caretColumn = -1;
    for (int k = 0; k < BytesPerLine && first + k < state.bytes.size; k++) {
        const long at = first + k;
        // Byte 7 is at 7 + 21 = 28 and byte 8 at 7 + 24 + 1 = 32, which leaves two more columns
        // than a digit pair needs in the middle. OffsetAt undoes this sum, so change both
        // together.
        const int column = HexColumn + 3 * k + (k >= 8 ? 1 : 0);
        const CellLook look = LookOf(state, at);
        const bool past = look == PastEnd || look == SelectedPastEnd;
        if (past) {
            text[column] = PastEndHex[0];
            text[column + 1] = PastEndHex[1];
            text[TextColumn + k] = PastEndText;
        } else {
            WriteHexByte(text + column, state.bytes.data[at]);
            text[TextColumn + k] = TextOf(page, state.bytes.data[at]);
        }
        looks[column] = looks[column + 1] = looks[TextColumn + k] = look;
        // The space after a byte takes the selection's colour when the
        // next byte is selected too.
        if (k + 1 < BytesPerLine && IsSelected(look) && IsSelected(LookOf(state, at + 1))) {
            // Only the background shows on a space, so Selected also serves between bytes past the
            // end. After byte 7 the gap is two columns wide and both are coloured, or the
            // highlight would have a hole.
            looks[column + 2] = Selected;
            if (k == 7)
                looks[column + 3] = Selected;
        }
        if (at == state.caret && focused)
            caretColumn = column;
    }
    return caretColumn;
}

// One line drawn a run of one look at a time, so that a line without a
// selection is one call.
void DrawLine(HDC dc, const HexViewState& state, int line, int y, bool focused)
{
    wchar_t text[LineColumns];
    CellLook looks[LineColumns];
    const int caretColumn = LineText(state, line, focused, text, looks);
    INT advances[LineColumns];
    // Explicit advances hold each character to its cell whatever the glyph's own width, so text in
    // a substituted font still lies where OffsetAt looks for it.
    for (int k = 0; k < LineColumns; k++)
        advances[k] = state.charWidth;
    for (int from = 0; from < LineColumns;) {
        int to = from + 1;
        while (to < LineColumns && looks[to] == looks[from])
            to++;
        SetLook(dc, looks[from]);
        RECT rect = {from * state.charWidth, y, to * state.charWidth, y + state.lineHeight};
        // ETO_OPAQUE fills the run's rectangle along with the text. The runs together cover the
        // whole line, which is why nothing has to be erased beforehand.
        ExtTextOutW(dc, rect.left, y, ETO_OPAQUE, &rect, text + from, static_cast<UINT>(to - from), advances);
        from = to;
    }
    if (caretColumn >= 0) {
        RECT caret = {caretColumn * state.charWidth, y, (caretColumn + 2) * state.charWidth, y + state.lineHeight};
        SetLook(dc, Plain);
        // The frame is drawn by XOR, so a second drawing would remove it. It appears properly
        // because the line beneath has just been painted afresh. It spans the two hex digits only,
        // not the text column.
        DrawFocusRect(dc, &caret);
    }
}

void OnPaint(HWND window, HexViewState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HFONT font = PageFont(state);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(ANSI_FIXED_FONT));
    const bool focused = GetFocus() == window;
    int y = 0;
    for (int line = state.top; line < LineCount(state) && y < client.bottom; line++, y += state.lineHeight) {
        // Lines outside the update region are skipped, but y still advances, since the fill below
        // the last line starts from it.
        if (y + state.lineHeight <= paint.rcPaint.top || y >= paint.rcPaint.bottom)
            continue;
        DrawLine(dc, state, line, y, focused);
    }
    // What lies right of the lines and below the last.
    RECT right = {LineColumns * state.charWidth, 0, client.right, client.bottom};
    RECT below = {0, y, client.right, client.bottom};
    // WM_ERASEBKGND paints nothing, so these two fills must cover what the lines leave; without
    // them old pixels would stay after a resize or a shorter set of bytes.
    FillRect(dc, &right, GetSysColorBrush(COLOR_WINDOW));
    FillRect(dc, &below, GetSysColorBrush(COLOR_WINDOW));
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

// The byte under a client point, or -1.
long OffsetAt(const HexViewState& state, int x, int y)
{
    if (state.charWidth <= 0 || state.lineHeight <= 0 || x < 0 || y < 0)
        return -1;
    const int column = x / state.charWidth;
    const long line = state.top + y / state.lineHeight;
    int k = -1;
    if (column >= TextColumn && column < TextColumn + BytesPerLine) {
        k = column - TextColumn;
    } else if (column >= HexColumn && column < HexColumn + 3 * BytesPerLine + 1) {
        int inHex = column - HexColumn;
        // Takes out the extra middle column before dividing by 3. Column 24 of the hex part is
        // that gap and counts as 23, byte 7; column 25 becomes 24, byte 8. The space after a byte
        // belongs to that byte.
        if (inHex >= 3 * 8)
            inHex = inHex == 3 * 8 ? 3 * 8 - 1 : inHex - 1;
        k = inHex / 3;
    }
    if (k < 0)
        return -1;
    long at = line * BytesPerLine + k;
    // A place after the last byte of a short line is no hit. A place between length and size is
    // one, so the caret can stand there.
    return at < state.bytes.size ? at : -1;
}

void MoveCaret(HWND window, HexViewState& state, long to)
{
    if (state.bytes.size <= 0)
        return;
    // Clamping here lets callers pass an offset beyond either end, such as -1 for Left at the
    // start. The early return keeps size - 1 from being negative.
    to = std::max(0L, std::min(to, state.bytes.size - 1));
    state.caret = to;
    ShowOffset(window, state, to);
    InvalidateRect(window, nullptr, FALSE);
    // SendMessageW runs the parent's handler before it returns, so the caret is stored and in view
    // first; HexGetCaret asked from the handler gives the new place. The notice also goes out when
    // the offset came out the same.
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), HexCaretMoved),
                 reinterpret_cast<LPARAM>(window));
}

LRESULT OnKeyDown(HWND window, HexViewState& state, WPARAM key)
{
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // A page is counted in bytes: 10 visible lines move the caret by 160, which keeps its column.
    const long page = static_cast<long>(VisibleLines(window, state)) * BytesPerLine;
    long to = state.caret;
    switch (key) {
    case VK_LEFT: to -= 1; break;
    case VK_RIGHT: to += 1; break;
    case VK_UP: to -= BytesPerLine; break;
    case VK_DOWN: to += BytesPerLine; break;
    case VK_PRIOR: to -= page; break;
    case VK_NEXT: to += page; break;
    case VK_HOME: to = control ? 0 : to - to % BytesPerLine; break;
    // Without Control, End goes to the line's sixteenth byte: from 37 to 47. With 40 bytes
    // MoveCaret brings that back to 39.
    case VK_END: to = control ? state.bytes.size - 1 : to - to % BytesPerLine + BytesPerLine - 1; break;
    default: return DefWindowProcW(window, WM_KEYDOWN, key, 0);
    }
    // Going up past the start lands on the first line in the same column: 37 with a page of 160
    // gives -123, then 37 % 16 = 5. Going down past the end leaves the caret where it is, where a
    // clamp would change its column.
    if (to < 0 && (key == VK_UP || key == VK_PRIOR))
        to = state.caret % BytesPerLine;
    if (to >= state.bytes.size && (key == VK_DOWN || key == VK_NEXT))
        to = state.caret;
    MoveCaret(window, state, to);
    return 0;
}

void OnVScroll(HWND window, HexViewState& state, int request)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    // The thumb's position is read from the bar because the message itself carries only 16 bits of
    // it, too few for a long view.
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, SB_VERT, &info);
    const int page = VisibleLines(window, state);
    int top = state.top;
    switch (request) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = info.nTrackPos; break;
    case SB_TOP: top = 0; break;
    // One past the last line is more than any valid top; ScrollTo cuts it down to MaxTop.
    case SB_BOTTOM: top = LineCount(state); break;
    default: return;
    }
    ScrollTo(window, state, top);
}

LRESULT CALLBACK HexViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HexViewState* state = StateOf(window);
    if (!state && message != WM_NCCREATE)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        state = new HexViewState();
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(state));
        MakeFont(window, *state);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(window, 0, 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE:
        // Without DLGC_WANTARROWS a dialog would use the arrow keys to go from control to control,
        // and they would not reach OnKeyDown. Tab is not asked for, so it still leaves the view.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
        // A taller window may leave the top beyond the new MaxTop, so it is clamped again. The bar
        // is updated separately because its page changes even if the top does not.
        ScrollTo(window, *state, state->top);
        UpdateScrollBar(window, *state);
        return 0;
    case WM_PAINT:
        OnPaint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The caret's frame is drawn only with the focus, so gaining or losing it needs a repaint.
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(window);
        // The coordinates are signed 16-bit values; the casts keep negative ones negative, and
        // OffsetAt turns those down.
        long at = OffsetAt(*state, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (at >= 0)
            MoveCaret(window, *state, at);
        return 0;
    }
    case WM_KEYDOWN:
        return OnKeyDown(window, *state, wParam);
    case WM_VSCROLL:
        OnVScroll(window, *state, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // A turn away from the user is positive and scrolls up, one notch of 120 by 3 lines.
        // Multiplying before dividing lets a finer step of 40 still move one line.
        ScrollTo(window, *state, state->top - 3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA);
        return 0;
    case HexSetBytes:
        state->bytes = *reinterpret_cast<const HexBytes*>(lParam);
        // Selection, caret and top are offsets into the old bytes and mean nothing in the new
        // ones. The parent gets no HexCaretMoved for this reset.
        state->selStart = state->selLength = 0;
        state->caret = 0;
        state->top = 0;
        UpdateScrollBar(window, *state);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case HexSetSelection:
        state->selStart = static_cast<long>(wParam);
        state->selLength = static_cast<long>(lParam);
        // A caret inside the new selection stays; otherwise it goes to the start, as it does for
        // an empty selection. This neither scrolls nor notifies the parent: HexShowOffset brings
        // the place into view.
        if (state->caret < state->selStart || state->caret >= state->selStart + state->selLength)
            state->caret = state->selStart;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case HexShowOffset:
        ShowOffset(window, *state, static_cast<long>(wParam));
        return 0;
    case HexGetSelection:
        return MAKELRESULT(state->selStart, state->selLength);
    case HexGetCaret:
        return state->caret;
    case HexGetLineText: {
        // As drawn, without the caret's frame.
        wchar_t text[LineColumns];
        CellLook looks[LineColumns];
        if (static_cast<int>(wParam) >= LineCount(*state) || lParam == 0)
            return 0;
        LineText(*state, static_cast<int>(wParam), false, text, looks);
        // The caller's buffer needs room for LineColumns + 1 = 75 characters; the count returned
        // leaves out the closing zero.
        wchar_t* out = reinterpret_cast<wchar_t*>(lParam);
        std::copy(text, text + LineColumns, out);
        out[LineColumns] = L'\0';
        return LineColumns;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterHexView()
{
    static bool registered = false;
    return RegisterControlClass(HexViewClass, HexViewProc, CS_DBLCLKS, reinterpret_cast<LPCWSTR>(IDC_IBEAM),
                                registered);
}

// The width of the text alone, without scroll bar or borders: 74 characters of 7 pixels make 518.
// It is 0 for a window that has no state.
int HexViewLineWidth(HWND view)
{
    HexViewState* state = StateOf(view);
    return state ? LineColumns * state->charWidth : 0;
}
