#include "imaging/ImageScalers.h"

#include <atomic>

namespace {
// Installed once at start-up, read by any thread that scales.
std::atomic<ImageScaler> drawingScaler{nullptr};
std::atomic<ImageScaler> planarScaler{nullptr};
} // namespace

void InstallDrawingImageScaler(ImageScaler scaler)
{
    drawingScaler.store(scaler);
}
void InstallPlanarImageScaler(ImageScaler scaler)
{
    planarScaler.store(scaler);
}
ImageScaler GetDrawingImageScaler()
{
    return drawingScaler.load();
}
ImageScaler GetPlanarImageScaler()
{
    return planarScaler.load();
}
