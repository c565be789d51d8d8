#include "panels/colours/StoredSwatches.h"

#include "foundation/settings/LSettings.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace {

const wchar_t kPaletteSection[] = L"ColorPalette";

void SwatchName(wchar_t* out, int index, wchar_t component)
{
    std::swprintf(out, 32, L"Swatch%d_%lc", index, static_cast<wint_t>(component));
}

int ReadComponent(int index, wchar_t component)
{
    wchar_t name[32];
    SwatchName(name, index, component);
    return std::clamp(ReadSettingInt(kPaletteSection, name, 255), 0, 255);
}

} // namespace

bool ReadStoredSwatch(int index, bool withAlpha, LColor& colour)
{
    wchar_t name[32];
    SwatchName(name, index, L'R');
    if (index < 0 || index >= kStoredSwatchCount || !SettingExists(kPaletteSection, name))
        return false;
    const int red = ReadComponent(index, L'R');
    const int green = ReadComponent(index, L'G');
    const int blue = ReadComponent(index, L'B');
    colour.colour = RGB(red, green, blue);
    colour.alpha = static_cast<uint8_t>(withAlpha ? ReadComponent(index, L'A') : 255);
    return true;
}

void WriteStoredSwatch(int index, LColor colour)
{
    const struct {
        wchar_t component;
        int value;
    } parts[4] = {{L'R', GetRValue(colour.colour)},
                  {L'G', GetGValue(colour.colour)},
                  {L'B', GetBValue(colour.colour)},
                  {L'A', colour.alpha}};
    for (const auto& part : parts) {
        wchar_t name[32];
        SwatchName(name, index, part.component);
        WriteSettingInt(kPaletteSection, name, part.value);
    }
}
