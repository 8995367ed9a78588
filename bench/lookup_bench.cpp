// The small conversions of a load, each against a trivial baseline that
// takes the same inputs and produces output of the same shape.
#include <string.h>

#include <benchmark/benchmark.h>

#include "gear_steps.h"
#include "record_time.h"
#include "replay_summary.h"
#include "track_table.h"
#include "tuning_slider.h"

namespace {

// Inputs cycled through, so that no single value is measured alone.
const int32_t TicksTable[] = {0, 3, 64, 100, 3840, 5910, 6402, 383999, 1000000, -64};
// Identifiers that the track table does not hold, beside every one it does.
const char* const UnknownTrackIdTable[] = {"Alps", "unknown"};

// The track identifiers looked up in turn: every known one, then the
// unknown ones.
const char* TrackIdInput(size_t i)
{
    size_t known = static_cast<size_t>(TrackCount());
    return i < known ? TrackIdAt(static_cast<int>(i)) : UnknownTrackIdTable[i - known];
}

size_t TrackIdInputCount()
{
    return static_cast<size_t>(TrackCount()) + sizeof UnknownTrackIdTable / sizeof UnknownTrackIdTable[0];
}
const int32_t RatioTable[] = {-3276, -16384, -32768, 0, 3276, 19660, 32768, 3277, 65536};
const int32_t TuningValueTable[] = {-20, 0, 20, 45875, 65536, 98304, -30, 30, 50, 70};

template <typename T, size_t N>
constexpr size_t CountOf(const T (&)[N])
{
    return N;
}

void BM_FormatRecordTime(benchmark::State& state)
{
    char text[TimeTextSize];
    size_t i = 0;
    for (auto _ : state) {
        FormatRecordTime(TicksTable[i], text, sizeof text);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % CountOf(TicksTable);
    }
}
BENCHMARK(BM_FormatRecordTime);

// Baseline: copy a time text of the usual length.
void BM_FormatRecordTimeBaseline(benchmark::State& state)
{
    char text[TimeTextSize];
    size_t i = 0;
    for (auto _ : state) {
        int32_t ticks = TicksTable[i];
        benchmark::DoNotOptimize(ticks);
        memcpy(text, "01:32:34", 9);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % CountOf(TicksTable);
    }
}
BENCHMARK(BM_FormatRecordTimeBaseline);

void BM_FindTrackName(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        const char* name = FindTrackName(TrackIdInput(i));
        benchmark::DoNotOptimize(name);
        i = (i + 1) % TrackIdInputCount();
    }
}
BENCHMARK(BM_FindTrackName);

// Baseline: one comparison of the identifier with one known identifier.
void BM_FindTrackNameBaseline(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        const char* id = TrackIdInput(i);
        benchmark::DoNotOptimize(id);
        int same = strcmp(id, "alps");
        benchmark::DoNotOptimize(same);
        i = (i + 1) % TrackIdInputCount();
    }
}
BENCHMARK(BM_FindTrackNameBaseline);

void BM_FindRatioOffset(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        int index = FindRatioOffset(RatioTable[i]);
        benchmark::DoNotOptimize(index);
        i = (i + 1) % CountOf(RatioTable);
    }
}
BENCHMARK(BM_FindRatioOffset);

// Baseline: one comparison of the value with one stored value.
void BM_FindRatioOffsetBaseline(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        int32_t value = RatioTable[i];
        benchmark::DoNotOptimize(value);
        int index = value == 0 ? 10 : -1;
        benchmark::DoNotOptimize(index);
        i = (i + 1) % CountOf(RatioTable);
    }
}
BENCHMARK(BM_FindRatioOffsetBaseline);

void BM_TuningSliderPos(benchmark::State& state)
{
    size_t i = 0;
    int slider = 0;
    for (auto _ : state) {
        int pos = TuningSliderPos(static_cast<TuningSlider>(slider), TuningValueTable[i]);
        benchmark::DoNotOptimize(pos);
        i = (i + 1) % CountOf(TuningValueTable);
        slider = (slider + 1) % TuningSliderCount;
    }
}
BENCHMARK(BM_TuningSliderPos);

// Baseline: the whole-number shortcut of the ride-height slider.
void BM_TuningSliderPosBaseline(benchmark::State& state)
{
    size_t i = 0;
    int slider = 0;
    for (auto _ : state) {
        int32_t value = TuningValueTable[i];
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(slider);
        int pos = value + 20;
        benchmark::DoNotOptimize(pos);
        i = (i + 1) % CountOf(TuningValueTable);
        slider = (slider + 1) % TuningSliderCount;
    }
}
BENCHMARK(BM_TuningSliderPosBaseline);

}  // namespace
