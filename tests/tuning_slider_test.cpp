// Slider positions for tuning values, before and after the slider's clamp.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>

#include "tuning_slider.h"

namespace {

struct SliderCase {
    TuningSlider slider;
    int32_t value;
    int pos;    // as computed
    int shown;  // as the 0..40 slider shows it
};

// Expected positions, worked out apart from the program: each step of the
// formulas rounded exactly to its precision (single or double, to nearest,
// ties to even), then truncated toward zero. For each slider: both ends of
// its span, the values either side of where the position changes, and the
// extremes of the stored type. The 32-bit Windows build runs this table too
// (under Wine), so both builds must give these numbers.
const SliderCase SliderCaseTable[] = {
    // Ride height, int16, -20 .. 20: one position per whole number.
    {RideHeightSlider, INT16_MIN, -32748, 0},
    {RideHeightSlider, -21, -1, 0},
    {RideHeightSlider, -20, 0, 0},
    {RideHeightSlider, -19, 1, 1},
    {RideHeightSlider, -4, 16, 16},
    {RideHeightSlider, 0, 20, 20},
    {RideHeightSlider, 19, 39, 39},
    {RideHeightSlider, 20, 40, 40},
    {RideHeightSlider, 21, 41, 40},
    {RideHeightSlider, 25, 45, 40},
    {RideHeightSlider, INT16_MAX, 32787, 40},

    // Travel, int16, -30 .. 30: two positions per three whole numbers.
    // -31 gives -0.67, truncated toward zero to 0; -32 gives -1.33.
    {TravelSlider, INT16_MIN, -21825, 0},
    {TravelSlider, -33, -2, 0},
    {TravelSlider, -32, -1, 0},
    {TravelSlider, -31, 0, 0},
    {TravelSlider, -30, 0, 0},
    {TravelSlider, -29, 0, 0},
    {TravelSlider, -28, 1, 1},
    {TravelSlider, -27, 2, 2},
    {TravelSlider, 0, 20, 20},
    {TravelSlider, 28, 38, 38},
    {TravelSlider, 29, 39, 39},
    {TravelSlider, 30, 40, 40},
    {TravelSlider, 31, 40, 40},
    {TravelSlider, 32, 41, 40},
    {TravelSlider, INT16_MAX, 21864, 40},

    // Toe-in, int16, -5 .. 5: four positions per whole number.
    {ToeInSlider, INT16_MIN, -131052, 0},
    {ToeInSlider, -6, -4, 0},
    {ToeInSlider, -5, 0, 0},
    {ToeInSlider, -4, 4, 4},
    {ToeInSlider, 0, 20, 20},
    {ToeInSlider, 4, 36, 36},
    {ToeInSlider, 5, 40, 40},
    {ToeInSlider, 6, 44, 40},
    {ToeInSlider, INT16_MAX, 131088, 40},

    // Brake balance, int16, 30 .. 70: one position per whole number.
    {BrakeBalanceSlider, INT16_MIN, -32798, 0},
    {BrakeBalanceSlider, 0, -30, 0},
    {BrakeBalanceSlider, 29, -1, 0},
    {BrakeBalanceSlider, 30, 0, 0},
    {BrakeBalanceSlider, 31, 1, 1},
    {BrakeBalanceSlider, 50, 20, 20},
    {BrakeBalanceSlider, 69, 39, 39},
    {BrakeBalanceSlider, 70, 40, 40},
    {BrakeBalanceSlider, 71, 41, 40},
    {BrakeBalanceSlider, 100, 70, 40},
    {BrakeBalanceSlider, INT16_MAX, 32737, 40},

    // Stiffness, int32 16.16, 45875 (0.7) .. 98304 (1.5): about 1310.7
    // values per position. Below the span, then for each position of the
    // slider and the one past it: the last value before it, the first at it.
    {StiffnessSlider, INT32_MIN, -1638428, 0},
    {StiffnessSlider, 0, -34, 0},
    {StiffnessSlider, 43253, -2, 0}, {StiffnessSlider, 43254, -1, 0},
    {StiffnessSlider, 44564, -1, 0}, {StiffnessSlider, 44565, 0, 0},
    {StiffnessSlider, 45875, 0, 0},
    {StiffnessSlider, 47185, 0, 0}, {StiffnessSlider, 47186, 1, 1},
    {StiffnessSlider, 48496, 1, 1}, {StiffnessSlider, 48497, 2, 2},
    {StiffnessSlider, 49807, 2, 2}, {StiffnessSlider, 49808, 3, 3},
    {StiffnessSlider, 51117, 3, 3}, {StiffnessSlider, 51118, 4, 4},
    {StiffnessSlider, 52428, 4, 4}, {StiffnessSlider, 52429, 5, 5},
    {StiffnessSlider, 53739, 5, 5}, {StiffnessSlider, 53740, 6, 6},
    {StiffnessSlider, 55050, 6, 6}, {StiffnessSlider, 55051, 7, 7},
    {StiffnessSlider, 56360, 7, 7}, {StiffnessSlider, 56361, 8, 8},
    {StiffnessSlider, 57671, 8, 8}, {StiffnessSlider, 57672, 9, 9},
    {StiffnessSlider, 58982, 9, 9}, {StiffnessSlider, 58983, 10, 10},
    {StiffnessSlider, 60292, 10, 10}, {StiffnessSlider, 60293, 11, 11},
    {StiffnessSlider, 61603, 11, 11}, {StiffnessSlider, 61604, 12, 12},
    {StiffnessSlider, 62914, 12, 12}, {StiffnessSlider, 62915, 13, 13},
    {StiffnessSlider, 64225, 13, 13}, {StiffnessSlider, 64226, 14, 14},
    {StiffnessSlider, 65535, 14, 14}, {StiffnessSlider, 65536, 15, 15},
    {StiffnessSlider, 66846, 15, 15}, {StiffnessSlider, 66847, 16, 16},
    {StiffnessSlider, 68157, 16, 16}, {StiffnessSlider, 68158, 17, 17},
    {StiffnessSlider, 69468, 17, 17}, {StiffnessSlider, 69469, 18, 18},
    {StiffnessSlider, 70778, 18, 18}, {StiffnessSlider, 70779, 19, 19},
    {StiffnessSlider, 72089, 19, 19}, {StiffnessSlider, 72090, 20, 20},
    {StiffnessSlider, 73400, 20, 20}, {StiffnessSlider, 73401, 21, 21},
    {StiffnessSlider, 74710, 21, 21}, {StiffnessSlider, 74711, 22, 22},
    {StiffnessSlider, 76021, 22, 22}, {StiffnessSlider, 76022, 23, 23},
    {StiffnessSlider, 77332, 23, 23}, {StiffnessSlider, 77333, 24, 24},
    {StiffnessSlider, 78643, 24, 24}, {StiffnessSlider, 78644, 25, 25},
    {StiffnessSlider, 79953, 25, 25}, {StiffnessSlider, 79954, 26, 26},
    {StiffnessSlider, 81264, 26, 26}, {StiffnessSlider, 81265, 27, 27},
    {StiffnessSlider, 82575, 27, 27}, {StiffnessSlider, 82576, 28, 28},
    {StiffnessSlider, 83886, 28, 28}, {StiffnessSlider, 83887, 29, 29},
    {StiffnessSlider, 85196, 29, 29}, {StiffnessSlider, 85197, 30, 30},
    {StiffnessSlider, 86507, 30, 30}, {StiffnessSlider, 86508, 31, 31},
    {StiffnessSlider, 87818, 31, 31}, {StiffnessSlider, 87819, 32, 32},
    {StiffnessSlider, 89128, 32, 32}, {StiffnessSlider, 89129, 33, 33},
    {StiffnessSlider, 90439, 33, 33}, {StiffnessSlider, 90440, 34, 34},
    {StiffnessSlider, 91750, 34, 34}, {StiffnessSlider, 91751, 35, 35},
    {StiffnessSlider, 93061, 35, 35}, {StiffnessSlider, 93062, 36, 36},
    {StiffnessSlider, 94371, 36, 36}, {StiffnessSlider, 94372, 37, 37},
    {StiffnessSlider, 95682, 37, 37}, {StiffnessSlider, 95683, 38, 38},
    {StiffnessSlider, 96993, 38, 38}, {StiffnessSlider, 96994, 39, 39},
    {StiffnessSlider, 98303, 39, 39}, {StiffnessSlider, 98304, 40, 40},
    {StiffnessSlider, 99614, 40, 40}, {StiffnessSlider, 99615, 41, 40},
    {StiffnessSlider, INT32_MAX, 1638358, 40},
    // Past 2^24 the value is first rounded to single precision (45469049 to
    // 45469048), and on these the rounding moves the product across a whole
    // number: 34654.9989 where the unrounded value would give 34655.0004.
    // Arithmetic that keeps more precision than the formulas state (the x87
    // registers) lands one position off on each of them.
    {StiffnessSlider, 45469049, 34654, 40},
    {StiffnessSlider, -61530671, -46979, 0},
    {StiffnessSlider, 2146749900, 1637799, 40},
    {StiffnessSlider, -2147270305, -1638265, 0},
};

TEST(TuningSlider, Positions)
{
    for (const SliderCase& c : SliderCaseTable) {
        EXPECT_EQ(TuningSliderPos(c.slider, c.value), c.pos) << c.slider << " " << c.value;
        EXPECT_EQ(ShownSliderPos(c.slider, c.value), c.shown) << c.slider << " " << c.value;
    }
}

TEST(TuningSlider, WholeNumbersMapAsTheSimpleFormulas)
{
    // Over the game's whole-number ranges the products land on exactly the
    // simple forms: no value is truncated one step too low.
    for (int v = -20; v <= 20; v++)
        EXPECT_EQ(TuningSliderPos(RideHeightSlider, v), v + 20) << v;
    for (int v = -30; v <= 30; v++)
        EXPECT_EQ(TuningSliderPos(TravelSlider, v), (v + 30) * 2 / 3) << v;
    for (int v = -5; v <= 5; v++)
        EXPECT_EQ(TuningSliderPos(ToeInSlider, v), (v + 5) * 4) << v;
    for (int v = 30; v <= 70; v++)
        EXPECT_EQ(TuningSliderPos(BrakeBalanceSlider, v), v - 30) << v;
}

}  // namespace
