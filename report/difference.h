// The difference of two replays: the fields that differ, from
// CompareSummaries, as text or as a JSON object.
#ifndef TARVIK_DIFFERENCE_H
#define TARVIK_DIFFERENCE_H

#include <string>
#include <vector>

#include "compare.h"
#include "replay_text.h"

// "Differences between A and B:" and then one line per differing field,
// "Brake Balance: 20 -> 34 (+14)" (the change when the field is a number; an
// empty value shows as "-"), or " none" at the end of the first line when
// no field differs. Paths as given, values in UTF-8.
void AppendDifferenceText(std::string& out, const char* pathA, const char* pathB,
                          const std::vector<FieldComparison>& fields,
                          const CodePage& replayTexts = ProgramCodePage());

// {"a": A, "b": B, "differences": [{"field", "a", "b", "change"}, ...]},
// "change" "" when the field is not a number, "encoding" the code page of
// the replay's texts; paths as FormatSummaryJson writes them.
void AppendDifferenceJson(std::string& out, const char* pathA, const char* pathB,
                          const std::vector<FieldComparison>& fields,
                          const CodePage& replayTexts = ProgramCodePage());

#endif
