// Record times: int32 counts of 1/64 second shown as mm:ss:hh.
#ifndef TARVIK_RECORD_TIME_H
#define TARVIK_RECORD_TIME_H

#include <stdint.h>

// Writes a record time as minutes:seconds:hundredths ("%02d:%02d:%02d") into
// out, which holds size bytes; negative ticks give "-" and the text of their
// absolute value. Always NUL-terminates when size > 0.
void FormatRecordTime(int32_t ticks, char* out, int size);

// The hundredths of a second that a record time shows: ticks * 100 / 64,
// truncated toward zero.
int64_t RecordHundredths(int32_t ticks);

// Writes hundredths in the record-time form, "-" in front when negative and
// plusSign (say "" or "+") in front otherwise. Always NUL-terminates when
// size > 0.
void FormatHundredths(int64_t hundredths, const char* plusSign, char* out, int size);

#endif
