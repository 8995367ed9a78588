// A writer's scratch buffer: one file's output is put together in a fixed
// buffer of the writer's own and goes into the output text in one append
// (or in a few, when it fills up), rather than in the hundreds of small
// appends a file's fields would make. Dumps of many files spend most of
// their own time putting texts together.
#ifndef TARVIK_TEXT_BUFFER_H
#define TARVIK_TEXT_BUFFER_H

#include <stddef.h>
#include <string.h>

#include <charconv>
#include <string>

#include "text_encoding.h"

constexpr size_t TextBufferSize = 8192;

struct TextBuffer {
    std::string* out;  // where the buffer's bytes go
    size_t used;
    char data[TextBufferSize];
};

inline void BeginText(TextBuffer& b, std::string& out)
{
    b.out = &out;
    b.used = 0;
}

// Hands the bytes put so far on to the output text.
inline void FlushText(TextBuffer& b)
{
    if (b.used > 0)
        b.out->append(b.data, b.used);
    b.used = 0;
}

inline void PutBytes(TextBuffer& b, const char* bytes, size_t size)
{
    if (b.used + size > TextBufferSize) {
        FlushText(b);
        if (size > TextBufferSize) {
            b.out->append(bytes, size);
            return;
        }
    }
    memcpy(b.data + b.used, bytes, size);
    b.used += size;
}

inline void PutChar(TextBuffer& b, char c)
{
    if (b.used == TextBufferSize)
        FlushText(b);
    b.data[b.used++] = c;
}

inline void PutText(TextBuffer& b, const char* text)
{
    PutBytes(b, text, strlen(text));
}

inline void PutRepeated(TextBuffer& b, char c, size_t count)
{
    while (count > 0) {
        if (b.used == TextBufferSize)
            FlushText(b);
        size_t n = TextBufferSize - b.used < count ? TextBufferSize - b.used : count;
        memset(b.data + b.used, c, n);
        b.used += n;
        count -= n;
    }
}

inline void PutNumber(TextBuffer& b, long long value)
{
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    PutBytes(b, digits, static_cast<size_t>(end.ptr - digits));
}

// A NUL-terminated text of page as UTF-8 (null: nothing).
inline void PutDecodedText(TextBuffer& b, const char* text, const CodePage& page)
{
    DecodeIntoUtf8(text, page, [&b](const char* bytes, size_t size) { PutBytes(b, bytes, size); });
}

// A text in form (AppendFormText): a replay's text when fileText.
inline void PutFormText(TextBuffer& b, const char* text, bool fileText, const TextForm& form)
{
    if (form.replay) {
        PutDecodedText(b, text, fileText ? *form.replay : ProgramCodePage());
        return;
    }
    std::string bytes;
    AppendFormText(bytes, text, fileText, form);
    PutBytes(b, bytes.data(), bytes.size());
}

#endif
