#include "elements/images/FramePictures.h"

#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <windows.h>

bool LoadFramePictureResource(int32_t index, LImage& out)
{
    out.Free();
    if (index == 0)
        LImage::LoadFromResource(out, MAKEINTRESOURCEW(kFramePictureResource0), kMemoryImagePng);
    else if (index == 1)
        LImage::LoadFromResource(out, MAKEINTRESOURCEW(kFramePictureResource1), kMemoryImagePng);
    if (!out.IsValid()) {
        out.Free();
        return false;
    }
    return true;
}
