#include "shell/dialogs/DialogChecks.h"

#include <cwchar>

DialogRefusal CheckContentExpandAmount(int64_t amount, bool heightMode, int maximum)
{
    DialogRefusal refusal;
    const int item = heightMode ? 106 : 103;
    if (amount < 0) {
        refusal.text = L"You must enter a positive number";
        refusal.item = item;
    } else if (amount > maximum) {
        swprintf(refusal.buffer, 128, L"Can only adjust up to %d pixels", maximum);
        refusal.text = refusal.buffer;
        refusal.item = item;
    }
    return refusal;
}

DialogRefusal CheckResizeSize(uint32_t& width, uint32_t& height, const ImageMemoryRule& rule)
{
    DialogRefusal refusal;
    if (width == 0) {
        refusal.text = L"You must select a width greater than zero.";
        refusal.item = 103;
    } else if (height == 0) {
        refusal.text = L"You must select a height greater than zero.";
        refusal.item = 106;
    } else if (rule.isAffordable && !rule.isAffordable(width, height)) {
        refusal.text = L"Your selected size is too large, you do not have enough available memory. Size has been "
                       L"reduced to fit available memory";
        refusal.item = 103;
        if (rule.shrink)
            rule.shrink(width, height);
    }
    return refusal;
}
