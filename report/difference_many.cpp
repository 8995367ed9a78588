#include "difference_many.h"

#include <string.h>

#include "csv_field.h"
#include "spreadsheet_cell.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

const char Crlf[] = "\r\n";

const CodePage& PageOf(const FieldValue& v, const CodePage& replayTexts)
{
    return v.fileText ? replayTexts : ProgramCodePage();
}

// The first line but its end ("Differences between A, B and C"), paths as
// given: its end depends on whether any field differs.
void PutTextHead(std::string& out, const std::vector<std::string>& paths)
{
    out += "Differences between ";
    for (size_t i = 0; i < paths.size(); i++) {
        if (i > 0)
            out += i + 1 == paths.size() ? " and " : ", ";
        out += paths[i];
    }
}

void PutTextField(TextBuffer& text, const ManyFieldComparison& f, const CodePage& replayTexts)
{
    PutDecodedText(text, f.name, ProgramCodePage());
    PutBytes(text, ": ", 2);
    size_t nextOdd = 0;
    for (size_t i = 0; i < f.values.size(); i++) {
        if (i > 0)
            PutBytes(text, " | ", 3);
        bool odd = nextOdd < f.odd.size() && f.odd[nextOdd] == i;
        if (odd) {
            nextOdd++;
            PutChar(text, '[');
        }
        const FieldValue& v = f.values[i];
        if (v.text[0])
            PutDecodedText(text, v.text, PageOf(v, replayTexts));
        else
            PutText(text, EmptyValueText);
        if (odd)
            PutChar(text, ']');
    }
    PutChar(text, '\n');
}

void PutJsonField(ManyDifferenceWriter& w, const ManyFieldComparison& f)
{
    w.texts.clear();
    w.pages.clear();
    for (const FieldValue& v : f.values) {
        w.texts.push_back(v.text);
        w.pages.push_back(&PageOf(v, *w.replayTexts));
    }
    JsonBeginObject(w.json, nullptr);
    JsonString(w.json, "field", f.name);
    JsonTextArray(w.json, "values", w.texts.data(), w.pages.data(), w.texts.size());
    JsonNumberArray(w.json, "odd", f.odd.data(), f.odd.size());
    JsonEndObject(w.json);
}

// A text of page (null: UTF-8) as a CSV cell, guarded when asked and a
// spreadsheet would run it.
void PutTextCell(TextBuffer& out, const char* text, size_t size, const CodePage* page, bool guard)
{
    PutCsvField(out, text, size, page, guard && IsFormulaStart(text, size));
}

void PutCsvFieldRow(TextBuffer& out, const ManyFieldComparison& f, const CodePage& replayTexts, bool defuse)
{
    PutTextCell(out, f.name, strlen(f.name), &ProgramCodePage(), defuse);
    // The characters that make a formula are ASCII in every code page, so
    // the stored bytes tell.
    bool guardTexts = defuse && f.kind == FieldKind::Text;
    for (const FieldValue& v : f.values) {
        PutChar(out, ',');
        // An unknown gear shows as in the summary's CSV; other empty values
        // stay empty.
        const char* text = !v.text[0] && f.kind == FieldKind::Gear ? EmptyValueText : v.text;
        PutTextCell(out, text, strlen(text), &PageOf(v, replayTexts), guardTexts);
    }
    PutBytes(out, Crlf, 2);
}

}  // namespace

void BeginManyDifference(ManyDifferenceWriter& w, std::string& out)
{
    w.differs = false;
    switch (w.form) {
    case ManyDifferenceForm::Text:
        PutTextHead(out, *w.paths);
        break;
    case ManyDifferenceForm::Json:
        JsonBeginDocument(w.json, out, JsonValue::Object);
        JsonBeginArray(w.json, "files");
        for (const std::string& path : *w.paths)
            JsonUtf8String(w.json, nullptr, path.data(), path.size());
        JsonEndArray(w.json);
        JsonString(w.json, "encoding", w.replayTexts->name);
        JsonBeginArray(w.json, "differences");
        JsonFlushDocument(w.json);
        break;
    case ManyDifferenceForm::Csv: {
        TextBuffer header;
        BeginText(header, out);
        PutCsvField(header, "Field", 5, nullptr, false);
        std::string utf8;
        for (const std::string& path : *w.paths) {
            PutChar(header, ',');
            utf8.clear();
            AppendUtf8Replacing(utf8, path.data(), path.size());
            PutTextCell(header, utf8.data(), utf8.size(), nullptr, w.cells == CsvCells::Defused);
        }
        PutBytes(header, Crlf, 2);
        FlushText(header);
        break;
    }
    }
}

void AppendManyDifferenceField(ManyDifferenceWriter& w, std::string& out, const ManyFieldComparison& field)
{
    if (field.odd.empty())
        return;
    switch (w.form) {
    case ManyDifferenceForm::Text: {
        if (!w.differs)
            out += ":\n";
        TextBuffer text;
        BeginText(text, out);
        PutTextField(text, field, *w.replayTexts);
        FlushText(text);
        break;
    }
    case ManyDifferenceForm::Json:
        PutJsonField(w, field);
        JsonFlushDocument(w.json);
        break;
    case ManyDifferenceForm::Csv: {
        TextBuffer row;
        BeginText(row, out);
        PutCsvFieldRow(row, field, *w.replayTexts, w.cells == CsvCells::Defused);
        FlushText(row);
        break;
    }
    }
    w.differs = true;
}

void EndManyDifference(ManyDifferenceWriter& w, std::string& out)
{
    switch (w.form) {
    case ManyDifferenceForm::Text:
        if (!w.differs)
            out += ": none\n";
        break;
    case ManyDifferenceForm::Json:
        JsonEndArray(w.json);
        JsonEndDocument(w.json);
        out += '\n';
        break;
    case ManyDifferenceForm::Csv:
        break;
    }
}
