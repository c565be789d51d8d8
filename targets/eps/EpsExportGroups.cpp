// EpsExportTarget: the groups, clips, glows and the background, and the operations whose output is a
// picture of the raster mirror.
#include "targets/eps/EpsExportTarget.h"

#include "foundation/threads/LNullTaskContext.h"

#include <new>

uint32_t EpsExportTarget::PushGroup()
{
    const uint32_t number = m_groupCounter++;
    if (auto* entry = new (std::nothrow) GroupNumber{m_groups, number})
        m_groups = entry;
    return number;
}

bool EpsExportTarget::PopGroup(uint32_t& number)
{
    GroupNumber* top = m_groups;
    if (!top)
        return false;
    number = top->number;
    m_groups = top->next;
    delete top;
    return true;
}

DrawTarget* EpsExportTarget::BeginOpacityGroup(uint8_t opacity)
{
    Innermost()->BeginOpacityGroup(opacity);
    return this;
}

void EpsExportTarget::EndOpacityGroup()
{
    InnermostOwner()->EndOpacityGroup();
    WritePageImage();
}

DrawTarget* EpsExportTarget::BeginRotateGroup(float angleDegrees, float centreX, float centreY)
{
    Innermost()->BeginRotateGroup(angleDegrees, centreX, centreY);
    const float cy = FlipY(centreY);
    LByteString block;
    block.Format("\n%%Begin Rotate\n/cmatrix%d matrix currentmatrix def\n", static_cast<int>(PushGroup()));
    block.Format("%.1f %.1f translate\n", static_cast<double>(centreX), static_cast<double>(cy));
    block.Format("%.1f rotate\n", static_cast<double>(-angleDegrees));
    block.Format("%.1f %.1f translate\n", static_cast<double>(-centreX), static_cast<double>(-cy));
    // Restored by the closer, so the group leaves the graphics-state depth as it found it.
    block.Append("gsave\n");
    AppendBlock(block);
    return this;
}

void EpsExportTarget::WriteGroupEnd(const char* name, bool restore)
{
    uint32_t number = 0;
    if (!PopGroup(number))
        return;
    LByteString block;
    block.Format("\n%%End %s\n", name);
    if (restore)
        block.Append("grestore\n");
    block.Format("cmatrix%d setmatrix\n", static_cast<int>(number));
    AppendBlock(block);
}

void EpsExportTarget::EndRotateGroup()
{
    InnermostOwner()->EndRotateGroup();
    WriteGroupEnd("Rotate", true);
}

DrawTarget* EpsExportTarget::BeginScaleGroup(float scaleX, float scaleY)
{
    Innermost()->BeginScaleGroup(scaleX, scaleY);
    LByteString block;
    block.Format("\n%%Begin Scale\n/cmatrix%d matrix currentmatrix def\n", static_cast<int>(PushGroup()));
    block.Format("0 %d translate\n", m_height);
    block.Format("%.1f %.1f scale\n", static_cast<double>(scaleX), static_cast<double>(scaleY));
    block.Format("0 -%d translate\n", m_height);
    AppendBlock(block);
    return this;
}

void EpsExportTarget::EndScaleGroup()
{
    InnermostOwner()->EndScaleGroup();
    WriteGroupEnd("Scale", false);
}

DrawTarget* EpsExportTarget::BeginTranslateGroup(float dx, float dy)
{
    Innermost()->BeginTranslateGroup(dx, dy);
    LByteString block;
    block.Format("\n%%Begin Translate\n/cmatrix%d matrix currentmatrix def\n", static_cast<int>(PushGroup()));
    block.Format("%.1f %.1f translate\n", static_cast<double>(dx), static_cast<double>(-dy));
    AppendBlock(block);
    return this;
}

void EpsExportTarget::EndTranslateGroup()
{
    InnermostOwner()->EndTranslateGroup();
    WriteGroupEnd("Translate", false);
}

DrawTarget* EpsExportTarget::SetClipRect(LRectF clip)
{
    m_clipTarget = Innermost();
    m_clipTarget->SetClipRect(clip);
    return this;
}

void EpsExportTarget::ClearClipRect()
{
    // The clip was set on the innermost target of its moment, which opened no group for it; it is
    // cleared there while that target still exists, whatever groups opened since.
    for (RasterTarget* target = &m_mirror; target; target = target->GetChild()) {
        if (target == m_clipTarget) {
            target->ClearClipRect();
            break;
        }
    }
    m_clipTarget = nullptr;
    WritePageImage();
}

DrawTarget* EpsExportTarget::BeginInnerGlow(GlowStyle glow)
{
    Innermost()->BeginInnerGlow(glow);
    return this;
}

DrawTarget* EpsExportTarget::BeginOuterGlow(GlowStyle glow)
{
    Innermost()->BeginOuterGlow(glow);
    return this;
}

int EpsExportTarget::EndGlow(int* status, LTaskContext* task, bool outer)
{
    RasterTarget* owner = InnermostOwner();
    const int result = outer ? owner->EndOuterGlow(status, task) : owner->EndInnerGlow(status, task);
    if (result != kDrawDone)
        return *status = result;
    return *status = WritePageImage();
}

int EpsExportTarget::EndInnerGlow(int* status, LTaskContext* task)
{
    return EndGlow(status, task, false);
}

int EpsExportTarget::EndOuterGlow(int* status, LTaskContext* task)
{
    return EndGlow(status, task, true);
}

int EpsExportTarget::DrawBackground(int* status, uint32_t pixel)
{
    int ignored = 0;
    Innermost()->DrawBackground(&ignored, pixel);
    LByteString block;
    block.Append("\nnewpath\n0 0 moveto\n");
    block.Format("0 %d lineto\n", m_height);
    block.Format("%d %d lineto\n", m_width, m_height);
    block.Format("%d 0 lineto\n", m_width);
    block.Append("closepath\n");
    // The pixel's bytes are blue, green, red, alpha; the colour is written red first.
    const uint32_t colorref = ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
    AppendEpsColour(block, colorref);
    block.Append("fill\n");
    AppendBlock(block);
    return *status = kDrawDone;
}

int EpsExportTarget::WritePageImage()
{
    RasterTarget* inner = Innermost();
    inner->ApplyTransform();
    LImage* picture = inner->GetImage();
    if (!picture || !picture->IsValid())
        return kDrawNotDrawn;
    LNullTaskContext never;
    int result = kDrawDone;
    if (picture->format.width == m_width && picture->format.height == m_height)
        return WriteImageBlock(&result, &never, picture, 0, 0, m_width, m_height);
    // A scale group's square picture: its content is centred, the page's origin at its middle.
    LImage page;
    page.Create(0, m_width, m_height);
    if (!page.IsValid() ||
        LImage::CopyRect(*picture, page, 0, 0, m_width / 2, m_height / 2, m_width, m_height) == kTaskFailed)
        return kDrawNotDrawn;
    return WriteImageBlock(&result, &never, &page, 0, 0, m_width, m_height);
}

int EpsExportTarget::DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list)
{
    if (!list)
        return *status = kDrawDone;
    RasterTarget* inner = Innermost();
    int ignored = 0;
    inner->DrawEraseMask(&ignored, task, list);
    inner->ApplyTransform();
    LImage* picture = inner->GetImage();
    LImage page;
    page.Create(0, m_width, m_height);
    if (!picture || !page.IsValid() || LImage::CopyRect(*picture, page, 0, 0, 0, 0, m_width, m_height) == kTaskFailed)
        return *status = kDrawNotDrawn;
    return WriteImageBlock(status, task, &page, 0, 0, m_width, m_height);
}

int EpsExportTarget::WriteRectangleImage(int* status, LTaskContext* task, const LRectF& rect)
{
    RasterTarget* inner = Innermost();
    inner->ApplyTransform();
    const int x = EpsRound(rect.left);
    const int y = EpsRound(rect.top);
    const int w = EpsRound(rect.right - rect.left);
    const int h = EpsRound(rect.bottom - rect.top);
    if (w <= 0 || h <= 0)
        return *status = kDrawDone;
    LImage* picture = inner->GetImage();
    LImage part;
    part.Create(0, w, h);
    if (!picture || !part.IsValid() || LImage::CopyRect(*picture, part, 0, 0, x, y, w, h) == kTaskFailed)
        return *status = kDrawNotDrawn;
    return WriteImageBlock(status, task, &part, x, y, w, h);
}

int EpsExportTarget::CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape)
{
    int ignored = 0;
    shape.DrawOn(*Innermost(), &ignored, task);
    return shape.bounds ? WriteRectangleImage(status, task, *shape.bounds) : (*status = kDrawNotDrawn);
}

// The mirror bevels a filled polygon's or ellipse's gradient alone, without the paint's other values.
int EpsExportTarget::BevelShape(int* status, LTaskContext* task, const DrawnShape& shape)
{
    int ignored = 0;
    if (shape.kind != DrawnShape::Kind::Rect && shape.fill && shape.fill->IsGradient()) {
        PaintValue graded = PaintValue::FromGradient(*shape.fill->gradient);
        DrawnShape mirrored = shape;
        mirrored.fill = &graded;
        mirrored.DrawOn(*Innermost(), &ignored, task);
    } else {
        shape.DrawOn(*Innermost(), &ignored, task);
    }
    return shape.bounds ? WriteRectangleImage(status, task, *shape.bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                                    ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox)
{
    int ignored = 0;
    Innermost()->CastPathShadow(&ignored, task, path, strokeWidth, filled, shadow, bounds, softnessBox);
    return bounds ? WriteRectangleImage(status, task, *bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                        PathPoint* points, float strokeWidth, bool filled, LPenStyle penStyle,
                                        ShadowStyle* shadow, LRectF* bounds, PressureSamples* pressure)
{
    int ignored = 0;
    Innermost()->CastFreehandShadow(&ignored, task, tipType, style, points, strokeWidth, filled, penStyle, shadow,
                                    bounds, pressure);
    return bounds ? WriteRectangleImage(status, task, *bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style,
                                         PathPoint* points, float strokeWidth, PaintValue stroke, float* bevelSize,
                                         LRectF* bounds, PressureSamples* pressure)
{
    int ignored = 0;
    Innermost()->BevelFreehandStroke(&ignored, task, tipType, style, points, strokeWidth, stroke, bevelSize, bounds,
                                     pressure);
    return bounds ? WriteRectangleImage(status, task, *bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                       float strokeWidth, PaintValue stroke, PaintValue* fill, LRectF* bounds,
                                       float* bevelSize, PressureSamples* pressure)
{
    int ignored = 0;
    if (fill && fill->IsGradient()) {
        PaintValue graded = PaintValue::FromGradient(*fill->gradient);
        Innermost()->BevelFreehandFill(&ignored, task, tipType, points, strokeWidth, stroke, &graded, bounds, bevelSize,
                                       pressure);
    } else {
        Innermost()->BevelFreehandFill(&ignored, task, tipType, points, strokeWidth, stroke, fill, bounds, bevelSize,
                                       pressure);
    }
    return bounds ? WriteRectangleImage(status, task, *bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics,
                                           CustomBrushStyle* style, PathPoint* points, LRectF* bounds,
                                           PressureSamples* pressure)
{
    int ignored = 0;
    Innermost()->DrawCustomBrushStroke(&ignored, task, graphics, style, points, bounds, pressure);
    return bounds ? WriteRectangleImage(status, task, *bounds) : (*status = kDrawNotDrawn);
}

int EpsExportTarget::CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                                    bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                                    ShadowStyle* shadow)
{
    int ignored = 0;
    Innermost()->CastTextShadow(&ignored, task, text, fontSize, bold, italic, underline, face, alignment, box, shadow);
    return WriteRectangleImage(status, task, box);
}

int EpsExportTarget::BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                               float* bevelSize)
{
    int ignored = 0;
    Innermost()->BevelText(&ignored, task, text, fontSize, bold, italic, underline, face, alignment, box, bevelSize);
    return WriteRectangleImage(status, task, box);
}
