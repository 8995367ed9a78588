// The list window's rows: made from scanned files, compared and matched.
#include "list_rows.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <stdio.h>
#include <stddef.h>
#include <wchar.h>
#include <wctype.h>

#include "field_table.h"
#include "scan_rows.h"
#include "spreadsheet_cell.h"
#include "file_time.h"
#include "summary_fields.h"
#include "viewer.h"

namespace {

enum class SortKind { Arrival, Text, Number, Time, Date };

struct ColumnInfo {
    const wchar_t* title;  // null: the field's name
    size_t field;          // the summary member of the field it shows, or NoField
    int mostShare;         // percent of the list's width, at most, when fitted to its texts
    SortKind kind;
    bool number;           // right-aligned
};

const size_t NoField = static_cast<size_t>(-1);
#define FIELD(member) offsetof(ReplaySummary, member)

// The best time is place 1 of the track's records.
const ColumnInfo ColumnTable[ListColumnCount] = {
    {L"File", NoField, 40, SortKind::Arrival, false},
    {L"Note", NoField, 60, SortKind::Text, false},
    {nullptr, FIELD(trackId), 35, SortKind::Text, false},
    {nullptr, FIELD(driverName), 25, SortKind::Text, false},
    {nullptr, FIELD(carName), 30, SortKind::Text, false},
    {nullptr, FIELD(mirroredFlag), 30, SortKind::Text, false},
    {nullptr, FIELD(laps), 15, SortKind::Number, true},
    {L"Best time", FIELD(records[0].ticks), 20, SortKind::Time, true},
    {L"Modified", NoField, 30, SortKind::Date, false},
    {L"Same as", NoField, 40, SortKind::Text, false},
};

#undef FIELD

// The shown row of the field table stored at slot, or null.
const FieldRow* ShownRowAt(size_t slot)
{
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row) && row.slot == slot)
            return &row;
    }
    return nullptr;
}

// Each column's row of the field table, found once.
struct ColumnRows {
    const FieldRow* rows[ListColumnCount];
    std::wstring titles[ListColumnCount];
};

const ColumnRows& Columns()
{
    static const ColumnRows columns = [] {
        ColumnRows c;
        for (int k = 0; k < ListColumnCount; k++) {
            const ColumnInfo& info = ColumnTable[k];
            c.rows[k] = info.field != NoField ? ShownRowAt(info.field) : nullptr;
            c.titles[k] = info.title ? info.title : Cp1252ToWide(c.rows[k] ? c.rows[k]->name : "");
        }
        return c;
    }();
    return columns;
}

// The folded texts lie where the texts do, each ended by a NUL as well: a
// word of the filter (which holds no NUL) is found within one text.
const wchar_t FoldedSeparator = L'\0';

// "2026-12-22 09:45" in the local time zone.
std::wstring DateText(int64_t seconds)
{
    FILETIME utc = FileTimeOf(seconds);
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return std::wstring();
    wchar_t text[32];
    swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u", time.wYear, time.wMonth, time.wDay,
             time.wHour, time.wMinute);
    return text;
}

const char NotReplayText[] = "not a replay: ";
const char TooShortText[] = "too short (";
const char NotTheGamesText[] = "neither the game's gear steps nor a known track";
const char CannotReadText[] = "cannot be read: ";

// The Note cell of a file that is not a replay: why, in lower case as a
// phrase after the name ("not a replay: too short (1,204 bytes)").
std::wstring NoteText(const ScanRow& scanned)
{
    if (scanned.state == RowState::NotReplay) {
        std::wstring text = Cp1252ToWide(NotReplayText);
        if (scanned.why == NotReplayWhy::TooShort)
            return text + Cp1252ToWide(TooShortText) + GroupedNumber(scanned.size) +
                   (scanned.size == 1 ? L" byte)" : L" bytes)");
        return text + Cp1252ToWide(NotTheGamesText);
    }
    std::wstring why = Cp1252ToWide(LoadResultText(scanned.result));
    // The system's phrase, as the rest of the sentence: "Permission denied"
    // becomes "permission denied".
    if (why.size() > 1 && iswupper(why[0]) && !iswupper(why[1]))
        why[0] = towlower(why[0]);
    return Cp1252ToWide(CannotReadText) + why;
}

// Lower case for the filter and the sort, the same for every user: the
// invariant locale's mapping (a user's Turkish locale would map "I" to a
// dotless "ı", so that "ISTANBUL" found no "istanbul"), and the final
// sigma as the other ("ΟΔΟΣ" finds "οδος").
void FoldCase(wchar_t* text, size_t length)
{
    if (length == 0)
        return;
    if (!LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, text, static_cast<int>(length), text,
                      static_cast<int>(length)))
        CharLowerBuffW(text, static_cast<DWORD>(length));
    for (size_t k = 0; k < length; k++)
        if (text[k] == L'\x03C2')
            text[k] = L'\x03C3';
}

// Whether the column's cells are texts, which Copy guards as a spreadsheet
// needs (the file's name, the replay's texts); numbers, times and dates
// are copied as shown.
bool IsTextColumn(int column)
{
    if (column == FileColumn || column == SameAsColumn)
        return true;
    const FieldRow* row = Columns().rows[column];
    return row && ShownFieldKind(*row) == FieldKind::Text;
}

int CompareNumbers(int64_t a, int64_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

namespace {

// Lays cells out in row.texts as ListRow has them, the folded half too.
void PutTexts(ListRow& row, const std::wstring* cells)
{
    size_t length = 0;
    for (int column = 0; column < ListColumnCount; column++)
        length += cells[column].size() + 1;
    std::wstring texts;
    texts.reserve(2 * length);
    for (int column = 0; column < ListColumnCount; column++) {
        row.textStart[column] = static_cast<uint16_t>(texts.size());
        texts += cells[column];
        texts += L'\0';
    }
    for (int column = 0; column < ListColumnCount; column++) {
        texts += cells[column];
        texts += FoldedSeparator;
    }
    FoldCase(&texts[length], length);
    row.texts.swap(texts);
}

}  // namespace

ListRow MakeListRow(const ScanRow& scanned, uint32_t arrival)
{
    ListRow row;
    row.arrival = arrival;
    row.replay = scanned.state == RowState::Replay;
    row.modified = scanned.modified;
    row.laps = 0;
    row.bestTicks = 0;
    row.fileTexts = 0;
    row.size = scanned.size;
    row.headHash = scanned.headHash;
    row.pooled = NotPooled;
    row.copyChecked = false;
    std::wstring cells[ListColumnCount];
    if (row.replay) {
        const ReplaySummary& s = scanned.summary;
        const ColumnRows& columns = Columns();
        for (int column = 0; column < ListColumnCount; column++) {
            if (!columns.rows[column])
                continue;
            FieldValue value;
            ShownFieldValue(s, *columns.rows[column], value);
            cells[column] = TextToWide(value.text, value.fileText);
            if (value.fileText)
                row.fileTexts |= static_cast<uint16_t>(1u << column);
        }
        cells[FileColumn] = scanned.relative;
        cells[ModifiedColumn] = DateText(scanned.modified);
        row.laps = s.laps;
        row.bestTicks = s.records[0].ticks;
    } else {
        cells[FileColumn] = scanned.relative;
        cells[NoteColumn] = NoteText(scanned);
    }
    PutTexts(row, cells);
    return row;
}

const wchar_t* RowText(const ListRow& row, int column)
{
    return row.texts.c_str() + row.textStart[column];
}

const wchar_t* RowFolded(const ListRow& row, int column)
{
    return row.texts.c_str() + row.texts.size() / 2 + row.textStart[column];
}

PathString RowPath(const PathPrefix& prefix, const ListRow& row)
{
    return JoinPath(prefix, RowName(row));
}

void SetSameAs(ListRow& row, const PathChar* first)
{
    // The last column: its text ends both halves.
    static_assert(SameAsColumn + 1 == ListColumnCount, "Same as is the last column");
    if (wcscmp(first, RowText(row, SameAsColumn)) == 0)
        return;
    std::wstring cells[ListColumnCount];
    for (int column = 0; column < SameAsColumn; column++)
        cells[column] = RowText(row, column);
    cells[SameAsColumn] = first;
    PutTexts(row, cells);
}

int CompareRows(const ListRow& a, const ListRow& b, int column)
{
    const ColumnInfo& info = ColumnTable[column];
    if (info.kind != SortKind::Arrival && a.replay != b.replay)
        return a.replay ? 1 : -1;
    switch (info.kind) {
    case SortKind::Arrival:
        return CompareNumbers(a.arrival, b.arrival);
    case SortKind::Number:
        return CompareNumbers(a.laps, b.laps);
    case SortKind::Time:
        return CompareNumbers(a.bestTicks, b.bestTicks);
    case SortKind::Date:
        return CompareNumbers(a.modified, b.modified);
    case SortKind::Text:
    default:
        // Folded to lower case once, when the row was made: the sort makes
        // no case mapping and no call into the system.
        return PortableNaturalCompare(RowFolded(a, column), RowFolded(b, column));
    }
}

std::wstring FoldedText(std::wstring text)
{
    if (!text.empty())
        FoldCase(&text[0], text.size());
    return text;
}

std::vector<std::wstring> FilterWords(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : text + L" ") {
        if (c == L' ' || c == L'\t') {
            if (!word.empty()) {
                FoldCase(&word[0], word.size());
                words.push_back(word);
            }
            word.clear();
        } else if (c != FoldedSeparator) {
            word += c;
        }
    }
    return words;
}

bool RowMatches(const ListRow& row, const std::vector<std::wstring>& words)
{
    // The row's own texts: Same as, the last, names another file.
    const size_t half = row.texts.size() / 2;
    const size_t end = half + row.textStart[SameAsColumn];
    for (const std::wstring& word : words)
        if (row.texts.find(word, half) >= end)
            return false;
    return true;
}

bool WordsNarrow(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after)
{
    for (const std::wstring& word : before) {
        bool within = false;
        for (const std::wstring& longer : after)
            within = within || longer.find(word) != std::wstring::npos;
        if (!within)
            return false;
    }
    return true;
}

void NarrowRows(const std::vector<ListRow>& rows, const std::vector<std::wstring>& words, std::vector<int>& shown)
{
    if (words.empty())
        return;
    size_t kept = 0;
    for (int index : shown)
        if (RowMatches(rows[index], words))
            shown[kept++] = index;
    shown.resize(kept);
}

namespace {

// A text column's sort as CompareRows orders it, made quick for many rows
// that share a few texts (a folder's drivers, cars, tracks): each distinct
// text is put in natural order once, and the rows are sorted by its rank.
// Texts that compare equal share a rank; the sort is stable.
void SortByTextRank(const std::vector<ListRow>& rows, int column, bool ascending, std::vector<int>& shown)
{
    std::unordered_map<std::wstring_view, uint32_t> distinct;
    std::vector<const wchar_t*> texts;
    std::vector<uint32_t> textOf(shown.size());
    for (size_t k = 0; k < shown.size(); k++) {
        const ListRow& row = rows[shown[k]];
        const wchar_t* text = RowFolded(row, column);
        auto at = distinct.emplace(std::wstring_view(text), static_cast<uint32_t>(texts.size()));
        if (at.second)
            texts.push_back(text);
        textOf[k] = at.first->second;
    }
    std::vector<uint32_t> order(texts.size());
    for (uint32_t k = 0; k < order.size(); k++)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&texts](uint32_t a, uint32_t b) {
        return PortableNaturalCompare(texts[a], texts[b]) < 0;
    });
    std::vector<uint32_t> rank(texts.size());
    for (size_t k = 0; k < order.size(); k++)
        rank[order[k]] = k > 0 && PortableNaturalCompare(texts[order[k - 1]], texts[order[k]]) == 0
                             ? rank[order[k - 1]]
                             : static_cast<uint32_t>(k);
    // A row that is not a replay has no value: it comes first.
    std::vector<std::pair<uint64_t, int>> keyed(shown.size());
    for (size_t k = 0; k < shown.size(); k++) {
        uint64_t key = (static_cast<uint64_t>(rows[shown[k]].replay ? 1 : 0) << 32) | rank[textOf[k]];
        keyed[k] = std::make_pair(key, shown[k]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [ascending](const std::pair<uint64_t, int>& a, const std::pair<uint64_t, int>& b) {
                         return ascending ? a.first < b.first : a.first > b.first;
                     });
    for (size_t k = 0; k < shown.size(); k++)
        shown[k] = keyed[k].second;
}

// A column of numbers, times, dates or the scan's order sorted as
// CompareRows orders it: each row's value taken once into a compact key,
// so that the sort does not go to the rows themselves.
void SortByNumber(const std::vector<ListRow>& rows, int column, bool ascending, std::vector<int>& shown)
{
    struct Keyed {
        int group;  // a row that is not a replay has no value: it comes first
        int64_t value;
        int index;
    };
    const SortKind kind = ColumnTable[column].kind;
    std::vector<Keyed> keyed(shown.size());
    for (size_t k = 0; k < shown.size(); k++) {
        const ListRow& row = rows[shown[k]];
        int64_t value = kind == SortKind::Arrival ? row.arrival
                        : kind == SortKind::Number ? row.laps
                        : kind == SortKind::Time   ? row.bestTicks
                                                   : row.modified;
        keyed[k] = Keyed{kind == SortKind::Arrival ? 0 : (row.replay ? 1 : 0), value, shown[k]};
    }
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        if (a.group != b.group)
            return ascending ? a.group < b.group : a.group > b.group;
        return ascending ? a.value < b.value : a.value > b.value;
    });
    for (size_t k = 0; k < shown.size(); k++)
        shown[k] = keyed[k].index;
}

}  // namespace

void ArrangeRows(const std::vector<ListRow>& rows, const std::vector<std::wstring>& words,
                 int column, bool ascending, std::vector<int>& shown)
{
    shown.clear();
    shown.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); k++)
        if (words.empty() || RowMatches(rows[k], words))
            shown.push_back(static_cast<int>(k));
    if (column < 0)
        return;
    if (ColumnTable[column].kind == SortKind::Text)
        SortByTextRank(rows, column, ascending, shown);
    else
        SortByNumber(rows, column, ascending, shown);
}

const wchar_t* ColumnHeading(int column)
{
    return Columns().titles[column].c_str();
}

int ColumnMostShare(int column)
{
    return ColumnTable[column].mostShare;
}

int ColumnFormat(int column)
{
    return ColumnTable[column].number ? LVCFMT_RIGHT : LVCFMT_LEFT;
}

std::wstring GroupedNumber(uint64_t number)
{
    std::wstring digits;
    do {
        digits += static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number > 0);
    std::wstring text;
    for (size_t k = digits.size(); k > 0; k--) {
        text += digits[k - 1];
        if (k > 1 && (k - 1) % 3 == 0)
            text += L',';
    }
    return text;
}

namespace {

// The rows Copy puts on the clipboard, in one of its two forms: Cell turns
// a cell's text as shown (a replay's text when fileText) into the form's.
// Text cells that a spreadsheet would run as a formula are guarded in both.
template <typename Text, typename Cell>
Text CopiedRows(const std::vector<ListRow>& rows, const std::vector<int>& which, Cell cell)
{
    const auto tab = static_cast<typename Text::value_type>('\t');
    const auto newline = static_cast<typename Text::value_type>('\n');
    Text text;
    for (int column = 0; column < ListColumnCount; column++) {
        text += cell(ColumnHeading(column), false);
        text += column + 1 < ListColumnCount ? tab : newline;
    }
    for (int index : which) {
        const ListRow& row = rows[index];
        for (int column = 0; column < ListColumnCount; column++) {
            Text value = cell(RowText(row, column), (row.fileTexts & (1u << column)) != 0);
            if (IsTextColumn(column))
                DefuseCell(value);
            text += value;
            text += column + 1 < ListColumnCount ? tab : newline;
        }
    }
    return text;
}

}  // namespace

std::wstring RowsAsText(const std::vector<ListRow>& rows, const std::vector<int>& which)
{
    return CopiedRows<std::wstring>(rows, which, [](const wchar_t* text, bool) { return std::wstring(text); });
}

std::string RowsAsBytes(const std::vector<ListRow>& rows, const std::vector<int>& which)
{
    return CopiedRows<std::string>(rows, which, [](const wchar_t* text, bool fileText) {
        return fileText ? ReplayTextBytes(text) : WideToAnsi(text);
    });
}
