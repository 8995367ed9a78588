// What a load of some bytes must leave in the summary, worked out from the
// bytes in memory rather than read back through a file, and the other
// checks the fuzzer makes. A failed check prints what failed and aborts, so
// libFuzzer keeps the input as a crash.
#ifndef TARVIK_SUMMARY_MODEL_H
#define TARVIK_SUMMARY_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "replay_summary.h"

void Require(bool ok, const char* what);

// Every field of s against the bytes of the file that was loaded: texts end
// at their first NUL or their width, bytes past the end read as zero, a
// gear cut by the end or not on the 0.05 grid stops the labels.
void CheckSummaryMatchesBytes(const uint8_t* data, size_t size, const ReplaySummary& s);

// FormatRecordTime(ticks) reads back as ticks * 100 / 64 hundredths; with
// cut, every smaller buffer gets a terminated prefix of the same text,
// nothing more.
void CheckRecordTime(int32_t ticks, bool cut);

// The caption of path: "Tarvik : [name]", shortened to fit its buffer.
void CheckCaption(const char* path);

bool IsValidUtf8(const std::string& text);

#endif
