// tarvik-dump's two output forms of one loaded summary.
#ifndef TARVIK_DUMP_FORMAT_H
#define TARVIK_DUMP_FORMAT_H

#include <string>

#include "replay_summary.h"

// Plain text, UTF-8, one block per file.
std::string FormatSummaryText(const char* path, const ReplaySummary& summary);

// One JSON object (serialised), UTF-8; texts from the file converted from
// Windows-1252.
std::string FormatSummaryJson(const char* path, const ReplaySummary& summary);

#endif
