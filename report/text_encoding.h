// What the writers put out: UTF-8 (the program's own literals are
// Windows-1252, a replay's texts in the code page the caller names), or the
// bytes of one code page, with a replay's texts as the file holds them.
#ifndef TARVIK_TEXT_ENCODING_H
#define TARVIK_TEXT_ENCODING_H

#include <stddef.h>

#include <string>

#include "replay_text.h"

// How a writer puts its texts out.
struct TextForm {
    // Replay texts decoded from this code page into UTF-8; null: the texts
    // as the file's bytes, and everything else in the bytes of `bytes`.
    const CodePage* replay;
    const CodePage* bytes;  // with replay null: the code page written
};

// UTF-8, with replay texts decoded from page.
TextForm Utf8Form(const CodePage& page);

// The bytes of page: the replay's texts as the file holds them, the
// program's texts in page ("?" where it has no character); a text writer's
// file name is taken as given, in page's bytes.
TextForm BytesForm(const CodePage& page);

// UTF-8 with replay texts in Windows-1252: the writers' form by default.
const TextForm& DefaultTextForm();

// Appends a NUL-terminated text in form: a replay text when fileText, else
// one of the program's (Windows-1252).
void AppendFormText(std::string& out, const char* text, bool fileText, const TextForm& form);

// Writes the UTF-8 form of one byte of page to out (room for CodePageUtf8Max
// bytes) and returns its length.
size_t CodePageByteAsUtf8(const CodePage& page, unsigned char byte, char* out);

// Appends the UTF-8 form of a NUL-terminated Windows-1252 text (null: none).
void AppendCp1252Text(std::string& out, const char* text);

// Converts a NUL-terminated Windows-1252 text to UTF-8.
std::string Cp1252ToUtf8(const char* text);

// Appends text (size bytes, meant as UTF-8, a file name as given) to out:
// valid UTF-8 passes unchanged, and each part that is not (NextUtf8)
// becomes U+FFFD, as the JSON library's replacing serialiser does it.
void AppendUtf8Replacing(std::string& out, const char* text, size_t size);

#endif
