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
