// The byte ranges of the field table, and what each holds in one file.
#include "field_ranges.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "field_reader.h"
#include "summary_fields.h"
#include "tuning_slider.h"

namespace {

void SetShown(RangeValue& out, const char* text)
{
    out.isShown = true;
    CopyText(out.shown, RangeTextSize, text ? text : "");
}

// What the window shows for a field's range: the shown value of the
// summary's field, but for the rows that do not show on their own.
void DescribeShown(const FieldRow& row, const ReplaySummary& summary, RangeValue& out)
{
    FieldValue value;
    switch (row.show) {
    case FieldShow::Selector:
        return;
    case FieldShow::Direction:
        SetShown(out, summary.direction);
        return;
    case FieldShow::Time:
        // Only the table that the selector picks is shown.
        if ((row.timeTable == 0) != (summary.timeTableSelector != 0))
            return;
        break;
    case FieldShow::CheckBox:
        SetShown(out, out.number != 0 ? "checked" : "unchecked");
        return;
    case FieldShow::Slider: {
        ShownFieldValue(summary, row, value);
        char text[RangeTextSize];
        snprintf(text, sizeof text, "slider %lld of %d", static_cast<long long>(value.number),
                 SliderScale);
        SetShown(out, text);
        return;
    }
    default:
        break;
    }
    ShownFieldValue(summary, row, value);
    SetShown(out, value.text);
    out.shownFileText = value.fileText;
}

}  // namespace

std::vector<FieldRange> FieldRanges()
{
    std::vector<const FieldRow*> rows;
    for (const FieldRow& row : FieldRows())
        rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const FieldRow* a, const FieldRow* b) { return a->offset < b->offset; });
    std::vector<FieldRange> ranges;
    long at = 0;
    for (const FieldRow* row : rows) {
        if (row->offset > at)
            ranges.push_back(FieldRange{at, static_cast<int>(row->offset - at), nullptr});
        ranges.push_back(FieldRange{row->offset, row->width, row});
        at = row->offset + row->width;
    }
    if (at < Layout::FullSize)
        ranges.push_back(FieldRange{at, static_cast<int>(Layout::FullSize - at), nullptr});
    return ranges;
}

int RangeAtOffset(const std::vector<FieldRange>& ranges, long offset)
{
    // The first range that ends past offset.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), offset,
                               [](long at, const FieldRange& r) { return at < r.offset + r.size; });
    if (it == ranges.end() || offset < it->offset)
        return -1;
    return static_cast<int>(it - ranges.begin());
}

void DescribeRange(const FieldRange& range, const ReplayBytes& bytes, const ReplaySummary& summary,
                   RangeValue& out)
{
    out = RangeValue{};
    out.pastEnd = range.offset + range.size > bytes.length;
    const FieldRow* row = range.row;
    if (!row)
        return;
    if (row->type == FieldType::Text) {
        out.hasText = true;
        ReadTextAt(bytes, row->offset, out.text, std::min(row->width, Layout::RecordTextWidth));
    } else {
        out.hasNumber = true;
        out.number = ReadFieldNumber(bytes, *row);
    }
    DescribeShown(*row, summary, out);
}
