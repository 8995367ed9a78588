// Positions of the five tuning sliders for the stored tuning values.
#ifndef TARVIK_TUNING_SLIDER_H
#define TARVIK_TUNING_SLIDER_H

#include <stdint.h>

// The sliders run from 0 to SliderScale.
constexpr int SliderScale = 40;

enum TuningSlider {
    RideHeightSlider,    // int16, -20 .. +20 fills the slider
    StiffnessSlider,     // int32 16.16, 0.7 .. 1.5 fills the slider
    TravelSlider,        // int16, -30 .. +30
    ToeInSlider,         // int16, -5 .. +5
    BrakeBalanceSlider,  // int16, 30 .. 70
    TuningSliderCount
};

// The position for value, truncated toward zero but not clamped: values
// outside the slider's span give positions outside 0 .. SliderScale.
int TuningSliderPos(TuningSlider slider, int32_t value);

// The position as the slider shows it: clamped into 0 .. SliderScale.
int ShownSliderPos(TuningSlider slider, int32_t value);

// The slider's caption in the window ("Shocks - Ride Height", ...).
const char* TuningCaption(TuningSlider slider);

#endif
