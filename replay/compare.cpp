// Two summaries field by field, with the change from A to B in the units
// the window shows.
#include "compare.h"

#include <string.h>

#include <charconv>

#include "record_time.h"
#include "summary_fields.h"

namespace {

// B - A of a field that differs, as its kind shows numbers: "+14", "-0.10"
// (hundredths), "+00:01:25". Put together by hand: a history compares
// thousands of pairs.
std::string ChangeText(FieldKind kind, int64_t change)
{
    char text[48];
    if (kind == FieldKind::Time) {
        FormatHundredths(change, "+", text, sizeof text);
        return text;
    }
    uint64_t size = change < 0 ? 0 - static_cast<uint64_t>(change) : static_cast<uint64_t>(change);
    char* end = text;
    *end++ = change < 0 ? '-' : '+';
    uint64_t whole = kind == FieldKind::Gear ? size / 100 : size;
    end = std::to_chars(end, text + sizeof text, whole).ptr;
    if (kind == FieldKind::Gear) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + size % 100 / 10);
        *end++ = static_cast<char>('0' + size % 10);
    }
    return std::string(text, end);
}

}  // namespace

FieldComparison CompareSummaryField(const ReplaySummary& a, const ReplaySummary& b, const FieldRow& row)
{
    FieldValue x;
    FieldValue y;
    ShownFieldValue(a, row, x);
    ShownFieldValue(b, row, y);

    FieldComparison c;
    c.name = row.name;
    c.a = x.text;
    c.b = y.text;
    c.aFileText = x.fileText;
    c.bFileText = y.fileText;
    c.differs = strcmp(x.text, y.text) != 0 || x.fileText != y.fileText;
    FieldKind kind = ShownFieldKind(row);
    c.numeric = kind != FieldKind::Text && x.hasNumber && y.hasNumber;
    c.text = kind == FieldKind::Text;
    if (c.differs && c.numeric)
        c.change = ChangeText(kind, y.number - x.number);
    return c;
}

std::vector<FieldComparison> CompareSummaries(const ReplaySummary& a, const ReplaySummary& b)
{
    std::vector<FieldComparison> fields;
    for (const FieldRow& row : FieldRows()) {
        if (IsShownField(row))
            fields.push_back(CompareSummaryField(a, b, row));
    }
    return fields;
}
