#include "shell/commands/SelectionAdjustPrompt.h"

#include "foundation/geometry/LNumeric.h"

#include <algorithm>

namespace {

// The rounded amount, never below 0.
int32_t WholePixels(float amount)
{
    const double rounded = RoundFloat(amount);
    return rounded > 0.0 ? static_cast<int32_t>(std::min(rounded, 2147483647.0)) : 0;
}

} // namespace

SelectionAdjustPrompt MakeSelectionAdjustPrompt(bool expand, const LRectF& bounds, float canvasWidth,
                                                float canvasHeight, bool shortPrompts, bool shrinkWording)
{
    SelectionAdjustPrompt prompt;
    if (expand) {
        prompt.title = L"Expand Selection";
        const float across = std::min(bounds.left, canvasWidth - bounds.right);
        const float down = std::min(bounds.top, canvasHeight - bounds.bottom);
        if (!(across > 0.0f) || !(down > 0.0f)) {
            prompt.outsideCanvas = true;
            return prompt;
        }
        prompt.prompt =
                shortPrompts ? L"Expand selection by: " : L"How many pixels do you wish to expand the selection by?";
        prompt.maximum = WholePixels(std::min(across, down) - 1.0f);
        return prompt;
    }
    if (shrinkWording) {
        prompt.title = L"Shrink Selection";
        prompt.prompt =
                shortPrompts ? L"Shrink selection by: " : L"How many pixels do you wish to shrink the selection by?";
    } else {
        prompt.title = L"Contract Selection";
        prompt.prompt = shortPrompts ? L"Contract selection by: "
                                     : L"How many pixels do you wish to contract the selection by?";
    }
    const float side = std::min(bounds.right - bounds.left, bounds.bottom - bounds.top);
    prompt.maximum = WholePixels((side - 4.0f) * 0.5f);
    return prompt;
}
