// The image element's edit tool and the project's crop: what the element takes back from its
// TransformTool (a plain transform or a distorted picture), and the picture cut to a crop rectangle.
#include "elements/images/ImageElement.h"

#include "elements/images/ImagePictureLimits.h"
#include "elements/images/TransformTool.h"
#include "foundation/geometry/LNumeric.h"
#include "imaging/PixelFormat.h"

#include <cmath>
#include <new>

namespace {

constexpr double kCropDegreesToRadians = 0.01745329251;
// Transparent white: what the cut picture shows where the source has no pixels.
constexpr LImageColour kClearWhite = 0x00FFFFFFu;

bool SameRect(const LRectF& a, const LRectF& b)
{
    return FloatsEqual(a.left, b.left) && FloatsEqual(a.top, b.top) && FloatsEqual(a.right, b.right) &&
           FloatsEqual(a.bottom, b.bottom);
}

int32_t RoundNearest(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// A new picture of width by height filled with transparent white, receiving the source's pixels from
// (fromX, fromY) at its top-left corner (clipped to the source). False when it cannot be made.
bool CutPicture(LImage& source, int32_t fromX, int32_t fromY, int32_t width, int32_t height, LImage& out)
{
    if (!IsPictureSizeAllowed(width, height))
        return false;
    out.Create(kPixelFormatBGRA32, width, height);
    if (!out.IsValid() || out.Fill(kClearWhite) != 0)
        return false;
    const int32_t sw = source.format.width, sh = source.format.height;
    int32_t toX = 0, toY = 0;
    if (fromX < 0) {
        toX = -fromX;
        fromX = 0;
    }
    if (fromY < 0) {
        toY = -fromY;
        fromY = 0;
    }
    const int32_t w = std::min(width - toX, sw - fromX);
    const int32_t h = std::min(height - toY, sh - fromY);
    if (w <= 0 || h <= 0)
        return true;
    return LImage::CopyRect(source, out, toX, toY, fromX, fromY, w, h) == 0;
}

} // namespace

bool ImageElement::ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container)
{
    auto* transform = dynamic_cast<TransformTool*>(tool);
    if (!transform)
        return false;
    UndoAction* discarded = nullptr;
    bool changed = false;
    {
        Guard guard(m_lock);
        ImageProperties& r = m_record;
        if (r.effectsImage) {
            // The colorize brush painted into the tool's picture: that picture becomes the element's.
            if (addUndo)
                discarded = RecordGeometry(r.GetRect(), 0.0f, r.GetRect(), 0.0f, container);
            LImage& painted = transform->GetImage();
            if (painted.IsValid()) {
                LImage copy;
                if (copy.CopyFrom(painted)) {
                    r.picture.TakeFrom(copy);
                    r.imageSupplied = 1;
                    transform->SetImage(r.picture);
                }
            }
            changed = true;
        } else {
            changed = ApplyTransformTool(*transform, addUndo, container, discarded);
        }
    }
    if (changed)
        cacheHandle.Invalidate();
    DeleteUndoChain(discarded);
    return changed;
}

bool ImageElement::ApplyTransformTool(TransformTool& tool, bool addUndo, UndoActionGroup* container,
                                      UndoAction*& discarded)
{
    ImageProperties& r = m_record;
    const LRectF oldRect = r.GetRect();
    const float oldRotation = r.rotation;
    // A transformation still being edited lands once the tool finishes it, as one step.
    if (tool.IsTransforming())
        return false;
    if (tool.GetActiveMode() != kTransformPlain)
        return ApplyTransformation(tool, addUndo, container, discarded);
    LRectF rect = tool.GetRect();
    const float rotation = tool.GetRotation();
    if (SameRect(rect, oldRect) && rotation == oldRotation)
        return false;

    r.FitToBounds(oldRect, rect, 0.0f);
    r.SetRect(rect);
    if (rotation != oldRotation)
        r.Rotate(rotation - oldRotation, (rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    if (r.watermark && r.manualPositioning)
        r.WatermarkScaleFromSize();
    r.rotation = rotation;
    tool.SetRect(rect);
    if (addUndo)
        discarded = RecordGeometry(oldRect, oldRotation, rect, rotation, container);
    // The traced paths stay and follow through the fit rectangle.
    return true;
}

bool ImageElement::ApplyTransformation(TransformTool& tool, bool addUndo, UndoActionGroup* container,
                                       UndoAction*& discarded)
{
    ImageProperties& r = m_record;
    const LRectF oldRect = r.GetRect();
    const float oldRotation = r.rotation;
    // A transformation that moved nothing changes nothing.
    LPointF corners[4];
    LPointF shear{};
    float top = 0.0f, bottom = 0.0f, smaller = 0.0f;
    const int32_t mode = tool.GetActiveMode();
    const bool moved = mode == kTransformDistort ? tool.GetDistortCorners(corners)
                                                 : (mode == kTransformSkew ? tool.GetSkew(shear, corners[0])
                                                                           : tool.GetPerspective(top, bottom, smaller));
    if (!moved) {
        tool.Applied();
        return false;
    }
    // The tool's picture (flipped and turned as shown) skewed, tapered or distorted, bilinear.
    LImage transformed;
    LPointF origin{0, 0};
    if (!tool.RenderTransformed(true, transformed, origin)) {
        // The picture stays as it was; the tool drops the transformation rather than hold it pending
        // (and refuse to follow its element) for ever.
        tool.DiscardPendingChange();
        return false;
    }
    const LRectF& box = tool.TransformBox();
    const float pw = static_cast<float>(transformed.format.width);
    const float ph = static_cast<float>(transformed.format.height);
    const LRectF rect{box.left + origin.x, box.top + origin.y, box.left + origin.x + pw, box.top + origin.y + ph};
    if (addUndo)
        discarded = RecordGeometry(oldRect, oldRotation, rect, 0.0f, container);
    r.SetRect(rect);
    // The rotation is in the pixels now.
    r.rotation = 0.0f;
    // The tool showed the picture as drawn; mirrored here, drawing with the same flips shows it again.
    if (r.MakeFlipMode() != 0)
        LImage::TransformInPlace(transformed, r.MakeFlipMode());
    r.picture.TakeFrom(transformed);
    r.imageSupplied = 1;
    tool.Applied();
    tool.SetRotation(0.0f);
    tool.SetRect(rect);
    tool.SetSourceImage(r.picture);
    if (r.vectorised)
        r.SetPathList(nullptr);
    return true;
}

void ImageElement::MoveBy(float left, float top, float right, float bottom, UndoActionGroup* container)
{
    ImageProperties record = GetProperties();
    bool cut = false;
    LRectF kept{0, 0, 0, 0};
    {
        Guard guard(m_lock);
        ImageProperties& r = m_record;
        const double a = r.rotation * kCropDegreesToRadians;
        const float w = r.width, h = r.height;
        LRectF box = r.GetRect();
        if (r.rotation != 0.0f) {
            const float bw = static_cast<float>(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)));
            const float bh = static_cast<float>(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
            box.left = r.x + w / 2.0f - bw / 2.0f;
            box.top = r.y + h / 2.0f - bh / 2.0f;
            box.right = box.left + bw;
            box.bottom = box.top + bh;
        }
        const LRectF crop{left, top, right, bottom};
        if (box.Intersects(crop) && r.picture.IsValid() && w > 0.0f && h > 0.0f) {
            const float cl = std::fmax(0.0f, left - box.left);
            const float ct = std::fmax(0.0f, top - box.top);
            kept = LRectF{box.left + cl, box.top + ct, box.right, box.bottom};
            kept.right = std::fmin(kept.right, left + static_cast<float>(RoundFloat(right - left)));
            kept.bottom = std::fmin(kept.bottom, top + static_cast<float>(RoundFloat(bottom - top)));
            const float keptW = kept.right - kept.left, keptH = kept.bottom - kept.top;
            const bool resized = !FloatsEqual(keptW, box.Width()) || !FloatsEqual(keptH, box.Height());
            if (keptW > 1.0f && keptH > 1.0f && resized) {
                LImage& source = r.picture;
                LImage result;
                if (r.rotation == 0.0f) {
                    const double sx = source.format.width / static_cast<double>(w);
                    const double sy = source.format.height / static_cast<double>(h);
                    // A mirrored picture shows its pixels the other way round: the cut comes from the
                    // other side of them.
                    const double fromX = record.flipHorizontal ? w - cl - keptW : cl;
                    const double fromY = record.flipVertical ? h - ct - keptH : ct;
                    cut = CutPicture(source, RoundNearest(fromX * sx), RoundNearest(fromY * sy),
                                     RoundNearest(keptW * sx), RoundNearest(keptH * sy), result);
                } else if (IsPictureSizeAllowed(RoundNearest(w), RoundNearest(h))) {
                    LImage resampled, turned;
                    const bool same = source.format.width == RoundNearest(w) && source.format.height == RoundNearest(h);
                    if ((same ? resampled.CopyFrom(source)
                              : LImage::ResizeTo(source, resampled, RoundNearest(w), RoundNearest(h), false, 0) == 0) &&
                        (record.MakeFlipMode() == 0 ||
                         LImage::TransformInPlace(resampled, record.MakeFlipMode()) == 0) &&
                        LImage::RotateSilently(resampled, record.rotation / 360.0, turned) == 0) {
                        // The turned picture is centred on the box; its size is the box's, rounded up.
                        const double dx = (turned.format.width - box.Width()) / 2.0;
                        const double dy = (turned.format.height - box.Height()) / 2.0;
                        cut = CutPicture(turned, RoundNearest(cl + dx), RoundNearest(ct + dy), RoundNearest(keptW),
                                         RoundNearest(keptH), result);
                    }
                    if (cut) {
                        record.flipHorizontal = 0;
                        record.flipVertical = 0;
                        record.rotation = 0.0f;
                    }
                }
                if (cut) {
                    record.picture.TakeFrom(result);
                    record.imageSupplied = 1;
                    record.width = keptW;
                    record.height = keptH;
                }
            }
        }
    }
    if (cut) {
        record.x = std::fmax(0.0f, kept.left - left);
        record.y = std::fmax(0.0f, kept.top - top);
    } else {
        record.x -= left;
        record.y -= top;
    }
    record.Offset(-left, -top);
    record.SetPathList(nullptr);
    ApplyPropertiesWithUndo(record, container != nullptr, container);
}
