// Slider positions for tuning values, before and after the slider's clamp.
#include <gtest/gtest.h>
#include <limits.h>

#include "tuning_slider.h"

namespace {

struct SliderCase {
    TuningSlider slider;
    int32_t value;
    int pos;    // as computed
    int shown;  // as the 0..40 slider shows it
};

const SliderCase SliderCaseTable[] = {
    {RideHeightSlider, -20, 0, 0},
    {RideHeightSlider, 0, 20, 20},
    {RideHeightSlider, 20, 40, 40},
    {RideHeightSlider, 25, 45, 40},
    {RideHeightSlider, -21, -1, 0},
    {RideHeightSlider, -4, 16, 16},
    {StiffnessSlider, 45875, 0, 0},
    {StiffnessSlider, 65536, 15, 15},
    {StiffnessSlider, 98304, 40, 40},
    {StiffnessSlider, 0, -34, 0},
    {StiffnessSlider, 72089, 19, 19},
    {StiffnessSlider, INT32_MAX, 1638358, 40},
    {StiffnessSlider, INT32_MIN, -1638428, 0},
    {TravelSlider, -30, 0, 0},
    {TravelSlider, -27, 2, 2},
    {TravelSlider, 0, 20, 20},
    {TravelSlider, 30, 40, 40},
    {TravelSlider, 31, 40, 40},
    {TravelSlider, 32767, 21864, 40},
    {ToeInSlider, -5, 0, 0},
    {ToeInSlider, 0, 20, 20},
    {ToeInSlider, 5, 40, 40},
    {ToeInSlider, -32768, -131052, 0},
    {BrakeBalanceSlider, 30, 0, 0},
    {BrakeBalanceSlider, 50, 20, 20},
    {BrakeBalanceSlider, 70, 40, 40},
    {BrakeBalanceSlider, 0, -30, 0},
    {BrakeBalanceSlider, 100, 70, 40},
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
