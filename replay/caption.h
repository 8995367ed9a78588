// The main window's caption for a loaded file.
#ifndef TARVIK_CAPTION_H
#define TARVIK_CAPTION_H

// The caption buffer holds "Tarvik : [name]" and a NUL.
constexpr int CaptionSize = 256;

// What ends a path's folders, for the caption: on Windows the backslash
// alone, as the window has always cut ("C:/x/a.rpl" is one name there);
// elsewhere the slash, so that tarvik-dump's caption of
// "/home/ann/replays/race3.rpl" is the window's "Tarvik : [race3.rpl]" (a
// backslash is a character of a name there).
#ifdef _WIN32
constexpr char CaptionSeparator = '\\';
#else
constexpr char CaptionSeparator = '/';
#endif

// The part of path after its last CaptionSeparator, or the whole path when
// it has none.
const char* FileNameOnly(const char* path);

// Writes "Tarvik : [name]" for path's file name into out (CaptionSize
// bytes). A name too long for the buffer keeps its start and its end, with
// "..." between, so the extension stays visible.
void FormatCaption(const char* path, char* out);

// The same for a UTF-16 path (CaptionSize units in out). A shortened name
// is cut between characters: a surrogate pair is kept whole or left out.
const wchar_t* FileNameOnly(const wchar_t* path);
void FormatCaption(const wchar_t* path, wchar_t* out);

#endif
