// The condition table of the refused commands and the order in which their conditions are explained.
#include "shell/commands/CommandConditions.h"

#include <cwchar>
#include <initializer_list>

namespace {

constexpr uint32_t Bits(std::initializer_list<int> conditions)
{
    uint32_t bits = 0;
    for (int k : conditions)
        bits |= 1u << k;
    return bits;
}

// Runs of ids that share one condition set.
struct ConditionRun {
    uint16_t first;
    uint16_t last;
    uint32_t set;
};

constexpr uint32_t kOnlyOpen = 1u; // condition 0

constexpr ConditionRun kConditionRuns[] = {
        {2002, 2002, Bits({0, 1})},
        {2003, 2004, kOnlyOpen},
        {2006, 2006, kOnlyOpen},
        {2020, 2020, kOnlyOpen},
        {2031, 2031, Bits({0, 5, 6, 8})},
        {2032, 2032, Bits({0, 5, 17})},
        {2034, 2034, Bits({0, 4})},
        {2036, 2036, Bits({0, 1, 2})},
        {2037, 2037, Bits({0, 1, 3})},
        {2038, 2038, Bits({0, 5, 6, 8})},
        {2039, 2040, kOnlyOpen},
        {2042, 2042, Bits({0, 5, 6, 19, 26, 28})},
        {2052, 2052, Bits({0, 5})},
        {2053, 2054, kOnlyOpen},
        {2056, 2061, kOnlyOpen},
        {2063, 2073, kOnlyOpen},
        {2076, 2076, Bits({0, 5})},
        {2088, 2088, Bits({0, 11, 12})},
        {2089, 2089, Bits({0, 5, 6, 18})},
        {2111, 2113, kOnlyOpen},
        {2135, 2135, Bits({0, 8})},
        {2141, 2141, kOnlyOpen},
        {2142, 2142, Bits({0, 5, 15})},
        {2143, 2144, Bits({0, 5, 15, 29})},
        {2148, 2148, kOnlyOpen},
        {2160, 2161, kOnlyOpen},
        {2163, 2163, kOnlyOpen},
        {2171, 2173, kOnlyOpen},
        {2176, 2177, kOnlyOpen},
        {2180, 2180, Bits({0, 5, 7, 10})},
        {2181, 2181, Bits({0, 5, 10})},
        {2182, 2182, Bits({0, 5, 6, 12, 13, 18})},
        {2183, 2184, Bits({0, 5, 6, 19, 26, 28})},
        {2185, 2185, Bits({0, 5, 6, 25})},
        {2186, 2186, Bits({0, 5, 6, 12, 20})},
        {2187, 2187, Bits({0, 5, 6, 12, 21})},
        {2188, 2188, Bits({0, 5, 12, 18, 22})},
        {2189, 2189, Bits({0, 5, 12, 18, 23})},
        {2192, 2192, Bits({0, 5, 13, 14})},
        {2208, 2208, kOnlyOpen},
        {2212, 2212, kOnlyOpen},
        {2227, 2227, kOnlyOpen},
        {2231, 2231, kOnlyOpen},
        {2237, 2237, Bits({0, 16})},
        {2240, 2240, Bits({0, 9})},
        {2242, 2242, kOnlyOpen},
        {2243, 2243, Bits({0, 5, 14, 24})},
        {2252, 2252, kOnlyOpen},
        {2261, 2261, kOnlyOpen},
        {2267, 2267, kOnlyOpen},
        {2270, 2270, Bits({0, 5, 6, 7})},
        {2271, 2271, Bits({0, 8})},
        {2272, 2272, kOnlyOpen},
        {2273, 2273, Bits({0, 5, 17})},
        {2276, 2276, kOnlyOpen},
        {2278, 2278, Bits({0, 5, 6, 12, 18})},
        {2284, 2284, kOnlyOpen},
        {2286, 2289, kOnlyOpen},
        {2291, 2291, Bits({0, 5, 17})},
};

// How a condition fires and what it says. Conditions 10 and 18 fire whenever they are in the set and
// choose their text by the flag (textWhenZero); 24 and 25 fire when their flag is 0.
enum class Fires : uint8_t { OnOne, OnZero, Always };

struct ConditionText {
    int condition;
    int partner; // a second flag that fires the same explanation (15 with 29, 19 with 28), or -1
    Fires fires;
    const wchar_t* text;
    int anchor; // 0: the command's own button
    int tab;
    const wchar_t* textWhenZero; // Always: the text when the flag is 0
    int anchorWhenZero;
};

constexpr int kOwnButton = 0;

// In the order of the walk.
constexpr ConditionText kConditionTexts[] = {
        {0, -1, Fires::OnOne, L"Create New project to start using %s", 2005, 1, nullptr, 0},
        {1, -1, Fires::OnOne, L"No changes detected to use %s", kOwnButton, 0, nullptr, 0},
        {2, -1, Fires::OnOne, L"No changes detected to Undo", kOwnButton, 0, nullptr, 0},
        {3, -1, Fires::OnOne, L"No changes detected to Redo", kOwnButton, 0, nullptr, 0},
        {4, -1, Fires::OnOne, L"No copied elements to Paste", 2032, 1, nullptr, 0},
        {5, -1, Fires::OnOne, L"Add Draw/Shape elements to use %s", 2212, 1, nullptr, 0},
        {17, -1, Fires::OnOne, L"No visible elements to use %s", kOwnButton, 0, nullptr, 0},
        {6, -1, Fires::OnOne, L"Please select an element to start using %s", 2057, 3, nullptr, 0},
        {7, -1, Fires::OnOne, L"Please select two or more elements to start using %s", 2057, 3, nullptr, 0},
        {8, -1, Fires::OnOne, L"Please select an area to start using %s", 2058, 3, nullptr, 0},
        {9, -1, Fires::OnOne, L"Project not zoomed in enough to use %s", 2240, 3, nullptr, 0},
        {10, -1, Fires::Always, L"Please select grouped elements to start using %s", 2057, 3,
         L"Selection is already grouped", kOwnButton},
        {11, -1, Fires::OnOne, L"Please add a shape element to start using %s", 2063, 2, nullptr, 0},
        {12, -1, Fires::OnOne, L"Please select a shape element to start using %s", 2057, 3, nullptr, 0},
        {13, -1, Fires::OnOne, L"Add an Image to start using %s", 2006, 1, nullptr, 0},
        {14, -1, Fires::OnOne, L"Select an Image to start using %s", 2057, 3, nullptr, 0},
        {15, 29, Fires::OnOne, L"Please select two overlapping elements to use %s", 2057, 3, nullptr, 0},
        {16, -1, Fires::OnOne, L"Please add a shape to the current layer to use %s", 2063, 2, nullptr, 0},
        {20, -1, Fires::OnOne, L"Shadow effect is already added", kOwnButton, 0, nullptr, 0},
        {21, -1, Fires::OnOne, L"Bevel and Emboss effect is already added", kOwnButton, 0, nullptr, 0},
        {22, -1, Fires::OnOne, L"Inner glow effect is already added", kOwnButton, 0, nullptr, 0},
        {23, -1, Fires::OnOne, L"Outer glow effect is already added", kOwnButton, 0, nullptr, 0},
        {18, -1, Fires::Always, L"Please select a Shape element to use %s", 2057, 3,
         L"Please select a drawing stroke element to use %s", 2057},
        {19, 28, Fires::OnOne, L"Please select a Draw element to use %s", 2057, 3, nullptr, 0},
        {26, -1, Fires::OnOne, L"Cannot use %s tool while modifying element path", kOwnButton, 0, nullptr, 0},
        {25, -1, Fires::OnZero, L"Please select a shape, image or a text element", 2057, 3, nullptr, 0},
        {24, -1, Fires::OnZero, L"Sketch Effect is already added", kOwnButton, 6, nullptr, 0},
};

constexpr const wchar_t* kAreaInCanvasText = L"Please make a selection in the canvas to start using %s";

// The message with the usage name for its one "%s"; texts without it stand as they are.
void FormatConditionText(wchar_t (&out)[260], const wchar_t* text, const wchar_t* usageName)
{
    const wchar_t* mark = std::wcsstr(text, L"%s");
    if (!mark) {
        std::swprintf(out, 260, L"%ls", text);
        return;
    }
    std::swprintf(out, 260, L"%.*ls%ls%ls", static_cast<int>(mark - text), text, usageName ? usageName : L"", mark + 2);
}

} // namespace

void PresetConditionsWithoutDocument(CommandConditionFlags& flags)
{
    flags = CommandConditionFlags();
    flags.flag[0] = 1;
}

void PresetConditionsWithoutLayer(CommandConditionFlags& flags)
{
    flags = CommandConditionFlags();
    for (int k = 1; k <= 17; ++k)
        flags.flag[k] = k == 7 ? 0 : 1;
}

uint32_t CommandConditionSet(int command)
{
    for (const ConditionRun& run : kConditionRuns)
        if (command >= run.first && command <= run.last)
            return run.set;
    return 0;
}

bool FindCommandExplanation(int command, const wchar_t* usageName, const CommandConditionFlags& flags,
                            CommandExplanation& out)
{
    out = CommandExplanation();
    const uint32_t set = CommandConditionSet(command);
    for (const ConditionText& row : kConditionTexts) {
        const bool inSet = (set & (1u << row.condition)) != 0;
        const bool partnerInSet = row.partner >= 0 && (set & (1u << row.partner)) != 0;
        if (!inSet && !partnerInSet)
            continue;
        const uint8_t value = flags.flag[row.condition];
        bool fires = false;
        switch (row.fires) {
        case Fires::OnOne:
            fires = (inSet && value != 0) || (partnerInSet && flags.flag[row.partner] != 0);
            break;
        case Fires::OnZero:
            fires = value == 0;
            break;
        case Fires::Always:
            fires = true;
            break;
        }
        if (!fires)
            continue;
        const bool zeroText = row.fires == Fires::Always && value == 0;
        const wchar_t* text = zeroText ? row.textWhenZero : row.text;
        const int anchor = zeroText ? row.anchorWhenZero : row.anchor;
        out.condition = row.condition;
        out.tab = row.tab;
        out.anchor = anchor == kOwnButton ? command : anchor;
        if (row.condition == 8 && flags.areaSelection) {
            // The area tool is there but has no area yet: the balloon points into the canvas.
            text = kAreaInCanvasText;
            out.anchor = 0;
            out.overCanvas = true;
        }
        FormatConditionText(out.text, text, usageName);
        return true;
    }
    return false;
}
