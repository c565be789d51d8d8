#include "editor/layers/LayerPanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

int Px(float value)
{
    return static_cast<int>(std::lround(value));
}

RECT Box(float left, float top, float width, float height)
{
    return RECT{Px(left), Px(top), Px(left + width), Px(top + height)};
}

bool Inside(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

LayerRowZones ComputeLayerRowZones(int width, int height, float charWidth, float line)
{
    LayerRowZones zones = {};
    const float c = charWidth;
    const float d = 2.5f * charWidth;
    const float g = 2.34f * charWidth;
    const float l = 1.3f * charWidth;
    const float t = std::round(2.5f * g);
    const float e = 1.172f * line;
    const float f = 1.1f * line;
    const float w = static_cast<float>(width);
    zones.expand = Box(c, c, d, e);
    if (d + 2.0f * c >= w) {
        zones.narrow = true;
        return zones;
    }
    const float u = w - 5.0f * c - 2.0f * g - (l + 2.0f * c + t);
    zones.name = RECT{Px(d + 2.0f * c), Px(c), Px(u), Px(static_cast<float>(height) - c)};
    zones.opacityText = Box(u + c, c, t, f);
    zones.opacityArrow = Box(u + c + t, c, l, f);
    const float eyeLeft = u + c + t + l + 2.0f * c;
    zones.eye = Box(eyeLeft, c, g, f);
    zones.lock = Box(eyeLeft + g + 2.0f * c, c, g, f);
    return zones;
}

int HitTestLayerRow(const LayerRowZones& zones, int x, int y)
{
    if (!zones.narrow) {
        if (Inside(zones.lock, x, y))
            return kLayerZoneLock;
        if (Inside(zones.eye, x, y))
            return kLayerZoneEye;
        if (Inside(zones.name, x, y))
            return kLayerZoneName;
    }
    if (Inside(zones.expand, x, y))
        return kLayerZoneExpand;
    if (!zones.narrow && (Inside(zones.opacityText, x, y) || Inside(zones.opacityArrow, x, y)))
        return kLayerZoneOpacity;
    return kLayerZoneRow;
}

int ElementListHeight(uint32_t count, int rowHeight, float line)
{
    const int minimum = Px(kMinimumElementListLines * line);
    const int64_t rows = (static_cast<int64_t>(count) + 1) * (static_cast<int64_t>(rowHeight) + 2);
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(rows, minimum), 0x3FFFFFFF));
}

uint32_t OpacityPercent(uint8_t alpha)
{
    return static_cast<uint32_t>(std::lround(alpha * (1.0 / 255.0) * 100.0));
}

uint8_t OpacityFromPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    return static_cast<uint8_t>(std::lround(percent * 255 / 100.0));
}

int32_t IndexFromBottom(int32_t indexFromTop, int32_t count)
{
    return count - 1 - indexFromTop;
}

int ElementDropIndex(int y, int rowHeight, int rowCount)
{
    if (rowHeight <= 0 || y <= 0)
        return 0;
    int index = y / rowHeight;
    if (y % rowHeight > rowHeight / 2)
        ++index;
    return std::min(index, std::max(rowCount, 0));
}

unsigned DragScrollInterval(int distance)
{
    return static_cast<unsigned>(std::clamp(150 - 2 * distance, 50, 150));
}

LayerButtonsLayout ComputeLayerButtons(float unitX, float unitY)
{
    LayerButtonsLayout layout = {};
    layout.side = std::max(Px(2.74f * 8.0f * unitY), Px(14.0f * unitY));
    layout.top = Px(4.0f * unitY);
    for (int i = 0; i < 4; ++i)
        layout.left[i] = Px(7.0f * unitX) + i * (Px(4.0f * unitX) + layout.side);
    return layout;
}

int LayerListWantedHeight(const LayerButtonsLayout& buttons, int contentHeight, float unitY)
{
    return buttons.side + 2 * buttons.top + contentHeight + buttons.top + Px(15.0f * unitY);
}

int LayerListHeightLimit(int workAreaHeight, int panelTop)
{
    return Px(0.65f * static_cast<float>(workAreaHeight)) - panelTop - 28;
}
