// The difference of any number of replays: the fields that differ, from
// CompareManySummaries, as text, as a JSON object or as CSV, each value
// that differs from the majority's marked.
#ifndef TARVIK_DIFFERENCE_MANY_H
#define TARVIK_DIFFERENCE_MANY_H

#include <string>
#include <vector>

#include "compare_many.h"
#include "replay_text.h"
#include "summary_csv.h"

// "Differences between A, B and C:" and then one line per differing field,
// "Brake Balance: 25 | [34] | 25", the values in the files' order, each
// that differs from the majority in brackets (an empty value shows as
// "-"); or " none" at the end of the first line when no field differs.
// Paths as given, values in UTF-8.
void AppendManyDifferenceText(std::string& out, const std::vector<std::string>& paths,
                              const std::vector<ManyFieldComparison>& fields,
                              const CodePage& replayTexts = ProgramCodePage());

// {"files": [...], "encoding", "differences": [{"field", "values": [...],
// "odd": [1]}, ...]}: the values as the window shows them, "odd" the
// zero-based places of those that differ from the majority; paths as
// FormatSummaryJson writes them.
void AppendManyDifferenceJson(std::string& out, const std::vector<std::string>& paths,
                              const std::vector<ManyFieldComparison>& fields,
                              const CodePage& replayTexts = ProgramCodePage());

// CSV as AppendSummaryCsvRow writes it: a header row "Field" and each path,
// then a row per differing field, its name and its values as the text form
// of a summary shows them (an unknown gear "-"). With Defused cells the
// paths and the values of text fields get the formula guard where a
// spreadsheet would run them; number cells never do.
void AppendManyDifferenceCsv(std::string& out, const std::vector<std::string>& paths,
                             const std::vector<ManyFieldComparison>& fields,
                             const CodePage& replayTexts = ProgramCodePage(),
                             CsvCells cells = CsvCells::Defused);

#endif
