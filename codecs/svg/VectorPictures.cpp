#include "codecs/svg/VectorPictures.h"

#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgReader.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/LImage.h"
#include "graphics/LGraphics.h"

int LoadVectorPictureFile(SvgReadState& picture, const wchar_t* path, LTaskContext* task)
{
    if (!path || !path[0])
        return 2;
    LProgressRange whole(task, 0.0, 1.0);
    return OpenSvgFile(task ? &whole : nullptr, path, &picture);
}

int LoadVectorPictureResource(SvgReadState& picture)
{
    return LoadSvgArtResource(&picture, nullptr) == 0 ? 0 : 2;
}

int RenderVectorPicture(LImage& target, const SvgReadState& picture, const SvgRenderRequest& request)
{
    return RenderSvgToImage(target, nullptr, picture, request) == 0 ? 0 : 2;
}

void DrawVectorPicture(LGraphics& graphics, const SvgReadState& picture, float x, float y, float width, float height)
{
    if (!graphics.HasGdip() || !(width > 0) || !(height > 0))
        return;
    LMatrix4 saved;
    saved.SetIdentity();
    graphics.GetTransform(saved);
    graphics.TranslateTransform(x, y);
    SvgRenderRequest request;
    request.width = static_cast<int32_t>(width + 0.5f);
    request.height = static_cast<int32_t>(height + 0.5f);
    RenderSvgToGraphics(request, graphics, picture);
    graphics.SetTransform(saved);
}
