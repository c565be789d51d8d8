// The size a layout asks of one placed item.
#pragma once

#include <climits>

struct LLayoutSize {
    LLayoutSize() = default;
    LLayoutSize(int width, int height, int horizontalStretch, int verticalStretch)
            : width(width), height(height), horizontalStretch(horizontalStretch), verticalStretch(verticalStretch)
    {}

    int width = 0;
    int height = 0;
    int horizontalStretch = 0; // 100 means stretch
    int verticalStretch = 0;
    int columnSpan = 1;
    int rowSpan = 1;
    int maxWidth = INT_MAX;
    int maxHeight = INT_MAX;
};
