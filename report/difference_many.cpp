#include "difference_many.h"

#include <string.h>

#include "json_writer.h"
#include "spreadsheet_cell.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

const char Crlf[] = "\r\n";

bool AnyDiffers(const std::vector<ManyFieldComparison>& fields)
{
    for (const ManyFieldComparison& f : fields) {
        if (!f.odd.empty())
            return true;
    }
    return false;
}

const CodePage& PageOf(const FieldValue& v, const CodePage& replayTexts)
{
    return v.fileText ? replayTexts : ProgramCodePage();
}

// "A, B and C", as given.
void PutPathList(TextBuffer& out, const std::vector<std::string>& paths)
{
    for (size_t i = 0; i < paths.size(); i++) {
        if (i > 0)
            PutText(out, i + 1 == paths.size() ? " and " : ", ");
        PutBytes(out, paths[i].data(), paths[i].size());
    }
}

// A CSV cell of UTF-8 text, guarded when asked and a spreadsheet would
// run it.
void AppendTextCell(std::string& out, std::string& utf8, bool guard)
{
    if (guard)
        DefuseCell(utf8);
    AppendCsvField(out, utf8.data(), utf8.size());
}

}  // namespace

void AppendManyDifferenceText(std::string& out, const std::vector<std::string>& paths,
                              const std::vector<ManyFieldComparison>& fields, const CodePage& replayTexts)
{
    TextBuffer text;
    BeginText(text, out);
    PutText(text, "Differences between ");
    PutPathList(text, paths);
    PutText(text, AnyDiffers(fields) ? ":\n" : ": none\n");
    for (const ManyFieldComparison& f : fields) {
        if (f.odd.empty())
            continue;
        PutDecodedText(text, f.name, ProgramCodePage());
        PutText(text, ": ");
        size_t nextOdd = 0;
        for (size_t i = 0; i < f.values.size(); i++) {
            if (i > 0)
                PutText(text, " | ");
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
    FlushText(text);
}

void AppendManyDifferenceJson(std::string& out, const std::vector<std::string>& paths,
                              const std::vector<ManyFieldComparison>& fields, const CodePage& replayTexts)
{
    JsonWriter json;
    json.text.swap(out);
    TextBuffer buffer;
    BeginText(buffer, json.text);
    json.buffer = &buffer;
    JsonBeginObject(json, nullptr);
    JsonBeginArray(json, "files");
    for (const std::string& path : paths)
        JsonUtf8String(json, nullptr, path.data(), path.size());
    JsonEndArray(json);
    JsonString(json, "encoding", replayTexts.name);
    JsonBeginArray(json, "differences");
    for (const ManyFieldComparison& f : fields) {
        if (f.odd.empty())
            continue;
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
    JsonEndArray(json);
    JsonEndObject(json);
    FlushText(buffer);
    json.buffer = nullptr;
    out.swap(json.text);
}

void AppendManyDifferenceCsv(std::string& out, const std::vector<std::string>& paths,
                             const std::vector<ManyFieldComparison>& fields, const CodePage& replayTexts,
                             CsvCells cells)
{
    bool defuse = cells == CsvCells::Defused;
    std::string cell;
    AppendCsvField(out, "Field", 5);
    for (const std::string& path : paths) {
        out += ',';
        cell.clear();
        AppendUtf8Replacing(cell, path.data(), path.size());
        AppendTextCell(out, cell, defuse);
    }
    out += Crlf;
    for (const ManyFieldComparison& f : fields) {
        if (f.odd.empty())
            continue;
        cell.clear();
        AppendCp1252Text(cell, f.name);
        AppendTextCell(out, cell, defuse);
        for (const FieldValue& v : f.values) {
            out += ',';
            cell.clear();
            // An unknown gear shows as in the summary's CSV; other empty
            // values stay empty.
            if (!v.text[0] && f.kind == FieldKind::Gear)
                cell = EmptyValueText;
            else
                AppendDecodedUtf8(cell, v.text, PageOf(v, replayTexts));
            AppendTextCell(out, cell, defuse && f.kind == FieldKind::Text);
        }
        out += Crlf;
    }
}
