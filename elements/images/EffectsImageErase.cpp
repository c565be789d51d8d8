// The effects image's eraser: the stroke is painted into a copy of the picture with a transparent
// colour, and the copy becomes the picture with an undo step that keeps the earlier one.
#include "elements/images/ImageKinds.h"

#include "document/strokes/EraseStroke.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "imaging/PixelFormat.h"

namespace {

// Paints the stroke onto the picture's pixels; toPixels maps the element's frame onto them.
bool PaintStroke(LImage& picture, const EraseStroke& stroke, const LMatrix4& toPixels)
{
    LImageGraphics graphics(picture);
    if (!graphics.HasGdip())
        return false;
    graphics.SetAntiAlias(true);
    LMatrix4 transform = stroke.transform;
    transform.Multiply(toPixels);
    graphics.SetTransform(transform);
    Gdiplus::DllExports::GdipSetCompositingMode(graphics.graphics, Gdiplus::CompositingModeSourceCopy);
    LSolidBrush clear;
    clear.FromColor(stroke.colour, 0);
    if (stroke.clear) {
        graphics.PushClip();
        graphics.IntersectClipPath(stroke.outline);
        graphics.ClearToColor(LColor{stroke.colour, 0});
        graphics.PopClip();
    } else if (stroke.area) {
        graphics.FillPath(stroke.outline, clear);
    } else if (stroke.centreLine.GetPointCount() == 1) {
        const LPointF at = stroke.centreLine.First()->position;
        graphics.FillCircle(at.x, at.y, stroke.width * 0.5f, clear);
    } else if (stroke.centreLine.GetPointCount() > 1) {
        LPenStyle round;
        round.startCap = LPenStyle::CapRound;
        round.endCap = LPenStyle::CapRound;
        round.lineJoin = LPenStyle::JoinRound;
        LGdipPath path;
        stroke.centreLine.BuildGdipPath(path);
        const bool clipped = stroke.secondOutline.HasPoints();
        if (clipped) {
            graphics.PushClip();
            graphics.IntersectClipPath(stroke.secondOutline);
        }
        graphics.StrokePath(clear, path, stroke.width, &round);
        if (clipped)
            graphics.PopClip();
    }
    Gdiplus::DllExports::GdipSetCompositingMode(graphics.graphics, Gdiplus::CompositingModeSourceOver);
    return true;
}

} // namespace

void EffectsImageElement::AddEraseStroke(const EraseStroke& stroke, bool addUndo, UndoActionGroup* container)
{
    ImageProperties record = GetProperties();
    {
        Guard guard(m_lock);
        if (!m_record.picture.IsValid() || m_record.width <= 0.0f || m_record.height <= 0.0f)
            return;
        record.imageWanted = 1;
        if (!record.CopyImageFrom(m_record))
            return;
    }
    // The stroke is in canvas units; the picture may be shown at another size and place.
    LMatrix4 toPixels;
    toPixels.SetIdentity();
    toPixels.Translate(-record.x, -record.y);
    toPixels.Scale(record.picture.format.width / record.width, record.picture.format.height / record.height);
    if (!PaintStroke(record.picture, stroke, toPixels))
        return;
    record.imageSupplied = 1;
    ApplyPropertiesWithUndo(record, addUndo, container);
}
