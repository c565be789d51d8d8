// The snapping switches and distances of a transform drag, as the Options sheet stores them in section
// "Options". A distance is read only while its switch is on; a switch that is off leaves it 0.
#pragma once

#include "foundation/settings/LSettings.h"

#include <algorithm>
#include <cstdint>

struct SnapSettings {
    bool otherElements = false; // "OtherElementSnapping", default on
    int32_t moveDistance = 0;   // "MoveSnapping", default 5, at least 1
    // Guides snap only while "RulerDisplay" and "MoveResizeSnapping" (both on by default) are on.
    bool guides = false;
    int32_t guideDistance = 0;   // "GridSnapping", default 5, at least 1
    bool rotation = false;       // "RotationSnapping", default on
    int32_t rotationDegrees = 0; // "RotationSnappingValue", default 2

    // The settings as they are now.
    static SnapSettings Read()
    {
        const wchar_t* section = L"Options";
        SnapSettings settings;
        settings.otherElements = ReadSettingBool(section, L"OtherElementSnapping", true);
        if (settings.otherElements)
            settings.moveDistance = std::max(1, ReadSettingInt(section, L"MoveSnapping", 5));
        settings.guides = ReadSettingBool(section, L"RulerDisplay", true) &&
                          ReadSettingBool(section, L"MoveResizeSnapping", true);
        if (settings.guides)
            settings.guideDistance = std::max(1, ReadSettingInt(section, L"GridSnapping", 5));
        settings.rotation = ReadSettingBool(section, L"RotationSnapping", true);
        if (settings.rotation)
            settings.rotationDegrees = ReadSettingInt(section, L"RotationSnappingValue", 2);
        return settings;
    }
};
