// The snapping switches and distances of a transform drag, as the Options sheet stores them in section
// "Options". A distance is read only while its switch is on; a switch that is off leaves it 0.
#pragma once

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
    static SnapSettings Read();
};
