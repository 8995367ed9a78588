// The documents for people against what they describe. The two
// descriptions of the format, the README's offset table and
// docs/replay.ksy, against the table of fields: every field at the same
// offset, width and type in each, and nothing in them that the table lacks.
// The README.txt of the zip and the setup and tarvik-dump's man page
// against the program: every option that tarvik-dump --help prints in both,
// every key of the README's Keys table in README.txt's keys.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dump_options.h"
#include "field_table.h"

namespace {

// One field as a document places it.
struct Spot {
    long offset;
    int width;
    FieldType type;
    std::string where;  // the document's line, for messages
};

std::string ReadSource(const char* relative)
{
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A whole decimal number and nothing else.
bool ParseNumber(const std::string& s, long* out)
{
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = strtol(s.c_str(), nullptr, 10);
    return true;
}

std::string TypeText(FieldType type, int width)
{
    FieldRow row = {};
    row.type = type;
    row.width = width;
    char text[16];
    FormatFieldType(row, text, sizeof text);
    return text;
}

std::string Describe(long offset, int width, FieldType type)
{
    return TypeText(type, width) + " at " + std::to_string(offset) + " (" + std::to_string(width) +
           (width == 1 ? " byte)" : " bytes)");
}

// count spots of one width, back to back from offset.
void AddRun(std::vector<Spot>& spots, long offset, int width, FieldType type, long count,
            const std::string& where)
{
    for (long k = 0; k < count; k++)
        spots.push_back(Spot{offset + k * width, width, type, where});
}

// The README's table "| Offset | Width | Field |": a row per field or per
// run of equal fields ("| 176 | int32 × 8 | ..."). A row that does not read
// so is an error of its own.
std::vector<Spot> ReadmeSpots(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<Spot> spots;
    std::vector<std::string> lines = Lines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i].rfind("| Offset | Width | Field |", 0) != 0)
        i++;
    if (i == lines.size()) {
        errors.push_back("README.md has no table \"| Offset | Width | Field |\"");
        return spots;
    }
    for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; i++) {
        const std::string& line = lines[i];
        std::vector<std::string> cells;
        std::istringstream in(line.substr(1));
        std::string cell;
        while (std::getline(in, cell, '|'))
            cells.push_back(Trim(cell));
        long offset = 0;
        if (cells.size() < 3 || !ParseNumber(cells[0], &offset)) {
            errors.push_back("README row without one offset: " + line);
            continue;
        }
        std::string width = cells[1];
        long count = 1;
        size_t times = width.find(" \xC3\x97 ");  // " × "
        if (times != std::string::npos) {
            if (!ParseNumber(width.substr(times + 4), &count) || count < 2) {
                errors.push_back("README row with a bad count: " + line);
                continue;
            }
            width = width.substr(0, times);
        }
        long textWidth = 0;
        if (width == "int8")
            AddRun(spots, offset, 1, FieldType::Int8, count, line);
        else if (width == "int16")
            AddRun(spots, offset, 2, FieldType::Int16, count, line);
        else if (width == "int32")
            AddRun(spots, offset, 4, FieldType::Int32, count, line);
        else if (width == "16.16")
            AddRun(spots, offset, 4, FieldType::Fixed16, count, line);
        else if (width.rfind("text ", 0) == 0 && ParseNumber(width.substr(5), &textWidth) && textWidth > 0)
            AddRun(spots, offset, static_cast<int>(textWidth), FieldType::Text, count, line);
        else
            errors.push_back("README row with a width that is no type: " + line);
    }
    return spots;
}

// One entry of the .ksy's instances, its keys as written.
struct KsyInstance {
    std::string name;
    std::string pos, type, size, terminator, repeat, repeatExpr, doc;
};

// The instances of a .ksy, read as this file writes them: the section
// "instances:" at the left margin, each instance's name indented two
// spaces, its keys four; a doc's block (`doc: |`) deeper still.
std::vector<KsyInstance> KsyInstances(const std::string& text)
{
    std::vector<KsyInstance> instances;
    bool inside = false;
    bool inDoc = false;
    for (const std::string& line : Lines(text)) {
        std::string body = Trim(line);
        size_t indent = line.find_first_not_of(' ');
        if (body.empty() || body[0] == '#')
            continue;
        if (indent == 0) {
            inside = body == "instances:";
            continue;
        }
        if (!inside)
            continue;
        if (indent == 2) {
            instances.push_back(KsyInstance{});
            instances.back().name = body.substr(0, body.find(':'));
            inDoc = false;
            continue;
        }
        if (instances.empty())
            continue;
        KsyInstance& in = instances.back();
        if (indent > 4 && inDoc) {
            in.doc += " " + body;
            continue;
        }
        if (indent != 4)
            continue;
        size_t colon = body.find(':');
        std::string key = body.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : Trim(body.substr(colon + 1));
        inDoc = false;
        if (key == "pos")
            in.pos = value;
        else if (key == "type")
            in.type = value;
        else if (key == "size")
            in.size = value;
        else if (key == "terminator")
            in.terminator = value;
        else if (key == "repeat")
            in.repeat = value;
        else if (key == "repeat-expr")
            in.repeatExpr = value;
        else if (key == "doc") {
            in.doc = value == "|" || value == ">" ? "" : value;
            inDoc = true;
        }
    }
    return instances;
}

// The fields of the .ksy: every instance at a position. s1, s2 and s4 are
// the table's integers; an s4 whose doc says 16.16 is a fixed-point value
// (Kaitai has no such type); a str of a size, ended by NUL, a text.
std::vector<Spot> KsySpots(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<Spot> spots;
    std::vector<KsyInstance> instances = KsyInstances(text);
    if (instances.empty())
        errors.push_back("docs/replay.ksy has no instances");
    for (const KsyInstance& in : instances) {
        std::string where = "instance " + in.name;
        bool primitive = in.type == "str" || (in.type.size() == 2 && (in.type[0] == 's' || in.type[0] == 'u'));
        if (in.pos.empty()) {
            if (primitive)
                errors.push_back(where + ": a field without pos");
            continue;
        }
        long offset = 0;
        if (!ParseNumber(in.pos, &offset)) {
            errors.push_back(where + ": pos is not a number: " + in.pos);
            continue;
        }
        long count = 1;
        if (!in.repeat.empty() || !in.repeatExpr.empty()) {
            if (in.repeat != "expr" || !ParseNumber(in.repeatExpr, &count) || count < 1) {
                errors.push_back(where + ": repeat other than expr by a number");
                continue;
            }
        }
        long size = 0;
        if (in.type == "s1")
            AddRun(spots, offset, 1, FieldType::Int8, count, where);
        else if (in.type == "s2")
            AddRun(spots, offset, 2, FieldType::Int16, count, where);
        else if (in.type == "s4")
            AddRun(spots, offset, 4, in.doc.find("16.16") != std::string::npos ? FieldType::Fixed16 : FieldType::Int32,
                   count, where);
        else if (in.type == "str" && ParseNumber(in.size, &size) && size > 0) {
            if (in.terminator != "0")
                errors.push_back(where + ": a text not ended by its first NUL (terminator: 0)");
            AddRun(spots, offset, static_cast<int>(size), FieldType::Text, count, where);
        } else
            errors.push_back(where + ": type '" + in.type + "' (size '" + in.size + "') is none of the table's");
    }
    return spots;
}

// What differs between a document's fields and the table's: a row the
// document lacks, a document's field no row has (or had twice).
std::vector<std::string> Disagreements(const char* document, std::vector<Spot> spots)
{
    std::vector<std::string> found;
    std::vector<bool> matched(spots.size(), false);
    for (const FieldRow& row : FieldRows()) {
        bool seen = false;
        for (size_t i = 0; i < spots.size() && !seen; i++) {
            if (!matched[i] && spots[i].offset == row.offset && spots[i].width == row.width &&
                spots[i].type == row.type) {
                matched[i] = true;
                seen = true;
            }
        }
        if (!seen)
            found.push_back(std::string(document) + " lacks " + row.name + ": " +
                            Describe(row.offset, row.width, row.type));
    }
    for (size_t i = 0; i < spots.size(); i++) {
        if (!matched[i])
            found.push_back(std::string(document) + " has " + Describe(spots[i].offset, spots[i].width, spots[i].type) +
                            ", no field of the table (" + spots[i].where + ")");
    }
    return found;
}

std::vector<std::string> ReadmeDisagreements(const std::string& readme)
{
    std::vector<std::string> errors;
    std::vector<Spot> spots = ReadmeSpots(readme, errors);
    std::vector<std::string> more = Disagreements("README.md", spots);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

std::vector<std::string> KsyDisagreements(const std::string& ksy)
{
    std::vector<std::string> errors;
    std::vector<Spot> spots = KsySpots(ksy, errors);
    std::vector<std::string> more = Disagreements("docs/replay.ksy", spots);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// text with its first `from` made `to`; empty when from is not in text.
std::string Changed(const std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at == std::string::npos)
        return "";
    return text.substr(0, at) + to + text.substr(at + from.size());
}

TEST(Docs, ReadmeOffsetTableHasEveryFieldOfTheTableAndNoOther)
{
    std::string readme = ReadSource("README.md");
    ASSERT_FALSE(readme.empty());
    std::vector<std::string> errors = ReadmeDisagreements(readme);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(Docs, ReadmeOffsetTableIsInOffsetOrder)
{
    std::vector<std::string> errors;
    std::vector<Spot> spots = ReadmeSpots(ReadSource("README.md"), errors);
    ASSERT_FALSE(spots.empty());
    for (size_t i = 1; i < spots.size(); i++)
        EXPECT_GE(spots[i].offset, spots[i - 1].offset + spots[i - 1].width) << spots[i].where;
}

TEST(Docs, KaitaiDescriptionHasEveryFieldOfTheTableAndNoOther)
{
    std::string ksy = ReadSource("docs/replay.ksy");
    ASSERT_FALSE(ksy.empty());
    std::vector<std::string> errors = KsyDisagreements(ksy);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

struct ChangeCase {
    const char* from;
    const char* to;
};

// One change each to a document that is right: each must show.
const ChangeCase ReadmeChangeTable[] = {
    {"| 3514 | int32 |", "| 3515 | int32 |"},   // an offset
    {"| 3522 | int16 |", "| 3522 | int32 |"},   // a width
    {"| 3544 | 16.16 |", "| 3544 | int32 |"},   // integer for fixed point
    {"| 92 | text 12 |", "| 92 | text 11 |"},   // a text's width
    {"| 176 | int32 \xC3\x97 8 |", "| 176 | int32 \xC3\x97 7 |"},  // a run's count
    {"| 1604 | int8 |", "| 1604 | byte |"},     // no type
    {"| 4568 | text 15 |", "| 4568, 4570 | text 15 |"},  // two offsets on one row
};

const ChangeCase KsyChangeTable[] = {
    {"pos: 3492", "pos: 3493"},
    {"type: s2", "type: s4"},
    {"type: s1", "type: u1"},
    {"size: 12", "size: 11"},
    {"repeat-expr: 8", "repeat-expr: 7"},
    {"Shock absorbers' stiffness, 16.16;", "Shock absorbers' stiffness;"},
    {"    pos: 4568\n", "    pos: 4568\n    repeat: expr\n    repeat-expr: 2\n"},
    {"    terminator: 0\n    doc: Driver", "    doc: Driver"},
};

TEST(Docs, EveryChangeOfAFieldInADocumentShows)
{
    std::string readme = ReadSource("README.md");
    for (const ChangeCase& c : ReadmeChangeTable) {
        std::string changed = Changed(readme, c.from, c.to);
        ASSERT_FALSE(changed.empty()) << "README.md lacks " << c.from;
        EXPECT_FALSE(ReadmeDisagreements(changed).empty()) << c.from << " -> " << c.to;
    }
    std::string ksy = ReadSource("docs/replay.ksy");
    for (const ChangeCase& c : KsyChangeTable) {
        std::string changed = Changed(ksy, c.from, c.to);
        ASSERT_FALSE(changed.empty()) << "docs/replay.ksy lacks " << c.from;
        EXPECT_FALSE(KsyDisagreements(changed).empty()) << c.from << " -> " << c.to;
    }
    // A field missing from a document.
    std::string noLaps = Changed(ksy, "  laps:\n    pos: 8\n    type: s4\n", "");
    ASSERT_FALSE(noLaps.empty());
    EXPECT_FALSE(KsyDisagreements(noLaps).empty());
    std::string noLapsRow = Changed(readme, "| 8 | int32 | number of laps |\n", "");
    ASSERT_FALSE(noLapsRow.empty());
    EXPECT_FALSE(ReadmeDisagreements(noLapsRow).empty());
}

// What tarvik-dump --help prints.
std::string HelpText()
{
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    if (!out || !err)
        return "";
    char program[] = "tarvik-dump";
    char help[] = "--help";
    char* argv[] = {program, help, nullptr};
    DumpOptions options;
    int status = ParseDumpOptions(2, argv, options, out, err);
    std::string text;
    rewind(out);
    for (int c; (c = fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    fclose(out);
    fclose(err);
    return status == DumpAllRead ? text : "";
}

// A character that goes on an option's name.
bool OptionChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Where option stands in text as a whole word from offset from on, or npos:
// "--csv" is not in "--csv-raw", "-r" not in "sub-folders".
size_t FindOption(const std::string& text, const std::string& option, size_t from = 0)
{
    for (size_t at = text.find(option, from); at != std::string::npos; at = text.find(option, at + 1)) {
        size_t end = at + option.size();
        if ((at == 0 || !OptionChar(text[at - 1])) && (end == text.size() || !OptionChar(text[end])))
            return at;
    }
    return std::string::npos;
}

// The options a text names, in order, each once: -x, --name, and "--" on
// its own ("-" of "sub-folders", "FILE-A" or "-0.10" is none).
std::vector<std::string> OptionsIn(const std::string& text)
{
    std::vector<std::string> options;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '-' || (i > 0 && OptionChar(text[i - 1])))
            continue;
        size_t end = i;
        while (end < text.size() && OptionChar(text[end]))
            end++;
        std::string word = text.substr(i, end - i);
        i = end;
        bool shortOption = word.size() == 2 && islower(static_cast<unsigned char>(word[1]));
        bool longOption = word.size() > 2 && word[1] == '-' && islower(static_cast<unsigned char>(word[2]));
        if ((shortOption || longOption || word == "--") &&
            std::find(options.begin(), options.end(), word) == options.end())
            options.push_back(word);
    }
    return options;
}

// A man page's text as a reader sees its words: comments left out, "\-" a
// minus, font changes gone.
std::string ManText(const std::string& source)
{
    std::string text;
    for (const std::string& line : Lines(source)) {
        if (line.rfind(".\\\"", 0) == 0)
            continue;
        for (size_t i = 0; i < line.size(); i++) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
                text += '-';
                i++;
            } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
                i += 2;
            } else {
                text += line[i];
            }
        }
        text += '\n';
    }
    return text;
}

// The options of the help that a document does not name.
std::vector<std::string> MissingOptions(const std::string& help, const std::string& document)
{
    std::vector<std::string> missing;
    for (const std::string& option : OptionsIn(help)) {
        if (FindOption(document, option) == std::string::npos)
            missing.push_back(option);
    }
    return missing;
}

// The keys of the README's table "| Key | Where | Does |", each row's first
// cell split at ", " and " or " ("Page Down, Page Up", "Alt+? or Alt+/").
std::vector<std::string> KeysTableKeys(const std::string& readme)
{
    std::vector<std::string> keys;
    std::vector<std::string> lines = Lines(readme);
    size_t i = 0;
    while (i < lines.size() && lines[i].rfind("| Key | Where | Does |", 0) != 0)
        i++;
    for (i += 2; i < lines.size() && lines[i].rfind("|", 0) == 0; i++) {
        std::string cell = Trim(lines[i].substr(1, lines[i].find('|', 1) - 1));
        for (size_t at; (at = cell.find(" or ")) != std::string::npos;)
            cell.replace(at, 4, ", ");
        std::istringstream in(cell);
        std::string key;
        while (std::getline(in, key, ','))
            if (!Trim(key).empty())
                keys.push_back(Trim(key));
    }
    return keys;
}

// README.txt's keys: from its line "Keys:" to the next section's heading.
std::string KeysPart(const std::string& readmeTxt)
{
    size_t from = readmeTxt.find("\nKeys:\n");
    if (from == std::string::npos)
        return "";
    size_t to = readmeTxt.find("\n---", from);
    return readmeTxt.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Where a key of the table stands in a text from offset from on, letter
// case ignored, not as part of a longer key ("Ctrl+I" is not in
// "Ctrl+Shift+I+", "Esc" not in "Escape"), or npos.
size_t FindKey(const std::string& text, const std::string& key, size_t from = 0)
{
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto joins = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '+'; };
    std::string hay = lower(text);
    std::string want = lower(key);
    for (size_t at = hay.find(want, from); at != std::string::npos; at = hay.find(want, at + 1)) {
        size_t end = at + want.size();
        if ((at == 0 || !joins(hay[at - 1])) && (end == hay.size() || !joins(hay[end])))
            return at;
    }
    return std::string::npos;
}

// The keys that README.txt's keys lack.
std::vector<std::string> MissingKeys(const std::vector<std::string>& keys, const std::string& keysPart)
{
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        if (FindKey(keysPart, key) == std::string::npos)
            missing.push_back(key);
    }
    return missing;
}

// text with every whole-word occurrence of option taken out.
std::string WithoutOption(std::string text, const std::string& option)
{
    for (size_t at; (at = FindOption(text, option)) != std::string::npos;)
        text.erase(at, option.size());
    return text;
}

TEST(Docs, ReadmeTxtAndManPageNameEveryOptionOfTheHelp)
{
    std::string help = HelpText();
    std::vector<std::string> options = OptionsIn(help);
    for (const char* option : {"--json", "--csv", "--csv-raw", "-r", "--", "--encoding"})
        ASSERT_NE(std::find(options.begin(), options.end(), option), options.end()) << option << " in\n" << help;
    std::string readmeTxt = ReadSource("packaging/README.txt.in");
    std::string man = ManText(ReadSource("packaging/tarvik-dump.1.in"));
    ASSERT_FALSE(readmeTxt.empty());
    ASSERT_FALSE(man.empty());
    EXPECT_TRUE(MissingOptions(help, readmeTxt).empty()) << "README.txt lacks " << Joined(MissingOptions(help, readmeTxt));
    EXPECT_TRUE(MissingOptions(help, man).empty()) << "the man page lacks " << Joined(MissingOptions(help, man));
}

TEST(Docs, ReadmeTxtNamesEveryKeyOfTheKeysTable)
{
    std::vector<std::string> keys = KeysTableKeys(ReadSource("README.md"));
    for (const char* key : {"Ctrl+O", "Page Down", "Page Up", "Alt+?", "Alt+/", "Ctrl+Shift+I"})
        ASSERT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    std::string readmeTxt = ReadSource("packaging/README.txt.in");
    ASSERT_FALSE(KeysPart(readmeTxt).empty()) << "README.txt has no \"Keys:\"";
    std::vector<std::string> missing = MissingKeys(keys, KeysPart(readmeTxt));
    EXPECT_TRUE(missing.empty()) << "README.txt's keys lack " << Joined(missing);
}

// README.txt is read by Notepad in the system's ANSI code page, whichever
// it is: only ASCII reads the same in all of them. (CMake gives it CRLF
// line ends.)
TEST(Docs, ReadmeTxtIsAscii)
{
    std::string readmeTxt = ReadSource("packaging/README.txt.in");
    std::vector<std::string> lines = Lines(readmeTxt);
    for (size_t i = 0; i < lines.size(); i++) {
        for (char c : lines[i])
            EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80 && (c >= ' ' || c == '\t'))
                << "README.txt.in line " << i + 1 << ": " << lines[i];
    }
}

// Each option or key taken out of a document that names them all shows as
// missing, and an option the help gains shows as missing from both.
TEST(Docs, EveryOptionOrKeyLeftOutShows)
{
    std::string help = HelpText();
    std::string readmeTxt = ReadSource("packaging/README.txt.in");
    std::string man = ManText(ReadSource("packaging/tarvik-dump.1.in"));
    for (const std::string& option : OptionsIn(help)) {
        std::vector<std::string> want = {option};
        EXPECT_EQ(MissingOptions(help, WithoutOption(readmeTxt, option)), want) << "README.txt without " << option;
        EXPECT_EQ(MissingOptions(help, WithoutOption(man, option)), want) << "the man page without " << option;
    }
    std::string more = help + "  --brand-new     a new option\n";
    EXPECT_EQ(MissingOptions(more, readmeTxt), std::vector<std::string>{"--brand-new"});
    EXPECT_EQ(MissingOptions(more, man), std::vector<std::string>{"--brand-new"});

    std::vector<std::string> keys = KeysTableKeys(ReadSource("README.md"));
    std::string part = KeysPart(readmeTxt);
    for (const std::string& key : keys) {
        std::string changed = part;
        for (size_t at; (at = FindKey(changed, key)) != std::string::npos;)
            changed.erase(at, key.size());
        std::vector<std::string> missing = MissingKeys(keys, changed);
        EXPECT_NE(std::find(missing.begin(), missing.end(), key), missing.end()) << "README.txt without " << key;
    }
}

}  // namespace
