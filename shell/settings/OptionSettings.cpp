// The shared preferences of the "Options", "Settings" and "Tablet" sections.
#include "shell/settings/OptionSettings.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"
#include "shell/settings/PenTablet.h"

#include <cmath>

namespace {

constexpr const wchar_t* kOptions = L"Options";
constexpr const wchar_t* kSettings = L"Settings";
constexpr const wchar_t* kTablet = L"Tablet";

double ReadHundredths(const wchar_t* name, int defaultValue)
{
    return ReadSettingInt(kOptions, name, defaultValue) / 100.0;
}

// The worked-out "UseTouchPads" default: -1 until first needed.
int g_touchPadDefault = -1;

} // namespace

const wchar_t kDefaultMetadataEncoded[] = L"Quorvel by Qib Software";

int ToHundredths(double value)
{
    const double scaled = value * 100.0;
    if (!(scaled == scaled))
        return 0;
    const double whole = scaled >= 0 ? std::floor(scaled + 1e-9) : std::ceil(scaled - 1e-9);
    if (whole >= 2147483647.0)
        return 2147483647;
    if (whole <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(whole);
}

int ReadDefaultSaveAsFormat()
{
    return ReadSettingInt(kOptions, L"DefaultSaveAsFormatId", 0);
}

bool IsRulerDisplayOn()
{
    return ReadSettingBool(kOptions, L"RulerDisplay", true);
}

bool IsGridLinesOn()
{
    return ReadSettingBool(kOptions, L"GridLines", false);
}

double ReadGridLineIncrement()
{
    return ReadHundredths(L"GridLineIncrement", 50);
}

bool IsOtherElementSnappingOn()
{
    return ReadSettingBool(kOptions, L"OtherElementSnapping", true);
}

bool IsMoveResizeSnappingOn()
{
    return ReadSettingBool(kOptions, L"MoveResizeSnapping", true);
}

bool IsRotationSnappingOn()
{
    return ReadSettingBool(kOptions, L"RotationSnapping", true);
}

double ReadMoveSnappingByUnit()
{
    return ReadHundredths(L"MoveSnappingByUnit", 50);
}

double ReadGridSnappingByUnit()
{
    return ReadHundredths(L"GridSnappingByUnit", 25);
}

int CountKnifeToolTip()
{
    const int count = ReadSettingInt(kSettings, L"KnifeToolTip", 0);
    WriteSettingInt(kSettings, L"KnifeToolTip", count + 1);
    return count;
}

bool IsInfoPanelEnabled()
{
    return ReadSettingBool(kSettings, L"EnableInfoPanel", false);
}

const wchar_t* ReadMetadataEncoded(wchar_t (&out)[260])
{
    if (!ReadSettingString(kSettings, L"MetadataEncoded", L"", out) || !out[0])
        CopyToBufferW(out, kDefaultMetadataEncoded, 260);
    return out;
}

bool IsUseTouchPadsOn()
{
    wchar_t text[260];
    if (ReadSettingString(kTablet, L"UseTouchPads", L"", text) && text[0])
        return text[0] != L'0';
    // The flag is asked only when the default is needed: asking draws and remembers it.
    if (g_touchPadDefault < 0)
        g_touchPadDefault = GetFeatureFlag(L"KEXa") && HasPenTablet() ? 1 : 0;
    return g_touchPadDefault != 0;
}

bool IsUseAllTouchPadsOn()
{
    return ReadSettingBool(kTablet, L"UseAllTouchPads", true);
}

void ResetTouchPadDefaultForTesting()
{
    g_touchPadDefault = -1;
}
