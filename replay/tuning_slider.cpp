// Each tuning value is scaled to a percentage of its span and the percentage
// to the slider's travel. The game's values are whole numbers; the products
// are taken in double precision, left to right, and truncated toward zero,
// with the offsets and the stiffness factor as single-precision constants.
#include "tuning_slider.h"

#include "field_table.h"

namespace {

const float Scale = static_cast<float>(SliderScale);  // 40.0
const float StiffnessFactor = 0.0019073414f;  // 100 / (1.5 - 0.7) / 65536

double Percent(TuningSlider slider, int32_t v)
{
    const float fv = static_cast<float>(v);
    switch (slider) {
    case RideHeightSlider:
        return static_cast<double>(fv + 20.0f) * (100.0 / Scale);
    case StiffnessSlider:
        return static_cast<double>(fv - 45875.0f) * static_cast<double>(StiffnessFactor);
    case TravelSlider:
        return static_cast<double>(fv + 30.0f) * 1.6666666666666667;
    case ToeInSlider:
        return static_cast<double>(fv + 5.0f) * 10.0;
    case BrakeBalanceSlider:
        return static_cast<double>(fv - 30.0f) * 2.5;
    default:
        return 0.0;
    }
}

}  // namespace

int TuningSliderPos(TuningSlider slider, int32_t value)
{
    // volatile keeps x87 builds from carrying extra precision between steps.
    volatile double percent = Percent(slider, value);
    volatile double pos = percent * (Scale * 0.01);
    // Any int32 input stays far inside int's range here (|pos| < 2e6).
    return static_cast<int>(pos);
}

int ShownSliderPos(TuningSlider slider, int32_t value)
{
    int pos = TuningSliderPos(slider, value);
    if (pos < 0)
        return 0;
    if (pos > SliderScale)
        return SliderScale;
    return pos;
}

// The field table's row of slider, or null.
static const FieldRow* SliderRow(TuningSlider slider)
{
    for (const FieldRow& row : FieldRows()) {
        if (row.slider == slider)
            return &row;
    }
    return nullptr;
}

const char* TuningCaption(TuningSlider slider)
{
    const FieldRow* row = SliderRow(slider);
    return row ? row->name : "";
}
