// Every byte of one file, range by range (FieldRanges): as text and as
// JSON, what tarvik-dump --fields prints; the hex and value texts for
// whatever else shows ranges.
#ifndef TARVIK_FIELD_DUMP_H
#define TARVIK_FIELD_DUMP_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "field_ranges.h"
#include "hex_text.h"
#include "replay_file.h"
#include "replay_text.h"

// The stored value of a described range as text, UTF-8: a number in
// decimal (a 16.16 value as its int32, then its value in parentheses:
// "98304 (1.5)"), a text between quotes with quotes, backslashes and
// control characters escaped as in C ("\"Ann\"", "\x01"). Nothing for an
// unknown range.
void AppendRangeValueText(std::string& out, const FieldRange& range, const RangeValue& value,
                          const CodePage& page = ProgramCodePage());

// What a file holds: the bytes read (bytes.length of them came from the
// file) and the file's size, for the bytes after Layout::FullSize that are
// not read.
struct FieldDumpInput {
    const char* path;          // as given (UTF-8 or the system's bytes)
    const ReplayBytes* bytes;
    uint64_t fileSize;
    const CodePage* replayTexts = nullptr;  // the code page of its texts; null: Windows-1252
};

// The bytes past Layout::FullSize that are not read.
uint64_t UnreadBytes(const FieldDumpInput& file);

// Plain text: the path as given, a line of the file's size, then a line
// per range in offset order (offset in decimal and hex, size, field name or
// "unknown", type or "bytes", then the value and what the window shows)
// and its bytes in hex under it. A run of 16 or more equal bytes in an
// unknown range is written once with its count ("00 × 944"). A range that
// the end of the file cuts says so.
void AppendFieldsText(std::string& out, const FieldDumpInput& file);

// One JSON object (serialised like the other JSON forms, at the outermost
// level): "file", "size", "unread", then "ranges", an array of
// {"offset", "size", "field" (null for unknown), "type" ("bytes" for
// unknown), "hex", "value" (number, text or null), "shown" (text or null),
// "past_end"}.
void AppendFieldsJson(std::string& out, const FieldDumpInput& file);

#endif
