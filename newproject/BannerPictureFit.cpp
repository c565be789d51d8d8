#include "newproject/BannerPictureFit.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/text/LFormat.h"

BannerPictureSize FitBannerPicture(uint32_t pictureWidth, uint32_t pictureHeight, uint32_t canvasWidth,
                                   uint32_t canvasHeight, bool keepAspect)
{
    BannerPictureSize size = {static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight)};
    if (!keepAspect || pictureWidth == 0 || pictureHeight == 0)
        return size;
    const float kx = static_cast<float>(canvasWidth) / static_cast<float>(pictureWidth);
    const float ky = static_cast<float>(canvasHeight) / static_cast<float>(pictureHeight);
    const float k = kx > ky ? kx : ky;
    size.width = static_cast<int32_t>(RoundFloat(static_cast<float>(pictureWidth) * k));
    size.height = static_cast<int32_t>(RoundFloat(static_cast<float>(pictureHeight) * k));
    return size;
}

void FormatBannerSizeEntry(const BannerSize& size, wchar_t* out, int capacity)
{
    FormatToBufferW(out, capacity, L"%ls %lu x %lupx", size.name, static_cast<unsigned long>(size.width),
                    static_cast<unsigned long>(size.height));
}
