// The text and JSON forms of one loaded summary: what tarvik-dump prints
// for one file, and what the viewer's Copy puts on the clipboard.
#ifndef TARVIK_SUMMARY_WRITERS_H
#define TARVIK_SUMMARY_WRITERS_H

#include <string>

#include "replay_summary.h"

// What the writers put for a value that shows as nothing: a gear whose
// step is unknown, an empty text in the difference.
constexpr char EmptyValueText[] = "-";

// Plain text, one block per file: the path as given on the first line,
// then the replay's texts converted from Windows-1252 to UTF-8.
std::string FormatSummaryText(const char* path, const ReplaySummary& summary);
void AppendSummaryText(std::string& out, const char* path, const ReplaySummary& summary);

// One JSON object (serialised, UTF-8): "file" is the path as given, with
// bytes that are not UTF-8 replaced by U+FFFD; the replay's texts and the
// caption are converted from Windows-1252.
std::string FormatSummaryJson(const char* path, const ReplaySummary& summary);
void AppendSummaryJson(std::string& out, const char* path, const ReplaySummary& summary);

#endif
