#include "newproject/StartScreenLayout.h"

#include "foundation/geometry/LNumeric.h"

#include <algorithm>

namespace {

int Round(float value)
{
    return static_cast<int>(RoundFloat(value));
}

} // namespace

void StartScreenDialogSize(int width, int height, int& outWidth, int& outHeight)
{
    if (height < width) {
        outHeight = Round(height * 0.5f);
        outWidth = Round(2.0f * outHeight);
        if (width < outWidth)
            outWidth = Round(1.8f * outHeight);
    } else {
        outWidth = Round(width * 0.75f);
        outHeight = Round(outWidth * 0.5f);
    }
}

SIZE StartButtonSize(int clientWidth, int clientHeight, int baseWidth, int baseHeight, bool newStyle)
{
    const float sx = clientWidth * 0.000625f;
    const float sy = clientHeight * 0.0011111111f;
    const float d = newStyle ? -0.075f : 0.0f;
    SIZE size = {Round((d + sx) * baseWidth), Round((d + sy) * baseHeight)};
    if (clientHeight >= clientWidth) {
        size.cx = Round(size.cx * 1.45f);
        size.cy = Round(size.cy * 1.45f);
    }
    return size;
}

void PlaceStartButtons(int clientWidth, int clientHeight, int titleHeight, SIZE button, int count, bool newStyle,
                       RECT* rects)
{
    if (count <= 0)
        return;
    const int W = clientWidth;
    const int H = clientHeight;
    const int bw = button.cx;
    const int bh = button.cy;
    const int columns = W >= H ? 3 : 2;
    const int rows = (count + columns - 1) / columns;
    int gx, gy, x0, blockHeight;
    if (newStyle) {
        gx = Round(bw * 0.2f);
        gy = Round(bh * 0.37f);
        x0 = columns == 3 ? W / 2 - bw / 2 - gx - bw : W / 2 - gx / 2 - bw;
        blockHeight = rows * bh + (rows - 1) * gy;
    } else {
        gx = gy = 35;
        x0 = (W - bw * columns - 70) / 2;
        blockHeight = rows * (bh + 35) - 35;
    }
    const int y0 = Round(titleHeight + (H - (titleHeight + blockHeight)) * 0.4f);
    int x = x0;
    int y = y0;
    for (int i = 0; i < count; ++i) {
        rects[i] = RECT{x, y, x + bw, y + bh};
        x += bw + gx;
        if ((i + 1) % columns == 0) {
            // The classic style's later rows in landscape start at a margin of their own.
            if (!newStyle && W >= H)
                x0 = Round((W - 2.65f * bw - 70) * 0.5f);
            x = x0;
            y += bh + gy;
        }
    }
}

void StartIconSize(int buttonWidth, int iconWidth, int iconHeight, int& width, int& height)
{
    const float s = std::min(1.0f, buttonWidth * 0.0025062656f);
    width = Round(128.0f * s);
    height = iconWidth > 0 ? Round(static_cast<float>(iconHeight) * 128.0f * s / iconWidth) : 0;
}
