// Two summaries field by field, with the change from A to B in the units
// the window shows.
#include "compare.h"

#include <stdio.h>
#include <string.h>

#include "record_time.h"
#include "summary_fields.h"

namespace {

// B - A of a field that differs, as its kind shows numbers.
std::string ChangeText(FieldKind kind, int64_t change)
{
    char text[48];
    const char* sign = change < 0 ? "-" : "+";
    // The magnitude is taken in unsigned arithmetic, because negating the lowest int64_t would
    // overflow.
    uint64_t size = change < 0 ? 0 - static_cast<uint64_t>(change) : static_cast<uint64_t>(change);
    switch (kind) {
    case FieldKind::Gear:
        // The sign is printed apart from the digits, since -10 / 100 is 0 and would lose it: -10
        // gives "-0.10" and 15 gives "+0.15".
        snprintf(text, sizeof text, "%s%llu.%02llu", sign, static_cast<unsigned long long>(size / 100),
                 static_cast<unsigned long long>(size % 100));
        break;
    case FieldKind::Time:
        // Takes the signed change itself, not size.
        FormatHundredths(change, "+", text, sizeof text);
        break;
    default:
        snprintf(text, sizeof text, "%s%llu", sign, static_cast<unsigned long long>(size));
        break;
    }
    return text;
}

}  // namespace

// Both summaries are read through the same table row, so a and b of an entry are always the same
// field, and the result follows the table's order.
std::vector<FieldComparison> CompareSummaries(const ReplaySummary& a, const ReplaySummary& b)
{
    std::vector<FieldComparison> fields;
    for (const FieldRow& row : FieldRows()) {
        if (!IsShownField(row))
            continue;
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
        // Compares what is shown, not the stored numbers. Equal characters still differ when one
        // side is the file's bytes and the other the program's own text, as the code pages may not
        // match.
        c.differs = strcmp(x.text, y.text) != 0 || x.fileText != y.fileText;
        FieldKind kind = ShownFieldKind(row);
        // Both sides need a number; if either has none, change stays empty even though the field
        // differs.
        c.numeric = kind != FieldKind::Text && x.hasNumber && y.hasNumber;
        c.text = kind == FieldKind::Text;
        if (c.differs && c.numeric)
            c.change = ChangeText(kind, y.number - x.number);
        fields.push_back(std::move(c));
    }
    return fields;
}
