// The text and JSON forms of one loaded summary: what tarvik-dump prints
// for one file, and what the viewer's Copy puts on the clipboard.
#ifndef TARVIK_SUMMARY_WRITERS_H
#define TARVIK_SUMMARY_WRITERS_H

#include <string>

#include "replay_summary.h"
#include "text_encoding.h"

// What the writers put for a value that shows as nothing: a gear whose
// step is unknown, an empty text in the difference.
constexpr char EmptyValueText[] = "-";

// Plain text, one block per file: the path as given on the first line,
// then the fields, texts in form (UTF-8 by default, the replay's texts
// decoded from Windows-1252).
std::string FormatSummaryText(const char* path, const ReplaySummary& summary,
                              const TextForm& form = DefaultTextForm());
void AppendSummaryText(std::string& out, const char* path, const ReplaySummary& summary,
                       const TextForm& form = DefaultTextForm());

// One JSON object (serialised, UTF-8): "file" is the path as given, with
// bytes that are not UTF-8 replaced by U+FFFD; the replay's texts are
// decoded from replayTexts (named in "encoding"), the program's from
// Windows-1252.
std::string FormatSummaryJson(const char* path, const ReplaySummary& summary,
                              const CodePage& replayTexts = ProgramCodePage());
void AppendSummaryJson(std::string& out, const char* path, const ReplaySummary& summary,
                       const CodePage& replayTexts = ProgramCodePage());

#endif
