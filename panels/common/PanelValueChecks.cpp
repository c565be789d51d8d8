#include "panels/common/PanelValueChecks.h"

#include "ui/window/LWindow.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

constexpr int kRangeEditId = 3001;

// The signed integer at the start of the edit's text; 0 when the text does not begin with one.
long ReadEditInteger(const LWindow& window, int editId)
{
    wchar_t text[260] = {};
    window.GetItemText(editId, text);
    return std::wcstol(text, nullptr, 10);
}

} // namespace

bool IsDialogIntInRange(const LWindow& window, int spinId, int minimum, int maximum)
{
    const long value = ReadEditInteger(window, spinId + 1);
    return value >= minimum && value <= maximum;
}

bool ClampSpinValue(LWindow& window, int spinId, int minimum, int maximum)
{
    const long value = ReadEditInteger(window, spinId + 1);
    if (value < minimum) {
        window.SetSpinPos(spinId, minimum);
        return false;
    }
    if (value > maximum) {
        window.SetSpinPos(spinId, maximum);
        return false;
    }
    return true;
}

bool IsIntegerText(const LWindow& window, int spinId)
{
    wchar_t text[260] = {};
    window.GetItemText(spinId + 1, text);
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] >= L'0' && text[i] <= L'9')
            continue;
        if (i == 0 && text[i] == L'-')
            continue;
        return false;
    }
    return true;
}

bool IsEditNumberInRange(const LWindow& window, const PanelNumberRange& range)
{
    wchar_t text[260] = {};
    window.GetItemText(kRangeEditId, text);
    const double value = std::wcstod(text, nullptr);
    return value >= range.minimum && value <= range.maximum;
}

uint8_t PercentToAlpha(int percent)
{
    const double alpha = std::round(percent * 0.01 * 255.0);
    return static_cast<uint8_t>(alpha < 0.0 ? 0.0 : alpha > 255.0 ? 255.0 : alpha);
}

void SelectEnteredField(const LWindow& window, int editId)
{
    if (HWND edit = window.Handle() ? window.Item(editId) : nullptr)
        PostMessageW(edit, EM_SETSEL, 0, -1);
}
