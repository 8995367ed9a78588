#include "difference_many.h"

#include <string.h>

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

// A CSV cell of UTF-8 text, guarded when asked and a spreadsheet would
// run it.
void AppendTextCell(std::string& out, std::string& utf8, bool guard)
{
    if (guard)
        DefuseCell(utf8);
    AppendCsvField(out, utf8.data(), utf8.size());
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

// The writer's JSON goes into out, through a scratch buffer of the call's
// own, from JsonTake until JsonGive.
void JsonTake(JsonWriter& json, std::string& out, TextBuffer& buffer)
{
    json.text.swap(out);
    BeginText(buffer, json.text);
    json.buffer = &buffer;
}

void JsonGive(JsonWriter& json, std::string& out, TextBuffer& buffer)
{
    FlushText(buffer);
    json.buffer = nullptr;
    out.swap(json.text);
}

void PutJsonField(JsonWriter& json, const ManyFieldComparison& f, const CodePage& replayTexts)
{
    JsonBeginObject(json, nullptr);
    JsonString(json, "field", f.name);
    JsonBeginArray(json, "values");
    for (const FieldValue& v : f.values)
        JsonText(json, nullptr, v.text, PageOf(v, replayTexts));
    JsonEndArray(json);
    JsonBeginArray(json, "odd");
    for (size_t place : f.odd)
        JsonNumber(json, nullptr, static_cast<long long>(place));
    JsonEndArray(json);
    JsonEndObject(json);
}

// Whether a text goes into a CSV cell as it is: ASCII that needs no quotes.
bool IsPlainCsvText(const char* text, size_t& length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (; *p; p++) {
        if (*p >= 0x80 || *p == ',' || *p == '"' || *p == '\r' || *p == '\n')
            return false;
    }
    length = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(text));
    return true;
}

void AppendCsvFieldRow(std::string& out, const ManyFieldComparison& f, const CodePage& replayTexts,
                       bool defuse)
{
    std::string cell;
    AppendCp1252Text(cell, f.name);
    AppendTextCell(out, cell, defuse);
    bool guardTexts = defuse && f.kind == FieldKind::Text;
    for (const FieldValue& v : f.values) {
        out += ',';
        // Most values (numbers, plain names) go in as they are.
        size_t length = 0;
        if (v.text[0] && IsPlainCsvText(v.text, length)) {
            if (guardTexts && IsFormulaStart(v.text, length))
                out += FormulaGuard;
            out.append(v.text, length);
            continue;
        }
        cell.clear();
        // An unknown gear shows as in the summary's CSV; other empty values
        // stay empty.
        if (!v.text[0] && f.kind == FieldKind::Gear)
            cell = EmptyValueText;
        else
            AppendDecodedUtf8(cell, v.text, PageOf(v, replayTexts));
        AppendTextCell(out, cell, guardTexts);
    }
    out += Crlf;
}

}  // namespace

void BeginManyDifference(ManyDifferenceWriter& w, std::string& out)
{
    w.differs = false;
    switch (w.form) {
    case ManyDifferenceForm::Text:
        PutTextHead(out, *w.paths);
        break;
    case ManyDifferenceForm::Json: {
        TextBuffer buffer;
        JsonTake(w.json, out, buffer);
        JsonBeginObject(w.json, nullptr);
        JsonBeginArray(w.json, "files");
        for (const std::string& path : *w.paths)
            JsonUtf8String(w.json, nullptr, path.data(), path.size());
        JsonEndArray(w.json);
        JsonString(w.json, "encoding", w.replayTexts->name);
        JsonBeginArray(w.json, "differences");
        JsonGive(w.json, out, buffer);
        break;
    }
    case ManyDifferenceForm::Csv: {
        std::string cell;
        AppendCsvField(out, "Field", 5);
        for (const std::string& path : *w.paths) {
            out += ',';
            cell.clear();
            AppendUtf8Replacing(cell, path.data(), path.size());
            AppendTextCell(out, cell, w.cells == CsvCells::Defused);
        }
        out += Crlf;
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
    case ManyDifferenceForm::Json: {
        TextBuffer buffer;
        JsonTake(w.json, out, buffer);
        PutJsonField(w.json, field, *w.replayTexts);
        JsonGive(w.json, out, buffer);
        break;
    }
    case ManyDifferenceForm::Csv:
        AppendCsvFieldRow(out, field, *w.replayTexts, w.cells == CsvCells::Defused);
        break;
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
    case ManyDifferenceForm::Json: {
        TextBuffer buffer;
        JsonTake(w.json, out, buffer);
        JsonEndArray(w.json);
        JsonEndObject(w.json);
        JsonGive(w.json, out, buffer);
        out += '\n';
        break;
    }
    case ManyDifferenceForm::Csv:
        break;
    }
}
