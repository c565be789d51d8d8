#include "document/elements/SnapSettings.h"

#include "foundation/settings/LSettings.h"

#include <algorithm>

SnapSettings SnapSettings::Read()
{
    const wchar_t* section = L"Options";
    SnapSettings settings;
    settings.otherElements = ReadSettingBool(section, L"OtherElementSnapping", true);
    if (settings.otherElements)
        settings.moveDistance = std::max(1, ReadSettingInt(section, L"MoveSnapping", 5));
    settings.guides =
            ReadSettingBool(section, L"RulerDisplay", true) && ReadSettingBool(section, L"MoveResizeSnapping", true);
    if (settings.guides)
        settings.guideDistance = std::max(1, ReadSettingInt(section, L"GridSnapping", 5));
    settings.rotation = ReadSettingBool(section, L"RotationSnapping", true);
    if (settings.rotation)
        settings.rotationDegrees = ReadSettingInt(section, L"RotationSnappingValue", 2);
    return settings;
}
