#include "editor/files/InsertedImagePlacement.h"

#include "foundation/memory/AvailableMemory.h"

#include <windows.h>

#include <algorithm>

LRectF PlaceInsertedImage(ImagePlacementState& state, float canvasWidth, float canvasHeight, float w, float h,
                          const LRectF& visible, const LRectF* previous, bool centre)
{
    const float left = visible.left;
    const float top = visible.top;
    const float viewWidth = visible.right - visible.left;
    const float viewHeight = visible.bottom - visible.top;
    if (w > canvasWidth || h > canvasHeight) {
        const float scale = std::min(canvasWidth / w, canvasHeight / h);
        w *= scale;
        h *= scale;
    } else if (w == canvasWidth && h == canvasHeight && !centre) {
        // Several pictures of the canvas's size would hide each other whole.
        w *= 0.5f;
        h *= 0.5f;
    }
    float x = left;
    float y = top;
    const bool cascade = previous && previous->right > previous->left && previous->bottom > previous->top;
    if (!cascade) {
        if (centre && viewWidth >= w && viewHeight >= h) {
            x = left + (viewWidth - w) * 0.5f;
            y = top + (viewHeight - h) * 0.5f;
        }
    } else {
        bool newRow = false;
        const float middle = (previous->left + previous->right) * 0.5f;
        if (previous->right + w <= canvasWidth) {
            x = previous->right;
        } else if (middle + 0.75f * w <= canvasWidth) {
            x = middle;
        } else {
            newRow = true;
            float step = viewWidth * 0.05f;
            if (step == state.lastStep)
                step *= 0.5f;
            state.lastStep = step;
            x = left + step;
        }
        y = previous->top;
        if (newRow) {
            const float low = viewHeight * 0.05f;
            const float high = viewHeight * 0.16666667f;
            y = previous->top + std::clamp(state.largestHeight * 0.2f, low, std::max(low, high));
        }
        if (y + 0.75f * h > canvasHeight) {
            ++state.rowCounter;
            y = top + viewHeight / std::max(2.0f, 20.0f - static_cast<float>(state.rowCounter));
        }
    }
    state.largestHeight = std::max(state.largestHeight, h);
    return LRectF{x, y, x + w, y + h};
}

bool IsImageAffordableToLoad(uint32_t width, uint32_t height, const wchar_t* folder)
{
    const uint64_t need = static_cast<uint64_t>(width) * height * 20u;
    if (need > QueryAvailableMemory() / 2)
        return false;
    ULARGE_INTEGER freeToUser = {};
    if (folder && folder[0] && GetDiskFreeSpaceExW(folder, &freeToUser, nullptr, nullptr))
        return freeToUser.QuadPart > need;
    return true;
}
