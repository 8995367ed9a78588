// The writers: CSV read back by a strict parser, the difference as text
// and JSON, and file names in JSON against the JSON library's replacing
// serialiser.
#include <gtest/gtest.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "caption.h"
#include "compare.h"
#include "csv_reader.h"
#include "difference.h"
#include "fixture_writer.h"
#include "test_support.h"
#include "json_writer.h"
#include "spreadsheet_cell.h"
#include "summary_csv.h"
#include "summary_writers.h"
#include "text_buffer.h"
#include "text_encoding.h"

namespace {

// The header, as the columns are meant (a copy kept here on purpose).
const char* const CsvHeaderTable[] = {
    "File", "Track", "Driver", "Car", "Direction", "Laps",
    "Downforce Left", "Downforce Right", "Tire Pressure Left", "Tire Pressure Right",
    "Shocks - Ride Height", "Shocks - Ride Height slider", "Shocks - Stiffness",
    "Shocks - Stiffness slider", "Shocks - Travel", "Shocks - Travel slider", "Steering - Toe In",
    "Steering - Toe In slider", "Brake Balance", "Brake Balance slider",
    "Gear 1", "Gear 2", "Gear 3", "Gear 4", "Gear 5", "Gear 6", "Gear Reverse", "Gear Final",
    "Transmission/autom.", "Damage",
    "Record 1 Name", "Record 1 Car", "Record 1 Time", "Record 2 Name", "Record 2 Car",
    "Record 2 Time", "Record 3 Name", "Record 3 Car", "Record 3 Time", "Record 4 Name",
    "Record 4 Car", "Record 4 Time", "Record 5 Name", "Record 5 Car", "Record 5 Time",
    "Record 6 Name", "Record 6 Car", "Record 6 Time", "Record 7 Name", "Record 7 Car",
    "Record 7 Time", "Record 8 Name", "Record 8 Car", "Record 8 Time",
};
const size_t CsvColumns = sizeof CsvHeaderTable / sizeof CsvHeaderTable[0];

TEST(Csv, HeaderAndTheBelievableRow)
{
    std::string text;
    AppendCsvHeader(text);
    AppendSummaryCsvRow(text, "dir/sample.rpl", SummaryOfFixture(BelievableFixture()));
    std::vector<CsvRecord> records;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(text, records, &why)) << why << "\n" << text;
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].size(), CsvColumns);
    EXPECT_EQ(static_cast<size_t>(CsvColumnCount()), CsvColumns);
    for (size_t i = 0; i < CsvColumns; i++)
        EXPECT_EQ(records[0][i], CsvHeaderTable[i]);
    const CsvRecord want = {
        "dir/sample.rpl", "Schwarzwald", "M.Keller", "Lancia Stratos", "Forward", "3",
        "12", "9", "31", "29",
        "-4", "16", "72089", "19", "6", "24", "2", "28", "55", "25",
        "0.05", "-0.10", "0.15", "0.00", "-0.25", "0.30", "-0.05", "0.10",
        "0", "1",
        "Anna Lindqvist", "Peugeot 205 T16", "01:35:62", "M.Keller", "Lancia Stratos", "01:36:89",
        "J. Dupont", "Renault 5 Turbo", "01:37:73", "Sofia Rossi", "Audi Quattro", "01:38:59",
        "T. Haas", "Ford RS200", "01:39:96", "Erik Berg", "Lancia 037", "01:40:81",
        "C. Moreau", "Peugeot 205 T16", "01:42:07", "P. Novak", "Mitsubishi Lancer", "01:43:28",
    };
    EXPECT_EQ(records[1], want);
}

// Texts that call for quotes, and the unknown gears shown as in the text.
TEST(Csv, QuotedFieldsReadBackWhole)
{
    ReplayFixture f = BelievableFixture();
    f.driver = "a,\"b\"";
    f.car = "line\r\nbreak";
    f.records[0].name = "\"";
    f.records[1].name = "cr\ronly";
    f.records[2].name = "lf\nonly";
    f.records[3].name = "J\xF6rg \x80";
    f.records[4].name = "";
    f.gears[6] = 1;  // Reverse and Final unknown
    const char* path = "odd, \"name\".rpl";
    std::string text;
    AppendCsvHeader(text);
    AppendSummaryCsvRow(text, path, SummaryOfFixture(f));
    std::vector<CsvRecord> records;
    std::string why;
    ASSERT_TRUE(ReadStrictCsv(text, records, &why)) << why << "\n" << text;
    ASSERT_EQ(records.size(), 2u);
    const CsvRecord& row = records[1];
    ASSERT_EQ(row.size(), CsvColumns);
    EXPECT_EQ(row[0], path);
    EXPECT_EQ(row[2], "a,\"b\"");
    EXPECT_EQ(row[3], "line\r\nbreak");
    EXPECT_EQ(row[30], "\"");
    EXPECT_EQ(row[33], "cr\ronly");
    EXPECT_EQ(row[36], "lf\nonly");
    EXPECT_EQ(row[39], "J\xC3\xB6rg \xE2\x82\xAC");
    EXPECT_EQ(row[42], "");
    EXPECT_EQ(row[26], "-");
    EXPECT_EQ(row[27], "-");
}

TEST(Csv, FieldQuoting)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", "plain"}, {"", ""},           {"a,b", "\"a,b\""},  {"say \"x\"", "\"say \"\"x\"\"\""},
        {"a\rb", "\"a\rb\""}, {"a\nb", "\"a\nb\""}, {" space ", " space "}, {"'", "'"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendCsvField(out, c.in, strlen(c.in));
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// A field from UTF-8 or from a code page's bytes, the guard inside the
// quotes; a field longer than a writer's buffer whole.
TEST(Csv, FieldFromUtf8OrCodePage)
{
    struct Case {
        const char* text;
        int page;  // 0: UTF-8
        bool guard;
        const char* out;
    } const cases[] = {
        {"plain", 1251, false, "plain"},
        {"J\xC3\xB6rg \"x\"", 0, false, "\"J\xC3\xB6rg \"\"x\"\"\""},
        {"J\xF6rg \"x\"", 1252, false, "\"J\xC3\xB6rg \"\"x\"\"\""},
        {"\xC8\xE2\xE0\xED\xEE\xE2", 1251, false, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2"},
        {"\xC8,\"", 1251, true, "\"'\xD0\x98,\"\"\""},
        {"=1+1", 0, true, "'=1+1"},
        {"=a,b", 1252, true, "\"'=a,b\""},
        {"\xFF\r\n", 1253, false, "\"\xEF\xBF\xBD\r\n\""},
    };
    for (const Case& c : cases) {
        std::string out = "x,";
        TextBuffer buffer;
        BeginText(buffer, out);
        PutCsvField(buffer, c.text, strlen(c.text), c.page ? FindCodePage(c.page) : nullptr, c.guard);
        FlushText(buffer);
        EXPECT_EQ(out, std::string("x,") + c.out) << c.text;
    }
    std::string longText(TextBufferSize + 100, 'a');
    longText[10] = '"';
    std::string out;
    AppendCsvField(out, longText.data(), longText.size());
    EXPECT_EQ(out, "\"" + longText.substr(0, 11) + "\"" + longText.substr(11) + "\"");
}

// Texts that a spreadsheet would run as a formula, and texts that only look
// close: whether --csv puts "'" before them.
struct FormulaCase {
    const char* text;
    bool guarded;
};

const FormulaCase FormulaCaseTable[] = {
    {"=HYPERLINK(\"http://e.x\",\"y\")", true},
    {"+1", true},
    {"-=Ace=-", true},
    {"-", true},
    {"@SUM(A1)", true},
    {"\tTab", true},
    {"\rCR", true},
    {" =x", true},
    {"   -", true},
    {"Ace", false},
    {"a=b", false},
    {"'=x", false},  // a spreadsheet already takes it for text
    {"   ", false},
    {"", false},
};
const size_t FormulaCases = sizeof FormulaCaseTable / sizeof FormulaCaseTable[0];

std::string Guarded(const FormulaCase& c, bool defused)
{
    return std::string(defused && c.guarded ? "'" : "") + c.text;
}

TEST(SpreadsheetCell, AQuoteBeforeWhatWouldBeAFormula)
{
    for (const FormulaCase& c : FormulaCaseTable) {
        std::string utf8 = c.text;
        EXPECT_EQ(IsFormulaStart(utf8.data(), utf8.size()), c.guarded) << c.text;
        DefuseCell(utf8);
        EXPECT_EQ(utf8, Guarded(c, true)) << c.text;
        std::wstring wide(c.text, c.text + strlen(c.text));  // ASCII
        DefuseCell(wide);
        EXPECT_EQ(std::string(wide.begin(), wide.end()), Guarded(c, true)) << c.text;
    }
    // The size given counts, not a NUL: "=" after the end is not looked at.
    EXPECT_FALSE(IsFormulaStart("  =", 2));
    EXPECT_TRUE(IsFormulaStart("=\0", 2));
    // A letter beyond ASCII is no formula, nor a UTF-8 byte taken alone.
    std::string umlaut = "\xC3\x96=";
    DefuseCell(umlaut);
    EXPECT_EQ(umlaut, "\xC3\x96=");
}

// In a row: the text cells (the file name, the replay's texts) are guarded,
// the number cells never (a negative lap count, downforce, a slider's value,
// the gear steps "-0.10" and the unknown "-", a negative time); --csv-raw
// writes every cell as the text form shows it.
TEST(Csv, TextCellsThatWouldBeFormulasGetAQuoteNumbersNever)
{
    ReplayFixture f = BelievableFixture();
    ASSERT_LE(FormulaCases, 16u);
    for (size_t k = 0; k < FormulaCases; k++) {
        FixtureRecord& record = f.records[k / 2];
        (k % 2 ? record.car : record.name) = FormulaCaseTable[k].text;
    }
    f.driver = "-";
    f.car = "=a,b";  // guarded, then quoted
    f.laps = -1;
    f.downforceLeft = -3;
    f.tirePressureRight = -2;
    f.gears[6] = 1;  // Reverse and Final unknown: "-"
    f.records[7].firstTicks = -1;
    f.records[7].secondTicks = -1;
    const ReplaySummary s = SummaryOfFixture(f);

    for (CsvCells cells : {CsvCells::Defused, CsvCells::Raw}) {
        const bool defused = cells == CsvCells::Defused;
        SCOPED_TRACE(defused ? "--csv" : "--csv-raw");
        std::string text;
        AppendCsvHeader(text);
        for (const FormulaCase& c : FormulaCaseTable)  // each as a file name
            AppendSummaryCsvRow(text, c.text, s, ProgramCodePage(), cells);
        std::vector<CsvRecord> records;
        std::string why;
        ASSERT_TRUE(ReadStrictCsv(text, records, &why)) << why << "\n" << text;
        ASSERT_EQ(records.size(), FormulaCases + 1);
        for (size_t k = 0; k < FormulaCases; k++)
            EXPECT_EQ(records[k + 1][0], Guarded(FormulaCaseTable[k], defused)) << "file " << k;
        const CsvRecord& row = records[1];
        ASSERT_EQ(row.size(), CsvColumns);
        EXPECT_EQ(row[2], defused ? "'-" : "-");
        EXPECT_EQ(row[3], defused ? "'=a,b" : "=a,b");
        for (size_t k = 0; k < FormulaCases; k++) {
            size_t column = 30 + 3 * (k / 2) + k % 2;  // Record n Name, Car
            EXPECT_EQ(row[column], Guarded(FormulaCaseTable[k], defused)) << CsvHeaderTable[column];
        }
        const struct {
            size_t column;
            const char* number;
        } numbers[] = {
            {5, "-1"},  {6, "-3"},     {9, "-2"},  {10, "-4"},         {21, "-0.10"},
            {24, "-0.25"}, {26, "-"},  {27, "-"},  {53, "-00:00:01"},
        };
        for (const auto& n : numbers)
            EXPECT_EQ(row[n.column], n.number) << CsvHeaderTable[n.column];
        for (size_t column = 0; column < CsvColumns; column++)
            EXPECT_EQ(records[0][column], CsvHeaderTable[column]);  // the header never
    }
}

// File names: UTF-8 passes, the rest becomes U+FFFD as the JSON library's
// replacing serialiser writes it.
const char* const Utf8NameTable[] = {
    "plain.rpl",
    "./\xC3\xA9.rpl",                     // é
    "\xE2\x82\xAC \xF0\x9F\x8F\x81.rpl",  // euro sign, a flag
    "\xE9.rpl",                           // Latin-1 é: not UTF-8
    "\xC3",                               // cut short at the end
    "\xE2\x82",                           // cut short at the end
    "\xE2\x82x",                          // broken off
    "\xF0\x9F\x8Fx\x80\x80",              // broken off, then stray continuations
    "\xC0\xAF \xC1\xBF",                  // overlong
    "\xE0\x80\x80 \xE0\x9F\xBF",          // overlong three-byte forms
    "\xED\xA0\x80 \xED\x9F\xBF",          // a surrogate, and the last before them
    "\xF4\x90\x80\x80 \xF4\x8F\xBF\xBF",  // past U+10FFFF, and U+10FFFF
    "\xF5\x80 \xFF \xFE",                 // bytes that start nothing
    "tab\tquote\"back\\slash\x01",
};

TEST(JsonWriter, FileNamesAsTheLibraryReplacesThem)
{
    for (const char* name : Utf8NameTable) {
        JsonWriter json;
        JsonUtf8String(json, nullptr, name, strlen(name));
        std::string want =
            nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(json.text, want) << name;
        // What replaces is itself UTF-8: replacing again changes nothing.
        std::string replaced;
        AppendUtf8Replacing(replaced, name, strlen(name));
        std::string again;
        AppendUtf8Replacing(again, replaced.data(), replaced.size());
        EXPECT_EQ(again, replaced) << name;
    }
}

TEST(JsonWriter, EveryWindows1252ByteAsTheLibraryWritesIt)
{
    for (int byte = 1; byte < 256; byte++) {
        char text[4] = {'a', static_cast<char>(byte), 'b', '\0'};
        JsonWriter json;
        JsonString(json, nullptr, text);
        EXPECT_EQ(json.text, nlohmann::json(Cp1252ToUtf8(text)).dump()) << byte;
    }
}

TEST(SummaryJson, FileIsThePathAsGiven)
{
    ReplaySummary s = SummaryOfFixture(BelievableFixture());
    for (const char* name : Utf8NameTable) {
        nlohmann::json doc = nlohmann::json::parse(FormatSummaryJson(name, s), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << name;
        std::string replaced;
        AppendUtf8Replacing(replaced, name, strlen(name));
        EXPECT_EQ(doc["file"], replaced) << name;
    }
    nlohmann::json doc = nlohmann::json::parse(FormatSummaryJson("./\xC3\xA9.rpl", s));
    EXPECT_EQ(doc["file"], "./\xC3\xA9.rpl");
}

TEST(SummaryText, CaptionHoldsTheFileNameAsGiven)
{
    // The caption is made of the name given, not of the replay's texts: a
    // UTF-8 name stays as it is in the text and in JSON.
    ReplaySummary s = SummaryOfFixture(BelievableFixture());
    const char name[] = "\xD0\x9B\xD1\x8B\xD0\xB6\xD0\xB8 \xC3\xA9.rpl";  // Cyrillic, é
    const std::string caption = std::string("Tarvik : [") + name + "]";
    // The folder is cut off at the system's separator (the backslash on
    // Windows, the slash elsewhere: this path was "C:\\r\\" + name, which
    // only Windows cuts).
    std::string text = FormatSummaryText((std::string("r") + CaptionSeparator + name).c_str(), s);
    EXPECT_NE(text.find("  Caption:              " + caption + "\n"), std::string::npos) << text;
    nlohmann::json doc = nlohmann::json::parse(FormatSummaryJson(name, s));
    EXPECT_EQ(doc["caption"], caption);
}

TEST(Difference, TextAndJson)
{
    ReplayFixture fa = BelievableFixture();
    ReplayFixture fb = BelievableFixture();
    fb.brakeBalance = 64;  // slider 25 -> 34
    fb.driver = "J\xF6rg";
    fb.gears[1] = 3276;
    fb.gears[7] = 7;  // unknown
    fb.records[0].secondTicks += 80;
    std::vector<FieldComparison> fields = CompareSummaries(SummaryOfFixture(fa), SummaryOfFixture(fb));

    std::string text;
    AppendDifferenceText(text, "a.rpl", "b.rpl", fields);
    EXPECT_EQ(text,
              "Differences between a.rpl and b.rpl:\n"
              "Driver: M.Keller -> J\xC3\xB6rg\n"
              "Gear 2: -0.10 -> 0.05 (+0.15)\n"
              "Gear Final: 0.10 -> -\n"
              "Brake Balance: 25 -> 34 (+9)\n"
              "Record 1 Time: 01:35:62 -> 01:36:87 (+00:01:25)\n");

    std::string json;
    AppendDifferenceJson(json, "a.rpl", "b.rpl", fields);
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json;
    EXPECT_EQ(doc["a"], "a.rpl");
    EXPECT_EQ(doc["b"], "b.rpl");
    nlohmann::json want = nlohmann::json::array({
        {{"field", "Driver"}, {"a", "M.Keller"}, {"b", "J\xC3\xB6rg"}, {"change", ""}},
        {{"field", "Gear 2"}, {"a", "-0.10"}, {"b", "0.05"}, {"change", "+0.15"}},
        {{"field", "Gear Final"}, {"a", "0.10"}, {"b", ""}, {"change", ""}},
        {{"field", "Brake Balance"}, {"a", "25"}, {"b", "34"}, {"change", "+9"}},
        {{"field", "Record 1 Time"}, {"a", "01:35:62"}, {"b", "01:36:87"}, {"change", "+00:01:25"}},
    });
    EXPECT_EQ(doc["differences"], want);

    std::vector<FieldComparison> same = CompareSummaries(SummaryOfFixture(fa), SummaryOfFixture(fa));
    text.clear();
    AppendDifferenceText(text, "a.rpl", "a.rpl", same);
    EXPECT_EQ(text, "Differences between a.rpl and a.rpl: none\n");
    json.clear();
    AppendDifferenceJson(json, "a.rpl", "a.rpl", same);
    EXPECT_EQ(nlohmann::json::parse(json)["differences"], nlohmann::json::array());
}

}  // namespace
