#include "elements/images/ImageElement.h"

#include "elements/images/FramePictures.h"
#include "elements/images/ImageModificationAction.h"
#include "elements/images/TransformTool.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/BlendModeFeature.h"

#include <new>
#include <utility>

ImageElement::ImageElement(LImage& picture)
{
    SetName(L"Image");
    if (picture.IsValid()) {
        m_record.width = static_cast<float>(picture.format.width);
        m_record.height = static_cast<float>(picture.format.height);
    }
    m_record.picture.TakeFrom(picture);
    m_record.imageSupplied = m_record.picture.IsValid() ? 1 : 0;
}

ImageElement::ImageElement(const ImageProperties& record) : PropertyElement(record)
{
    SetName(L"Image");
    m_record.imageWanted = 1;
    m_record.CopyImageFrom(record);
    m_record.imageWanted = 0;
}

const wchar_t* ImageElement::GetTypeKey() const
{
    return kImageTypeKey;
}

Element* ImageElement::Clone() const
{
    return CloneAs<ImageElement>();
}

void ImageElement::CopyRecordWithPicture(ImageProperties& out) const
{
    Guard guard(m_lock);
    out = m_record;
    out.imageWanted = 1;
    out.CopyImageFrom(m_record);
    out.imageWanted = 0;
}

bool ImageElement::HoldsRasterPicture() const
{
    Guard guard(m_lock);
    return !m_record.vectorised;
}

bool ImageElement::IsImageLoading() const
{
    Guard guard(m_lock);
    return !m_record.picture.IsValid();
}

bool ImageElement::IsVectorizedImage() const
{
    Guard guard(m_lock);
    return m_record.vectorised != 0;
}

LRectF& ImageElement::GetBounds(LRectF& out) const
{
    Guard guard(m_lock);
    out = m_record.GetRotatedBounds();
    return out;
}

void ImageElement::ScaleBy(float sx, float sy, bool addUndo)
{
    ImageProperties record = GetProperties();
    record.x *= sx;
    record.y *= sy;
    record.width *= sx;
    record.height *= sy;
    SetProperties(record, addUndo, nullptr);
}

void ImageElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    ImageProperties record = GetProperties();
    const float dx = relative ? x : x - record.x;
    const float dy = relative ? y : y - record.y;
    record.x += dx;
    record.y += dy;
    record.Offset(dx, dy);
    SetProperties(record, addUndo, nullptr);
}

int32_t ImageElement::GetBlendMode() const
{
    Guard guard(m_lock);
    return m_record.blendMode;
}

bool ImageElement::SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container)
{
    if (mode == kImageRefusedBlendMode)
        return false;
    ImageProperties record = GetProperties();
    record.blendMode = mode;
    SetProperties(record, addUndo, container);
    return true;
}

Tool* ImageElement::CreateEditTool()
{
    auto* tool = new (std::nothrow) TransformTool(this);
    if (!tool)
        return nullptr;
    Guard guard(m_lock);
    tool->SetRect(m_record.GetRect());
    tool->SetImage(m_record.picture);
    tool->SetRotation(m_record.rotation);
    tool->manualPositioning = m_record.manualPositioning != 0;
    // A picture's tool always shows its frame; a watermark's only while it is placed by hand.
    tool->frameFlag = GetTypeId() == ElementTypeId::Watermark ? (tool->manualPositioning ? 1 : 0) : 1;
    return tool;
}

void ImageElement::SetDisplaySize(float width, float height)
{
    Guard guard(m_lock);
    m_record.width = width;
    m_record.height = height;
}

void ImageElement::SetWatermarkScale(float percent)
{
    Guard guard(m_lock);
    m_record.SetWatermarkScale(percent);
}

void ImageElement::SetWatermarkOpacity(int32_t opacity)
{
    Guard guard(m_lock);
    m_record.opacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
}

void ImageElement::SetManualPositioning(bool on)
{
    Guard guard(m_lock);
    m_record.manualPositioning = on ? 1 : 0;
}

void ImageElement::SetCanvasSizeFrom(int32_t canvasWidth, int32_t canvasHeight)
{
    Guard guard(m_lock);
    m_record.canvasWidth = canvasWidth;
    m_record.canvasHeight = canvasHeight;
}

void ImageElement::AlignWatermark(int32_t code)
{
    Guard guard(m_lock);
    m_record.watermark = 1;
    m_record.AlignWatermark(code);
}

bool ImageElement::CopyPicture(LImage& out) const
{
    Guard guard(m_lock);
    ImageProperties& record = const_cast<ImageProperties&>(m_record);
    if (!record.picture.IsValid())
        return false;
    out.Create(0, record.picture.format.width, record.picture.format.height);
    return out.IsValid() && LImage::CopyRect(record.picture, out, 0, 0, 0, 0, record.picture.format.width,
                                             record.picture.format.height) == 0;
}

uint32_t ImageElement::CountPaths() const
{
    Guard guard(m_lock);
    return m_record.CountPaths();
}

void ImageElement::LoadFramePicture(int32_t index)
{
    m_record.framePictureIndex = index;
    LImage frame;
    if (LoadFramePictureResource(index, frame))
        m_record.picture.TakeFrom(frame);
}

void ImageElement::ApplyPropertiesWithUndo(ImageProperties& record, bool addUndo, UndoActionGroup* container)
{
    UndoAction* discarded = nullptr;
    {
        Guard guard(m_lock);
        const bool newPicture = record.imageSupplied && record.picture.IsValid();
        UndoActionGroup* target = container ? container : m_undoList;
        ImageRecordAction* action = nullptr;
        if (addUndo && target)
            action = new (std::nothrow) ImageRecordAction(this, m_record, record);
        if (action && newPicture)
            action->snapshot.TakeFrom(m_record.picture);
        m_record = record;
        if (newPicture)
            m_record.TakeImageFrom(record);
        if (action) {
            discarded = target->DetachRedo();
            target->Add(action);
        }
    }
    cacheHandle.Invalidate();
    DeleteUndoChain(discarded);
}

void ImageElement::RestoreRecord(const ImageProperties& record, LImage& snapshot)
{
    cacheHandle.Invalidate();
    Guard guard(m_lock);
    m_record = record;
    if (snapshot.IsValid()) {
        LImage current;
        current.TakeFrom(m_record.picture);
        m_record.picture.TakeFrom(snapshot);
        snapshot.TakeFrom(current);
    }
}

UndoAction* ImageElement::RecordGeometry(const LRectF& oldRect, float oldRotation, const LRectF& newRect,
                                         float newRotation, UndoActionGroup* container)
{
    UndoActionGroup* target = container ? container : m_undoList;
    if (!target)
        return nullptr;
    auto* action = new (std::nothrow) ImageGeometryAction(this, oldRect, oldRotation, newRect, newRotation);
    if (!action)
        return nullptr;
    if (m_record.picture.IsValid())
        action->snapshot.CopyFrom(m_record.picture);
    UndoAction* discarded = target->DetachRedo();
    target->Add(action);
    return discarded;
}

void ImageElement::RestoreGeometry(float rotation, const LRectF& rect, LImage& snapshot)
{
    cacheHandle.Invalidate();
    Guard guard(m_lock);
    ImageProperties& r = m_record;
    const LRectF old = r.GetRect();
    if (FloatsEqual(old.Width(), rect.Width()) && FloatsEqual(old.Height(), rect.Height()))
        r.Offset(rect.left - old.left, rect.top - old.top);
    else
        r.FitToBounds(old, rect, 0.0f);
    r.Rotate(rotation - r.rotation, (rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    r.SetRect(rect);
    r.rotation = rotation;
    if (snapshot.IsValid()) {
        LImage current;
        current.TakeFrom(r.picture);
        r.picture.TakeFrom(snapshot);
        snapshot.TakeFrom(current);
    }
    if (r.vectorised)
        r.SetPathList(nullptr);
}

void ImageElement::RestoreSettings(const ImageProperties& values)
{
    cacheHandle.Invalidate();
    Guard guard(m_lock);
    ImageProperties& r = m_record;
    if (r.framePicture) {
        LoadFramePicture(values.framePictureIndex);
        return;
    }
    const float cx = r.x + r.width / 2.0f, cy = r.y + r.height / 2.0f;
    if (r.flipHorizontal != values.flipHorizontal)
        r.Flip(true, cx, cy, r.rotation);
    if (r.flipVertical != values.flipVertical)
        r.Flip(false, cx, cy, r.rotation);
    r.flipHorizontal = values.flipHorizontal;
    r.flipVertical = values.flipVertical;
    r.vectorised = values.vectorised;
    r.sketchEffect = values.sketchEffect;
    r.vectorDetail = values.vectorDetail;
    r.sketchStrength = values.sketchStrength;
    m_image.Free();
    if (r.vectorised)
        r.SetPathList(nullptr);
}

void ImageElement::RestoreWatermark(int32_t alignment, int32_t opacity, float scale, bool manual)
{
    cacheHandle.Invalidate();
    Guard guard(m_lock);
    ImageProperties& r = m_record;
    r.opacity = opacity;
    r.manualPositioning = manual ? 1 : 0;
    r.alignment = kNoAlignment;
    r.AlignWatermark(alignment);
    r.SetWatermarkScale(scale);
}

void ImageElement::ApplyStyleFrom(const ImageProperties& style, bool addUndo, UndoActionGroup* container)
{
    UndoAction* discarded = nullptr;
    {
        Guard guard(m_lock);
        ImageProperties& r = m_record;
        const ImageProperties before = r;

        r.vectorised = style.vectorised;
        r.vectorDetail = style.vectorDetail;
        if (!r.sketchLock && style.sketchEffect != r.sketchEffect) {
            r.sketchEffect = style.sketchEffect;
            m_image.Free();
        } else if (style.sketchStrength != r.sketchStrength) {
            m_image.Free();
        }
        r.sketchStrength = style.sketchStrength;
        r.SharePathsFrom(style);
        r.pathFit = style.pathFit;
        const float cx = r.x + r.width / 2.0f, cy = r.y + r.height / 2.0f;
        if (style.flipHorizontal != r.flipHorizontal)
            r.Flip(true, cx, cy, r.rotation);
        if (style.flipVertical != r.flipVertical)
            r.Flip(false, cx, cy, r.rotation);
        r.flipHorizontal = style.flipHorizontal;
        r.flipVertical = style.flipVertical;
        r.rotation = style.rotation;
        if (IsFeatureFuwdOn() && style.blendMode != kImageRefusedBlendMode)
            r.blendMode = style.blendMode;
        if (style.framePicture) {
            r.framePicture = 1;
            if (style.framePictureIndex != r.framePictureIndex)
                LoadFramePicture(style.framePictureIndex);
        } else if (style.watermark) {
            r.x = style.x;
            r.y = style.y;
            r.width = style.width;
            r.height = style.height;
            r.canvasWidth = style.canvasWidth;
            r.canvasHeight = style.canvasHeight;
            r.opacity = style.opacity;
            r.manualPositioning = style.manualPositioning;
            r.AlignWatermark(style.alignment);
            r.SetWatermarkScale(style.scale);
        } else if (style.vectorised && (style.width != r.width || style.height != r.height)) {
            r.width = style.width;
            r.height = style.height;
        }
        r.CopyImageFrom(style);

        UndoActionGroup* target = container ? container : m_undoList;
        if (addUndo && target) {
            UndoAction* action = nullptr;
            if (r.watermark)
                action = new (std::nothrow) ImageWatermarkAction(this, before, r);
            else
                action = new (std::nothrow) ImageSettingsAction(this, before, r);
            if (action) {
                discarded = target->DetachRedo();
                target->Add(action);
            }
        }
    }
    cacheHandle.Invalidate();
    DeleteUndoChain(discarded);
}
