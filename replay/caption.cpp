/*
 * Builds a window caption from a path in two steps, cutting the folders off and then fitting the
 * name into a fixed buffer. The work is done once in templates, for char and for wchar_t text, and
 * the public overloads only pick the character type. Overloaded helpers supply what differs
 * between the two: the length call and the surrogate tests. Nothing is allocated and no state is
 * kept.
 */
#include "caption.h"

#include <string.h>
#include <wchar.h>

namespace {

const char CaptionStart[] = "Tarvik : [";
const char CaptionEnd[] = "]";
const char Ellipsis[] = "...";
// Room for the name: the buffer less "Tarvik : [", "]" and the NUL.
const int NameRoom = CaptionSize - 12;
// A shortened name keeps this many characters of its end.
const int KeptTail = 40;
// sizeof counts each literal's NUL, hence the - 1 on both: 256 - 10 - 1 - 1 = 244. Changing the
// prefix without the 12 above stops the build instead of overrunning the buffer.
static_assert(NameRoom == CaptionSize - (sizeof CaptionStart - 1) - (sizeof CaptionEnd - 1) - 1,
              "caption room");

// Bytes have no surrogates; the char overloads exist so that FormatCaptionOf compiles for both
// types, and a char name is cut at the fixed counts.
bool IsHighSurrogate(char)
{
    return false;
}

bool IsLowSurrogate(char)
{
    return false;
}

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

size_t TextLength(const char* text)
{
    return strlen(text);
}

size_t TextLength(const wchar_t* text)
{
    return wcslen(text);
}

// The result points into path and lives as long as it does. A path ending in a separator gives an
// empty name, so the caption is "Tarvik : []".
template <typename Char>
const Char* AfterLastSeparator(const Char* path)
{
    const Char* name = path;
    for (const Char* p = path; *p; p++)
        if (*p == static_cast<Char>(CaptionSeparator))
            name = p + 1;
    return name;
}

// Appends the ASCII text to out at length; returns the new length.
template <typename Char>
size_t AppendAscii(Char* out, size_t length, const char* text)
{
    while (*text)
        out[length++] = static_cast<Char>(*text++);
    return length;
}

template <typename Char>
size_t AppendUnits(Char* out, size_t length, const Char* units, size_t count)
{
    for (size_t k = 0; k < count; k++)
        out[length++] = units[k];
    return length;
}

// out must have room for CaptionSize units. The fullest caption is 10 + 244 + 1 = 255 units, with
// the NUL at index 255.
template <typename Char>
void FormatCaptionOf(const Char* path, Char* out)
{
    const Char* name = AfterLastSeparator(path);
    size_t length = TextLength(name);
    size_t used = AppendAscii(out, 0, CaptionStart);
    if (length <= static_cast<size_t>(NameRoom)) {
        used = AppendUnits(out, used, name, length);
    } else {
        // 244 - 40 - 3 = 201 units of the start. This branch has at least 245 units, so head and
        // tail (241 together) never overlap.
        size_t head = NameRoom - KeptTail - (sizeof Ellipsis - 1);
        size_t tail = KeptTail;
        // Never half a surrogate pair on either side of the "...".
        if (IsHighSurrogate(name[head - 1]))
            head--;
        // A low half here has lost its high half to the cut, so the tail starts one unit later and
        // the caption is one unit shorter.
        if (IsLowSurrogate(name[length - tail]))
            tail--;
        used = AppendUnits(out, used, name, head);
        used = AppendAscii(out, used, Ellipsis);
        used = AppendUnits(out, used, name + length - tail, tail);
    }
    used = AppendAscii(out, used, CaptionEnd);
    out[used] = 0;
}

}  // namespace

const char* FileNameOnly(const char* path)
{
    return AfterLastSeparator(path);
}

const wchar_t* FileNameOnly(const wchar_t* path)
{
    return AfterLastSeparator(path);
}

void FormatCaption(const char* path, char* out)
{
    FormatCaptionOf(path, out);
}

void FormatCaption(const wchar_t* path, wchar_t* out)
{
    FormatCaptionOf(path, out);
}
