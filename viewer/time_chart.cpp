// The time chart (time_chart.h): times against dates, with the best so far
// as a step line. Its layout (the plot's rectangle, each point's place and
// the axes' labels) follows from the client area, the font, the DPI and the
// points alone, and is made again for each drawing; the buffer it is drawn
// into is a DIB section, so that the system draws it in the process.
#include "time_chart.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <cmath>

#include "control_class.h"
#include "file_time.h"
#include "record_time.h"

// Draws a window control that plots times over dates and reports clicks on points to its parent.
// Messages fill a ChartState that hangs off the window; painting, hit testing, the query messages,
// the exported picture and the timing run all hand that state to LayOut, so what they report
// agrees with what is on screen. LayOut must place the times before the dates, because the width
// of the time labels moves the plot's left edge. DrawChart then paints from back to front: grid,
// axes, labels, step line, ordinary points, new bests, chosen ring. It normally works in an
// off-screen Buffer, and OnPaint falls back to the window's own DC when none can be made.
const wchar_t TimeChartClass[] = L"TarvikTimeChart";

namespace {

// The steps between the times' labels, in hundredths of a second.
const int64_t TimeStepTable[] = {1,    2,    5,     10,    20,    50,     100,    200,    500,    1000,
                                 2000, 3000, 6000,  12000, 30000, 60000,  120000, 300000, 600000, 1800000,
                                 3600000};

// In seconds, as the points' dates are. A date step shorter than this makes LayOutDates label with
// hours.
const int64_t Day = 86400;

// The steps between the dates' labels, in seconds; those of a day or more
// are labelled with the date alone.
const int64_t DateStepTable[] = {3600,      3 * 3600,   6 * 3600,   12 * 3600,  Day,        2 * Day,
                                 7 * Day,   14 * Day,   30 * Day,   91 * Day,   182 * Day,  365 * Day,
                                 730 * Day, 1826 * Day, 3652 * Day, 36525 * Day};

// The chart's colours.
const COLORREF GridColour = RGB(226, 226, 226);
const COLORREF AxisColour = RGB(96, 96, 96);
const COLORREF StepColour = RGB(32, 96, 192);
const COLORREF PointColour = RGB(112, 112, 112);
const COLORREF BestColour = RGB(208, 64, 0);
// Also the outline of the new bests, not only the ring of the chosen point.
const COLORREF ChosenColour = RGB(0, 0, 0);

// One per window, made at WM_NCCREATE and deleted at WM_NCDESTROY; the window's extra bytes at
// offset 0 hold the pointer.
struct ChartState {
    // Negative ticks mark a point without a time: it keeps its index but is neither placed nor
    // drawn. DrawSteps walks this order as it stands, so the points must come sorted by date for
    // the line to run left to right.
    std::vector<ChartPoint> points;
    // An index into points, -1 for none. ChartSetChosen stores it unchecked, so whoever uses it
    // must check the range first.
    int chosen = -1;
    HFONT font = nullptr;  // the parent's, not owned
};

// Where everything goes in a client area of a given size.
struct ChartLayout {
    int dpi = 96;
    // LayOut sets it from the client area, then LayOutTimes moves its left edge to make room for
    // the labels.
    RECT plot = {};
    std::vector<POINT> places;  // per point; x = -1 when it has no time
    // The time labels from low to high, then the date labels; ChartGetLabel hands them out by this
    // index.
    std::vector<ChartLabel> labels;
    std::vector<int> timeLines;  // y of each time label's grid line
    std::vector<int> dateLines;  // x of each date label's grid line
    bool empty = true;           // no point has a time
};

// Null before WM_NCCREATE has stored the state and again after WM_NCDESTROY, so callers test it.
ChartState* StateOf(HWND window)
{
    return reinterpret_cast<ChartState*>(GetWindowLongPtrW(window, 0));
}

// Turns a length meant for 96 DPI into the device's, rounded to the nearest pixel: 6 at 120 DPI is
// 7.5 and gives 8.
int Scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

// The fallback is a stock object, so neither font is ever deleted here.
HFONT FontOf(const ChartState& state)
{
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE TextSize(HDC dc, const wchar_t* text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    return size;
}

// A date in local time: "2026-05-01", or with hours "05-01 18:00"; false
// when it cannot be shown.
bool DateLabel(int64_t seconds, bool withHours, wchar_t* text, int size)
{
    // LocalOffset has the same limits: a date refused here gets no offset there.
    if (seconds < -FileTimeEpochSeconds || seconds > 253402300799LL)
        return false;
    FILETIME utc = FileTimeOf(seconds);
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return false;
    if (withHours)
        swprintf(text, size, L"%02u-%02u %02u:%02u", time.wMonth, time.wDay, time.wHour, time.wMinute);
    else
        swprintf(text, size, L"%04u-%02u-%02u", time.wYear, time.wMonth, time.wDay);
    return true;
}

// The seconds local time is ahead of UTC at seconds.
int64_t LocalOffset(int64_t seconds)
{
    // With 0 for a date that cannot be converted, the date axis simply falls on whole steps of
    // UTC.
    if (seconds < -FileTimeEpochSeconds || seconds > 253402300799LL)
        return 0;
    FILETIME utc = FileTimeOf(seconds);
    FILETIME local;
    if (!FileTimeToLocalFileTime(&utc, &local))
        return 0;
    // Two hours ahead gives 7200. The system converts with the time zone's present daylight saving
    // setting whatever the date, which is why LayOutDates can use one offset for its whole axis.
    return UnixSeconds(local) - seconds;
}

// Division rounded down, where C++ rounds towards zero: -7 by 2 gives -4, not -3. The callers
// round up with it too, as -FloorDiv(-a, b). b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Ticks are 64ths of a second: 96 ticks are 150 hundredths. The fraction is kept, so a point can
// sit between two whole hundredths.
double PointHundredths(int32_t ticks)
{
    return ticks * 100.0 / 64.0;
}

// The gap counts only sideways. With a gap of 8, a label ending at 100 overlaps one that starts at
// 107 but not one that starts at 108.
bool Overlaps(const RECT& a, const RECT& b, int gap)
{
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom && b.top < a.bottom;
}

// The times' axis: its labels from low to high, the grid line of each.
void LayOutTimes(HDC dc, const ChartState& state, ChartLayout& layout, int64_t low, int64_t high, int lineHeight)
{
    int pad = Scaled(6, layout.dpi);
    int plotHeight = std::max(1, static_cast<int>(layout.plot.bottom - layout.plot.top));
    // A label for every two line heights, and at least 2, since a longer step is divided by most -
    // 1 below. A plot 200 high with lines of 16 has room for 6.
    int most = std::max(2, plotHeight / std::max(1, lineHeight * 2));
    int64_t step = TimeStepTable[sizeof TimeStepTable / sizeof TimeStepTable[0] - 1];
    // The table rises, so the first step that fits is the finest. For 1000 to 1900 and room for 6,
    // a step of 100 would need 10 labels and 200 needs 5, so 200 is taken.
    for (int64_t candidate : TimeStepTable) {
        if ((high - low) / candidate + 1 <= most) {
            step = candidate;
            break;
        }
    }
    // Times hours apart (a file's own): whole multiples of the largest.
    if ((high - low) / step + 1 > most)
        step = ((high - low) / (most - 1) / step + 1) * step;
    // The ends are rounded outwards to whole steps so that no time falls outside the axis: 1000 to
    // 1900 with a step of 200 becomes 1000 to 2000.
    int64_t axisLow = FloorDiv(low, step) * step;
    int64_t axisHigh = -FloorDiv(-high, step) * step;
    // The span divides further down and must not be 0.
    if (axisHigh == axisLow)
        axisHigh += step;
    if (axisLow < 0)
        axisLow = 0;
    // The labels' width sets the plot's left edge.
    std::vector<ChartLabel> labels;
    int widest = 0;
    // This pass only formats and measures. The places need the plot's left edge, which is known
    // once the widest label is, so a second loop over the same values fills them in.
    for (int64_t value = axisLow; value <= axisHigh; value += step) {
        ChartLabel label = {};
        char text[24];
        FormatHundredths(value, "", text, sizeof text);
        for (int k = 0; text[k] && k < 31; k++)
            label.text[k] = static_cast<unsigned char>(text[k]);
        widest = std::max(widest, static_cast<int>(TextSize(dc, label.text).cx));
        labels.push_back(label);
    }
    layout.plot.left += widest + pad;
    // In a very narrow chart the labels would push the left edge past the right one; one pixel of
    // width is kept.
    if (layout.plot.left >= layout.plot.right)
        layout.plot.left = layout.plot.right - 1;
    double span = static_cast<double>(axisHigh - axisLow);
    int k = 0;
    for (int64_t value = axisLow; value <= axisHigh; value += step, k++) {
        ChartLabel& label = labels[k];
        // Heights grow downwards, so values are measured up from the bottom: with the plot from 10
        // to 210 and an axis of 1000 to 2000, 1200 lies 40 above the bottom, at 170.
        int y = layout.plot.bottom -
                static_cast<int>(std::lround(static_cast<double>(value - axisLow) / span * (layout.plot.bottom - layout.plot.top)));
        SIZE size = TextSize(dc, label.text);
        // Ends half a pad left of the plot and is centred on its grid line.
        label.place = {layout.plot.left - pad / 2 - size.cx, y - size.cy / 2, layout.plot.left - pad / 2,
                       y - size.cy / 2 + size.cy};
        layout.timeLines.push_back(y);
        layout.labels.push_back(label);
    }
    // Each point's height.
    for (size_t p = 0; p < state.points.size(); p++) {
        if (state.points[p].ticks < 0)
            continue;
        // The share of the axis comes from the exact time, not from the rounded hundredths that
        // LayOut used for the range.
        double at = (PointHundredths(state.points[p].ticks) - static_cast<double>(axisLow)) / span;
        layout.places[p].y = layout.plot.bottom - static_cast<int>(std::lround(at * (layout.plot.bottom - layout.plot.top)));
    }
}

// The dates' axis: labels at whole steps of local time, those that would
// overlap left out, each inside the client area.
void LayOutDates(HDC dc, const ChartState& state, ChartLayout& layout, const RECT& client, int lineHeight)
{
    int pad = Scaled(6, layout.dpi);
    int64_t first = 0;
    int64_t last = 0;
    bool any = false;
    // Finds the range by comparison, so it does not depend on the points' order; dates of points
    // without a time do not stretch the axis.
    for (const ChartPoint& point : state.points) {
        if (point.ticks < 0)
            continue;
        first = any ? std::min(first, point.date) : point.date;
        last = any ? std::max(last, point.date) : point.date;
        any = true;
    }
    // Kept from before the widening below, for the single label of last resort. With one date
    // only, the widened range is exactly a day, so that label shows the date without hours.
    int64_t earliest = first;
    // A single date would give a range of nothing; a day centred on it puts the points in the
    // middle of the plot.
    if (last == first) {
        first -= Day / 2;
        last += Day / 2;
    }
    // A little room either side, so that no point sits on an edge.
    int64_t margin = std::max<int64_t>(1, (last - first) / 32);
    // The margin goes on both sides: a range of one day, 86400, has a margin of 2700 and a span of
    // 91800.
    double low = static_cast<double>(first - margin);
    double span = static_cast<double>(last - first + 2 * margin);
    int plotWidth = std::max(1, static_cast<int>(layout.plot.right - layout.plot.left));
    // Relies on the plot's left edge being final, hence on LayOutTimes having run.
    auto xOf = [&](int64_t date) {
        return layout.plot.left + static_cast<int>(std::lround((static_cast<double>(date) - low) / span * plotWidth));
    };
    for (size_t p = 0; p < state.points.size(); p++)
        if (state.points[p].ticks >= 0)
            layout.places[p].x = xOf(state.points[p].date);

    // Stands for any label's width when the step is chosen. Labels with hours may be wider; those
    // that then collide are dropped by place.
    int labelWidth = static_cast<int>(TextSize(dc, L"0000-00-00").cx);
    int most = std::max(1, plotWidth / (labelWidth + 2 * pad));
    int64_t step = DateStepTable[sizeof DateStepTable / sizeof DateStepTable[0] - 1];
    for (int64_t candidate : DateStepTable) {
        if (static_cast<int64_t>(span) / candidate + 1 <= most) {
            step = candidate;
            break;
        }
    }
    bool withHours = step < Day;
    int64_t offset = LocalOffset(first);
    int64_t start = static_cast<int64_t>(low);
    // The first whole step of local time at or after the left end, turned back into UTC. With a
    // start of 100000, an offset of 7200 and a step of a day, 107200 rounds up to 172800, and less
    // the offset that is 165600: midnight in local time.
    int64_t tick = -FloorDiv(-(start + offset), step) * step - offset;
    // Labels are placed from left to right, so comparing with the last one placed is enough.
    RECT previous = {};
    bool havePrevious = false;
    // Below the plot and below the lowest time's label.
    int top = layout.plot.bottom + lineHeight / 2 + pad / 4;
    // Adds a label together with its grid line or neither of them, so there is no line without a
    // date below it.
    auto place = [&](int64_t date, bool hours) {
        ChartLabel label = {};
        if (!DateLabel(date, hours, label.text, 32))
            return;
        int x = xOf(date);
        if (x < layout.plot.left || x > layout.plot.right)
            return;
        SIZE size = TextSize(dc, label.text);
        int width = static_cast<int>(size.cx);
        // Centred on its line, then pushed inside the client area. The left limit is applied last,
        // so a label wider than the client area starts at its left edge.
        int left = std::max(static_cast<int>(client.left), std::min(x - width / 2, static_cast<int>(client.right) - width));
        label.place = {left, top, left + width, top + std::max(static_cast<int>(size.cy), lineHeight)};
        if (havePrevious && Overlaps(label.place, previous, pad))
            return;
        previous = label.place;
        havePrevious = true;
        layout.dateLines.push_back(x);
        layout.labels.push_back(label);
    };
    for (; tick <= static_cast<int64_t>(low + span) && layout.dateLines.size() < 512; tick += step)
        place(tick, withHours);
    // A narrow chart whose steps all fall outside its dates: the first
    // date at least.
    if (layout.dateLines.empty())
        place(earliest, last - first < Day);
}

// Measures with the chart's font selected into dc, then puts the old one back. Without any time it
// returns with empty still set, no labels, and places that are all -1.
ChartLayout LayOut(HDC dc, const ChartState& state, const RECT& client)
{
    ChartLayout layout;
    layout.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    if (layout.dpi <= 0)
        layout.dpi = 96;
    // The axis functions skip points without a time, so these keep -1, which the drawing and hit
    // testing look for.
    layout.places.assign(state.points.size(), POINT{-1, -1});
    HGDIOBJ old = SelectObject(dc, FontOf(state));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    int lineHeight = metrics.tmHeight;
    int pad = Scaled(6, layout.dpi);
    // Room above for half the top time's label, below for half the lowest
    // one's and the dates' labels.
    layout.plot = {client.left + pad, client.top + pad + lineHeight / 2, client.right - pad,
                   client.bottom - pad / 2 - lineHeight - lineHeight / 2 - pad / 4};
    // A client area too low for the labels still gets a plot one pixel high.
    if (layout.plot.bottom <= layout.plot.top)
        layout.plot.bottom = layout.plot.top + 1;
    int64_t low = 0;
    int64_t high = 0;
    for (const ChartPoint& point : state.points) {
        if (point.ticks < 0)
            continue;
        int64_t hundredths = RecordHundredths(point.ticks);
        low = layout.empty ? hundredths : std::min(low, hundredths);
        high = layout.empty ? hundredths : std::max(high, hundredths + (point.ticks * 100 % 64 != 0 ? 1 : 0));
        layout.empty = false;
    }
    if (!layout.empty) {
        // A single time gets half a second either side, but never below 0: 1234 becomes 1184 to
        // 1284, and 30 becomes 0 to 80.
        if (high == low) {
            low = std::max<int64_t>(0, low - 50);
            high += 50;
        }
        LayOutTimes(dc, state, layout, low, high, lineHeight);
        LayOutDates(dc, state, layout, client, lineHeight);
    }
    SelectObject(dc, old);
    return layout;
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// The right and bottom edges of the box lie outside the ellipse; the added 1 makes it 2 * radius +
// 1 across and centred on the point. The pen and brush are those selected by the caller.
void Disc(HDC dc, POINT at, int radius)
{
    Ellipse(dc, at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1);
}

// The step line: from the first time, level until a point beats it, then
// down to that point's time; on to the last point.
void DrawSteps(HDC dc, const ChartState& state, const ChartLayout& layout)
{
    std::vector<POINT> line;
    // Exactly the most that can be needed: one for the first point, two for each later one that
    // beats it, one for the end.
    line.reserve(state.points.size() * 2);
    // Negative means no time met yet; points with negative ticks are skipped, so no real time can
    // look like it.
    int32_t best = -1;
    int bestY = 0;
    for (size_t p = 0; p < state.points.size(); p++) {
        if (state.points[p].ticks < 0)
            continue;
        POINT at = layout.places[p];
        if (best < 0) {
            line.push_back(at);
        } else if (state.points[p].ticks < best) {
            // The corner below the new best, at the old height. Times of 500, 400, 450 and 300
            // give drops at the second and fourth points; the third adds nothing.
            line.push_back(POINT{at.x, bestY});
            line.push_back(at);
        }
        if (best < 0 || state.points[p].ticks < best) {
            best = state.points[p].ticks;
            bestY = at.y;
        }
    }
    // Level to the last point with a time.
    for (size_t p = state.points.size(); p-- > 0;) {
        if (state.points[p].ticks >= 0) {
            line.push_back(POINT{layout.places[p].x, bestY});
            break;
        }
    }
    // A single point with a time gives its place twice, which still makes two.
    if (line.size() >= 2)
        Polyline(dc, line.data(), static_cast<int>(line.size()));
}

// A DIB section of width x height at bits bits a pixel, selected into a
// memory DC like reference; the DC and the bitmap for the caller.
struct Buffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // The DC's first bitmap, selected again before the DC is deleted.
    HGDIOBJ old = nullptr;
    // The pixels belong to the bitmap and are gone once it is deleted.
    void* bits = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Gives either a complete buffer or one with a null dc and nothing to free, so callers test dc
// alone. FreeBuffer takes back a complete one.
Buffer MakeBuffer(HDC reference, int width, int height, WORD bitsPerPixel)
{
    Buffer buffer;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height means rows from the bottom up; StampDiscs and ChartPicture both rely on
    // that.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    buffer.bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &buffer.bits, nullptr, 0);
    if (!buffer.bitmap)
        return buffer;
    buffer.dc = CreateCompatibleDC(reference);
    if (!buffer.dc) {
        DeleteObject(buffer.bitmap);
        buffer.bitmap = nullptr;
        return buffer;
    }
    buffer.old = SelectObject(buffer.dc, buffer.bitmap);
    buffer.width = width;
    buffer.height = height;
    buffer.bitsPerPixel = bitsPerPixel;
    return buffer;
}

// The bitmap has to leave the DC before it can be deleted, hence the order. The reset at the end
// makes a second call do nothing.
void FreeBuffer(Buffer& buffer)
{
    if (buffer.dc) {
        SelectObject(buffer.dc, buffer.old);
        DeleteDC(buffer.dc);
    }
    if (buffer.bitmap)
        DeleteObject(buffer.bitmap);
    buffer = Buffer{};
}

// The ordinary points, thousands of them, written into the buffer's pixels
// as discs: a GDI call for each would take most of the drawing's time.
void StampDiscs(const Buffer& buffer, const ChartState& state, const ChartLayout& layout, int radius)
{
    // GDI may still hold drawing calls back; the grid, labels and step line must be in the pixels
    // before the discs are written over them.
    GdiFlush();
    // The offsets of one disc's pixels, worked out once for all points. The radius / 2 fills out
    // the rim: at radius 3 the limit is 10, so (3, 1) is in and (3, 2), at 13, is out.
    std::vector<POINT> disc;
    for (int dy = -radius; dy <= radius; dy++)
        for (int dx = -radius; dx <= radius; dx++)
            if (dx * dx + dy * dy <= radius * radius + radius / 2)
                disc.push_back(POINT{dx, dy});
    unsigned char red = GetRValue(PointColour);
    unsigned char green = GetGValue(PointColour);
    unsigned char blue = GetBValue(PointColour);
    int bytes = buffer.bitsPerPixel / 8;
    // Rows are padded to whole groups of 4 bytes: 101 pixels at 24 bits are 303 bytes and take
    // 304.
    size_t stride = (static_cast<size_t>(buffer.width) * bytes + 3) & ~static_cast<size_t>(3);
    unsigned char* bits = static_cast<unsigned char*>(buffer.bits);
    POINT last = {-1, -1};
    for (size_t p = 0; p < state.points.size(); p++) {
        POINT at = layout.places[p];
        // New bests are left for DrawChart to draw on top. Only a repeat of the last stamped place
        // is skipped, so equal places further apart in the list are stamped again.
        if (at.x < 0 || state.points[p].newBest || (at.x == last.x && at.y == last.y))
            continue;
        last = at;
        for (const POINT& d : disc) {
            int x = at.x + d.x;
            int y = at.y + d.y;
            // GDI does no clipping here: a disc over the edge would be written into another row or
            // outside the bitmap.
            if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height)
                continue;
            // Bottom-up rows of blue, green, red.
            unsigned char* pixel = bits + stride * static_cast<size_t>(buffer.height - 1 - y) + static_cast<size_t>(x) * bytes;
            // At 32 bits the fourth byte is left as it was.
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
}

// Draws the chart into dc; into buffer's pixels as well when it is dc's.
void DrawChart(HDC dc, const ChartState& state, const RECT& client, const Buffer* buffer)
{
    // The layout is made with the same dc that is drawn into, so the text is measured as it will
    // be drawn.
    ChartLayout layout = LayOut(dc, state, client);
    HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &client, background);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(state));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Leaves before any pen or brush is made, so only the font has to be put back.
    if (layout.empty) {
        RECT all = client;
        DrawTextW(dc, L"No times to show", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        return;
    }
    int thin = std::max(1, Scaled(1, layout.dpi));
    HPEN grid = CreatePen(PS_SOLID, thin, GridColour);
    HPEN axis = CreatePen(PS_SOLID, thin, AxisColour);
    HPEN steps = CreatePen(PS_SOLID, std::max(2, Scaled(2, layout.dpi)), StepColour);
    HPEN none = static_cast<HPEN>(GetStockObject(NULL_PEN));
    HGDIOBJ oldPen = SelectObject(dc, grid);
    for (int y : layout.timeLines)
        Line(dc, layout.plot.left, y, layout.plot.right, y);
    for (int x : layout.dateLines)
        Line(dc, x, layout.plot.top, x, layout.plot.bottom);
    SelectObject(dc, axis);
    Line(dc, layout.plot.left, layout.plot.top, layout.plot.left, layout.plot.bottom);
    Line(dc, layout.plot.left, layout.plot.bottom, layout.plot.right + 1, layout.plot.bottom);
    for (const ChartLabel& label : layout.labels) {
        RECT place = label.place;
        DrawTextW(dc, label.text, -1, &place, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_TOP);
    }
    SelectObject(dc, steps);
    DrawSteps(dc, state, layout);

    // The points: of those that fall on one pixel only the first is drawn.
    HBRUSH pointBrush = CreateSolidBrush(PointColour);
    HBRUSH bestBrush = CreateSolidBrush(BestColour);
    HGDIOBJ oldBrush = SelectObject(dc, pointBrush);
    SelectObject(dc, none);
    int radius = std::max(2, Scaled(3, layout.dpi));
    // Writing pixels directly takes at least three bytes a pixel, and buffer has to be the one
    // selected into dc. Otherwise GDI draws the discs, with the null pen and the point brush
    // selected above.
    if (buffer && buffer->bits && buffer->bitsPerPixel >= 24) {
        StampDiscs(*buffer, state, layout, radius);
    } else {
        POINT last = {-1, -1};
        for (size_t p = 0; p < state.points.size(); p++) {
            POINT at = layout.places[p];
            if (at.x < 0 || state.points[p].newBest || (at.x == last.x && at.y == last.y))
                continue;
            Disc(dc, at, radius);
            last = at;
        }
    }
    // The new bests: larger, ringed, over the others.
    HPEN ring = CreatePen(PS_SOLID, thin, ChosenColour);
    SelectObject(dc, ring);
    SelectObject(dc, bestBrush);
    int bestRadius = std::max(3, Scaled(5, layout.dpi));
    for (size_t p = 0; p < state.points.size(); p++)
        if (layout.places[p].x >= 0 && state.points[p].newBest)
            Disc(dc, layout.places[p], bestRadius);
    // The chosen point: a ring around it.
    if (state.chosen >= 0 && state.chosen < static_cast<int>(layout.places.size()) &&
        layout.places[state.chosen].x >= 0) {
        HPEN chosen = CreatePen(PS_SOLID, std::max(2, Scaled(2, layout.dpi)), ChosenColour);
        SelectObject(dc, chosen);
        // Without a filling the point stays visible inside its ring.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Disc(dc, layout.places[state.chosen], bestRadius + Scaled(3, layout.dpi));
        // The pen must be out of the DC before it is deleted, so ring takes its place.
        SelectObject(dc, ring);
        DeleteObject(chosen);
    }
    // The DC's own objects go back first; a pen or brush that is still selected cannot be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(ring);
    DeleteObject(pointBrush);
    DeleteObject(bestBrush);
    DeleteObject(grid);
    DeleteObject(axis);
    DeleteObject(steps);
}

void OnPaint(HWND window, ChartState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // A DIB section cannot have a width or height of 0, so an empty client area still asks for one
    // pixel.
    Buffer buffer = MakeBuffer(dc, std::max(1, static_cast<int>(client.right)), std::max(1, static_cast<int>(client.bottom)), 32);
    if (buffer.dc) {
        DrawChart(buffer.dc, state, client, &buffer);
        // The finished picture is copied in one go, so the window never shows it half drawn.
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer.dc, 0, 0, SRCCOPY);
        FreeBuffer(buffer);
    } else {
        DrawChart(dc, state, client, nullptr);
    }
    EndPaint(window, &paint);
}

// Lays out again from the same state and client area that painting uses, so nothing has to be kept
// between paintings.
ChartLayout LayoutOf(HWND window, const ChartState& state)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    ChartLayout layout = LayOut(dc, state, client);
    ReleaseDC(window, dc);
    return layout;
}

// The point nearest to a click, within a few pixels of it, or -1.
int PointAt(HWND window, const ChartState& state, int x, int y)
{
    ChartLayout layout = LayoutOf(window, state);
    int reach = Scaled(7, layout.dpi);
    int found = -1;
    // One more than the square of the reach, so that a point exactly at the reach counts: at 96
    // DPI that is 50 and a distance of 7 gives 49. Among equally near points the first in the list
    // wins.
    int64_t nearest = static_cast<int64_t>(reach) * reach + 1;
    for (size_t p = 0; p < layout.places.size(); p++) {
        if (layout.places[p].x < 0)
            continue;
        int64_t dx = layout.places[p].x - x;
        int64_t dy = layout.places[p].y - y;
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            found = static_cast<int>(p);
        }
    }
    return found;
}

void OnClick(HWND window, ChartState& state, LPARAM where)
{
    // The casts to short keep the sign of the coordinates.
    int point = PointAt(window, state, static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where)));
    if (point < 0)
        return;
    // Lives on the stack, which is enough because SendMessageW returns only when the parent is
    // done; the parent must copy what it wants to keep. The chosen point does not change here:
    // that takes a ChartSetChosen.
    ChartClick click = {};
    click.header.hwndFrom = window;
    click.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    click.header.code = ChartPointClicked;
    click.point = point;
    SendMessageW(GetParent(window), WM_NOTIFY, click.header.idFrom, reinterpret_cast<LPARAM>(&click));
}

LRESULT OnChartMessage(HWND window, ChartState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case ChartSetPoints: {
        const ChartPoint* points = reinterpret_cast<const ChartPoint*>(lParam);
        // The points are copied, so the sender's array is free again afterwards. A null pointer
        // empties the chart whatever the count.
        state.points.assign(points, points + (points ? wParam : 0));
        // An index still in range stays, even if it now stands for another point; a sender that
        // replaces the points may have to choose again.
        if (state.chosen >= static_cast<int>(state.points.size()))
            state.chosen = -1;
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    }
    case ChartSetChosen:
        // -1 passed as a WPARAM comes back as -1 and clears the choice.
        state.chosen = static_cast<int>(wParam);
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    // The place in client coordinates as the chart would be drawn now. FALSE, with the caller's
    // POINT untouched, for an index out of range or a point without a time.
    case ChartGetPointPlace: {
        ChartLayout layout = LayoutOf(window, state);
        if (wParam >= layout.places.size() || layout.places[wParam].x < 0 || !lParam)
            return FALSE;
        *reinterpret_cast<POINT*>(lParam) = layout.places[wParam];
        return TRUE;
    }
    // A caller can count up from 0 until FALSE to get all labels.
    case ChartGetLabel: {
        ChartLayout layout = LayoutOf(window, state);
        if (wParam >= layout.labels.size() || !lParam)
            return FALSE;
        *reinterpret_cast<ChartLabel*>(lParam) = layout.labels[wParam];
        return TRUE;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK ChartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the switch, so it is still null during WM_NCCREATE itself.
    ChartState* state = StateOf(window);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new ChartState()));
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        // Nothing may use the state from here on; the cleared slot sends later messages to the
        // default procedure.
        delete state;
        SetWindowLongPtrW(window, 0, 0);
        return 0;
    default:
        break;
    }
    // Windows sends some messages before WM_NCCREATE, when there is no state yet.
    if (!state)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        OnPaint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased because OnPaint covers the whole client area; erasing first would
        // only flicker.
        return 1;
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        // Only the handle is kept, so the sender must keep the font alive as long as the chart
        // uses it.
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_LBUTTONDOWN:
        OnClick(window, *state, lParam);
        return 0;
    case WM_GETDLGCODE:
        // Asks for no keys, so in a dialog Tab and the arrows go on moving between the controls.
        return 0;
    case ChartSetPoints:
    case ChartSetChosen:
    case ChartGetPointPlace:
    case ChartGetLabel:
        return OnChartMessage(window, *state, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterTimeChart()
{
    static bool registered = false;
    // The redraw styles repaint the whole chart on a change of size, since every place in it
    // depends on the size.
    return RegisterControlClass(TimeChartClass, ChartProc, CS_HREDRAW | CS_VREDRAW,
                                MAKEINTRESOURCEW(32512) /* IDC_ARROW */, registered);
}

// Gives the chart as a packed DIB: the header, then directly the pixels, as 24 bits need no colour
// table. Empty when the window has no state, no client area or no buffer can be made.
std::vector<unsigned char> ChartPicture(HWND chart)
{
    std::vector<unsigned char> dib;
    const ChartState* state = StateOf(chart);
    RECT client;
    if (!state || !GetClientRect(chart, &client) || client.right <= 0 || client.bottom <= 0)
        return dib;
    HDC screen = GetDC(chart);
    Buffer buffer = MakeBuffer(screen, client.right, client.bottom, 24);
    ReleaseDC(chart, screen);
    if (!buffer.dc)
        return dib;
    DrawChart(buffer.dc, *state, client, &buffer);
    // The bits are read directly below, so pending GDI calls have to be carried out first.
    GdiFlush();
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = client.right;
    header.biHeight = client.bottom;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Must match the row length of the 24-bit buffer, as the pixels are copied in one block.
    size_t stride = (static_cast<size_t>(client.right) * 3 + 3) & ~static_cast<size_t>(3);
    header.biSizeImage = static_cast<DWORD>(stride * client.bottom);
    dib.resize(sizeof header + header.biSizeImage);
    memcpy(dib.data(), &header, sizeof header);
    memcpy(dib.data() + sizeof header, buffer.bits, header.biSizeImage);
    FreeBuffer(buffer);
    return dib;
}

// Draws the chart rounds times and returns the milliseconds of each, with making and freeing the
// buffer, the layout and the copy to the window included. If a buffer cannot be made it stops, so
// there may be fewer figures than rounds.
std::vector<double> TimeChartDrawing(HWND chart, int rounds)
{
    std::vector<double> figures;
    const ChartState* state = StateOf(chart);
    RECT client;
    if (!state || !GetClientRect(chart, &client) || client.right <= 0 || client.bottom <= 0)
        return figures;
    HDC screen = GetDC(chart);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int round = 0; round < rounds; round++) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        Buffer buffer = MakeBuffer(screen, client.right, client.bottom, 32);
        if (!buffer.dc)
            break;
        DrawChart(buffer.dc, *state, client, &buffer);
        BitBlt(screen, 0, 0, client.right, client.bottom, buffer.dc, 0, 0, SRCCOPY);
        // Makes GDI finish its pending calls inside the measured time.
        GdiFlush();
        FreeBuffer(buffer);
        QueryPerformanceCounter(&end);
        figures.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                          static_cast<double>(frequency.QuadPart));
    }
    ReleaseDC(chart, screen);
    return figures;
}
