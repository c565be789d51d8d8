#include "elements/images/TransformTool.h"

#include "document/bases/Element.h"
#include "elements/paths/ShapeEditTool.h"

namespace {

ImageDistortionFunction g_distortion = nullptr;

} // namespace

ImageDistortionFunction InstallImageDistortion(ImageDistortionFunction function)
{
    ImageDistortionFunction previous = g_distortion;
    g_distortion = function;
    return previous;
}

TransformTool::TransformTool(Element* element) : Tool(element, 0, 0, true, false, 1, false)
{}

void TransformTool::DrawOutline(LGraphics& graphics, bool highlight)
{
    ShapeEditTool::DrawToolBoxOutline(*this, graphics, highlight);
}

bool TransformTool::FollowElementTool(Tool& fresh)
{
    auto* same = dynamic_cast<TransformTool*>(&fresh);
    if (!same || m_mode != kTransformPlain || !TakeBoxFrom(fresh))
        return false;
    m_picture.TakeFrom(same->m_picture);
    manualPositioning = same->manualPositioning;
    frameFlag = same->frameFlag;
    marginX = same->marginX;
    return true;
}

void TransformTool::SetRect(const LRectF& rect)
{
    SetBounds(rect, true);
}

bool TransformTool::SetImage(LImage& picture)
{
    if (!picture.IsValid()) {
        m_picture.Free();
        return false;
    }
    if (!m_picture.CopyFrom(picture)) {
        m_picture.Free();
        return false;
    }
    return true;
}

bool TransformTool::Distort(LImage& out, LPointF& offset)
{
    offset = LPointF{0, 0};
    if (m_mode == kTransformPlain || !g_distortion || !m_picture.IsValid())
        return false;
    return g_distortion(m_mode, m_picture, distortion, out, offset) && out.IsValid();
}
