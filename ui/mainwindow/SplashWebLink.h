// The web-link area of the splash window: the hand cursor shows there and a click opens the web page.
#pragma once

#include <cstdint>

struct SplashWebLink {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    // Left and top edges inclusive, right and bottom exclusive.
    bool IsOverWebLink(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
