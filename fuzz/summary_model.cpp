#include "summary_model.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "caption.h"
#include "shown_text.h"

using namespace Layout;

namespace {

// The gears in the window's order: 1st to 6th, reverse, final drive.
const long GearOffsetTable[GearCount] = {
    FirstGear, FirstGear + 4, FirstGear + 8, FirstGear + 12, FirstGear + 16, FirstGear + 20,
    ReverseGear, FinalDrive,
};

const char* const DirectionTextTable[4] = {"Forward", "Backward", "Forward/Mirrored",
                                           "Backward/Mirrored"};

uint32_t BytesAt(const uint8_t* data, size_t size, long offset, int width, bool* complete)
{
    uint32_t v = 0;
    bool whole = true;
    for (int i = 0; i < width; i++) {
        size_t at = static_cast<size_t>(offset) + i;
        uint32_t b = 0;
        if (at < size)
            b = data[at];
        else
            whole = false;
        v |= b << (8 * i);
    }
    if (complete)
        *complete = whole;
    return v;
}

int32_t Int32At(const uint8_t* data, size_t size, long offset, bool* complete = nullptr)
{
    return static_cast<int32_t>(BytesAt(data, size, offset, 4, complete));
}

int16_t Int16At(const uint8_t* data, size_t size, long offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(BytesAt(data, size, offset, 2, nullptr)));
}

int8_t Int8At(const uint8_t* data, size_t size, long offset)
{
    return static_cast<int8_t>(static_cast<uint8_t>(BytesAt(data, size, offset, 1, nullptr)));
}

// The text at offset: up to width bytes, to the first NUL or the end of
// the data, into text (of at least width + 1 chars).
void TextAt(const uint8_t* data, size_t size, long offset, int width, char* text)
{
    int i = 0;
    for (; i < width; i++) {
        size_t at = static_cast<size_t>(offset) + i;
        if (at >= size || data[at] == 0)
            break;
        text[i] = static_cast<char>(data[at]);
    }
    text[i] = '\0';
}

// A text field of the summary (fieldSize chars) against the text at offset:
// terminated within its size, and the same chars.
void RequireTextAt(const char* field, size_t fieldSize, const uint8_t* data, size_t size, long offset,
                   int width, const char* what)
{
    Require(memchr(field, '\0', fieldSize) != nullptr, what);
    int i = 0;
    for (; i < width; i++) {
        size_t at = static_cast<size_t>(offset) + i;
        if (at >= size || data[at] == 0)
            break;
        Require(field[i] == static_cast<char>(data[at]), what);
    }
    Require(field[i] == '\0', what);
}

void RequireText(const char* field, size_t fieldSize, const char* want, const char* what)
{
    Require(memchr(field, '\0', fieldSize) != nullptr, what);
    Require(strcmp(want, field) == 0, what);
}

// The labels of the stored ratio adjustments, made once: m steps of 0.05
// (m from -10 to 10) are stored as m * 65536 / 20, truncated toward zero.
struct RatioLabel {
    int32_t value;
    char label[8];
};

struct RatioLabels {
    RatioLabel table[21];
};

RatioLabels MakeRatioLabels()
{
    RatioLabels labels;
    for (int m = -10; m <= 10; m++) {
        RatioLabel& r = labels.table[m + 10];
        r.value = m * 65536 / 20;
        int hundredths = abs(m) * 5;
        snprintf(r.label, sizeof r.label, "%s%d.%02d", m < 0 ? "-" : "", hundredths / 100, hundredths % 100);
    }
    return labels;
}

// The label of value, or "" when it is not one of them.
const char* RatioLabelOf(int32_t value)
{
    static const RatioLabels RatioLabelTable = MakeRatioLabels();
    for (const RatioLabel& r : RatioLabelTable.table) {
        if (r.value == value)
            return r.label;
    }
    return "";
}

}  // namespace

void Require(bool ok, const char* what)
{
    if (ok)
        return;
    fprintf(stderr, "tarvik fuzz check failed: %s\n", what);
    abort();
}

void CheckSummaryMatchesBytes(const uint8_t* d, size_t n, const ReplaySummary& s)
{
    RequireTextAt(s.driverName, sizeof s.driverName, d, n, DriverName, DriverNameWidth, "driver name");
    RequireTextAt(s.carName, sizeof s.carName, d, n, CarName, CarNameWidth, "car name");

    char id[TrackIdWidth + 1];
    TextAt(d, n, TrackId, TrackIdWidth, id);
    const char* known = FindTrackName(id);
    RequireText(s.trackName, sizeof s.trackName, known ? known : id, "track name");

    int32_t mirrored = Int32At(d, n, MirroredFlag);
    int32_t backward = Int32At(d, n, BackwardFlag);
    bool flagsKnown = (mirrored == 0 || mirrored == 1) && (backward == 0 || backward == 1);
    if (flagsKnown) {
        Require(s.direction != nullptr, "direction missing");
        Require(strcmp(s.direction, DirectionTextTable[mirrored * 2 + backward]) == 0,
                "direction text");
    } else {
        Require(s.direction == nullptr, "direction from flags that are not 0 or 1");
    }

    char laps[16];
    snprintf(laps, sizeof laps, "%d", static_cast<int>(Int32At(d, n, Laps)));
    Require(LapsText(s) == laps, "laps text");

    bool stopped = false;
    for (int k = 0; k < GearCount; k++) {
        const char* label = "";
        if (!stopped) {
            bool complete = false;
            int32_t value = Int32At(d, n, GearOffsetTable[k], &complete);
            label = complete ? RatioLabelOf(value) : "";
            stopped = !*label;
        }
        Require(GearLabel(s, k) == label, "gear label");
    }

    Require(s.timeTableSelector == Int32At(d, n, TimeTableSelector), "time-table selector");
    Require(s.downforceLeft == Int32At(d, n, DownforceLeft), "downforce left");
    Require(s.downforceRight == Int32At(d, n, DownforceRight), "downforce right");
    Require(s.tirePressureLeft == Int32At(d, n, TirePressureLeft), "tire pressure left");
    Require(s.tirePressureRight == Int32At(d, n, TirePressureRight), "tire pressure right");
    Require(s.stiffness == Int32At(d, n, Stiffness), "stiffness");
    Require(s.brakeBalance == Int16At(d, n, BrakeBalance), "brake balance");
    Require(s.rideHeight == Int16At(d, n, RideHeight), "ride height");
    Require(s.travel == Int16At(d, n, Travel), "travel");
    Require(s.toeIn == Int16At(d, n, ToeIn), "toe-in");
    Require(s.automaticFlag == Int8At(d, n, AutomaticFlag), "automatic flag");
    Require(s.damageFlag == Int8At(d, n, DamageFlag), "damage flag");

    long times = s.timeTableSelector != 0 ? FirstTimes : SecondTimes;
    for (int k = 0; k < RecordCount; k++) {
        const RecordEntry& r = s.records[k];
        Require(r.ticks == Int32At(d, n, times + 4 * k), "record ticks");
        RequireTextAt(r.name, sizeof r.name, d, n, RecordNames + RecordTextWidth * k, RecordTextWidth,
                      "record name");
        RequireTextAt(r.car, sizeof r.car, d, n, RecordCars + RecordTextWidth * k, RecordTextWidth,
                      "record car");
    }
}

void CheckRecordTime(int32_t ticks, bool cut)
{
    char full[TimeTextSize];
    FormatRecordTime(ticks, full, sizeof full);
    Require(memchr(full, '\0', sizeof full) != nullptr, "time text not terminated");

    // [-]MM..:SS:HH with at least two digits of minutes.
    const char* p = full;
    bool negative = *p == '-';
    if (negative)
        p++;
    long long minutes = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        minutes = minutes * 10 + (*p++ - '0');
        digits++;
    }
    Require(digits >= 2 && (digits == 2 || full[negative ? 1 : 0] != '0'), "minutes digits");
    Require(strlen(p) == 6 && p[0] == ':' && p[3] == ':', "time text shape");
    for (int i : {1, 2, 4, 5})
        Require(p[i] >= '0' && p[i] <= '9', "time text digits");
    int seconds = (p[1] - '0') * 10 + (p[2] - '0');
    int hundredths = (p[4] - '0') * 10 + (p[5] - '0');
    Require(seconds < 60, "seconds below 60");

    // ticks * 1.5625 is exact in double precision.
    long long want = static_cast<long long>(static_cast<double>(ticks) * 1.5625);
    long long got = minutes * 6000 + seconds * 100 + hundredths;
    Require(negative == (want < 0), "time text sign");
    Require(got == (want < 0 ? -want : want), "time text value");

    if (!cut)
        return;
    size_t length = strlen(full);
    for (int size = 0; size <= static_cast<int>(length) + 1; size++) {
        char buffer[TimeTextSize + 8];
        memset(buffer, 'Z', sizeof buffer);
        FormatRecordTime(ticks, buffer, size);
        for (size_t i = static_cast<size_t>(size); i < sizeof buffer; i++)
            Require(buffer[i] == 'Z', "time text written past its buffer");
        if (size == 0)
            continue;
        size_t kept = length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1);
        Require(strlen(buffer) == kept && memcmp(buffer, full, kept) == 0, "cut time text");
    }
}

void CheckCaption(const char* path)
{
    char caption[CaptionSize + 8];
    memset(caption, 'Z', sizeof caption);
    FormatCaption(path, caption);
    for (size_t i = CaptionSize; i < sizeof caption; i++)
        Require(caption[i] == 'Z', "caption written past its buffer");
    Require(memchr(caption, '\0', CaptionSize) != nullptr, "caption not terminated");

    const char* name = FileNameOnly(path);
    Require(name >= path && name <= path + strlen(path), "file name outside the path");
    Require(name == path || name[-1] == CaptionSeparator, "file name not after a separator");
    Require(strchr(name, CaptionSeparator) == nullptr, "file name holds a separator");

    std::string text = caption;
    std::string head = "Tarvik : [";
    Require(text.compare(0, head.size(), head) == 0 && text.back() == ']', "caption frame");
    std::string shown = text.substr(head.size(), text.size() - head.size() - 1);
    size_t length = strlen(name);
    if (length + head.size() + 1 < CaptionSize) {
        Require(shown == name, "caption of a name that fits");
        return;
    }
    // Shortened: a start and an end of the name with "..." between (the
    // name itself may hold "...", so look for any such split).
    Require(text.size() == CaptionSize - 1, "shortened caption fills the buffer");
    size_t prefix = 0;
    while (prefix < shown.size() && prefix < length && shown[prefix] == name[prefix])
        prefix++;
    size_t suffix = 0;
    while (suffix < shown.size() && suffix < length &&
           shown[shown.size() - 1 - suffix] == name[length - 1 - suffix])
        suffix++;
    bool split = false;
    for (size_t kept = 1; kept <= prefix && kept + 4 <= shown.size() && !split; kept++) {
        size_t tail = shown.size() - kept - 3;
        split = tail <= suffix && shown.compare(kept, 3, "...") == 0;
    }
    Require(split, "shortened caption keeps the name's start and end around ...");
}

bool IsValidUtf8(const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; i++) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += more;
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}
