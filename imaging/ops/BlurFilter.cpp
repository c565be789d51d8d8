#include "imaging/ops/BlurFilter.h"

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"

void InitBlurSettings(BlurSetting& settings, float strength)
{
    settings = BlurSetting();
    settings.SetRadius(strength);
}

int ApplyBlurFilter(const BlurSetting& settings, LImage& source, LImage& target)
{
    LNullTaskContext untimed;
    if (!source.IsValid())
        return 2;
    if (source.format.format == 0)
        return BlurImage(settings, untimed, target, source);
    LImage wide;
    wide.Create(0, source.format.width, source.format.height);
    if (!wide.IsValid() || !LImage::CopyConvert(wide, source))
        return 2;
    return BlurImage(settings, untimed, target, wide);
}
