// The difference of any number of replays: the fields that differ, from
// CompareManyField, as text, as a JSON object or as CSV, each value that
// differs from the majority marked. Written field by field, so that a
// caller can hand the output on as it grows:
//
//   ManyDifferenceWriter w;  // its form, paths, code page (and cells)
//   BeginManyDifference(w, out);
//   for each shown field: AppendManyDifferenceField(w, out, field);
//   EndManyDifference(w, out);
//
// out is the same text in every call (the JSON writer keeps it between
// them); the caller may take its bytes away between two calls.
#ifndef TARVIK_DIFFERENCE_MANY_H
#define TARVIK_DIFFERENCE_MANY_H

#include <string>
#include <vector>

#include "compare_many.h"
#include "json_writer.h"
#include "replay_text.h"
#include "summary_csv.h"

enum class ManyDifferenceForm {
    // "Differences between A, B and C:" and then one line per differing
    // field, "Brake Balance: 25 | [34] | 25", the values in the files'
    // order, each that differs from the majority in brackets (an empty
    // value shows as "-"); or " none" at the end of the first line when no
    // field differs. Paths as given, values in UTF-8.
    Text,
    // {"files": [...], "encoding", "differences": [{"field", "values":
    // [...], "odd": [1]}, ...]}: the values as the window shows them,
    // "odd" the zero-based places of those that differ from the majority;
    // paths as FormatSummaryJson writes them; a line end after the object.
    Json,
    // CSV as AppendSummaryCsvRow writes it: a header row "Field" and each
    // path, then a row per differing field, its name and its values as
    // the text form of a summary shows them (an unknown gear "-"). With
    // Defused cells the paths and the values of text fields get the
    // formula guard where a spreadsheet would run them; number cells never
    // do.
    Csv,
};

struct ManyDifferenceWriter {
    ManyDifferenceForm form = ManyDifferenceForm::Text;
    const std::vector<std::string>* paths = nullptr;
    const CodePage* replayTexts = &ProgramCodePage();
    CsvCells cells = CsvCells::Defused;
    // What the writer keeps between fields.
    bool differs = false;  // a differing field written yet
    JsonWriter json;
    std::vector<const char*> texts;  // a JSON field's values and their pages
    std::vector<const CodePage*> pages;
};

void BeginManyDifference(ManyDifferenceWriter& w, std::string& out);

// A field that differs (field.odd not empty); nothing for one that does not.
void AppendManyDifferenceField(ManyDifferenceWriter& w, std::string& out, const ManyFieldComparison& field);

void EndManyDifference(ManyDifferenceWriter& w, std::string& out);

#endif
