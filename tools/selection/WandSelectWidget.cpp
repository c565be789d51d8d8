#include "tools/selection/WandSelectWidget.h"

#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "tools/selection/SelectionMasks.h"

namespace {

// The wand samples the pixel under the pointer.
LPointF PixelCorner(float x, float y)
{
    return LPointF{x - 0.5f, y - 0.5f};
}

} // namespace

WandSelectWidget::WandSelectWidget(CanvasView* view, LImage* picture) : SelectionWidget(view)
{
    // The picture is held as 32-bit pixels, the format the flood fill reads.
    if (picture && picture->IsValid()) {
        source.Create(kPixelFormatBGRA32, picture->format.width, picture->format.height);
        if (!source.IsValid() || !LImage::CopyConvert(source, *picture))
            source.Free();
    }
    if (canvasWidth <= 0 && source.IsValid())
        SetCanvasSize(source.format.width, source.format.height);
    m_cursorFeature = GetFeatureFlag(L"UWNg");
}

bool WandSelectWidget::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF at = PixelCorner(x, y);
    if (SelectionContains(at.x, at.y)) {
        moving = true;
        lastPoint = at;
        return true;
    }
    moving = false;
    KeepBefore();
    return false;
}

bool WandSelectWidget::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                                   const SelectionBox*)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF at = PixelCorner(x, y);
    UpdateCursor(at.x, at.y);
    if (m_cursorFeature && !SelectionContains(at.x, at.y) && !IsCanvasImageCursorShown()) {
        LImage cursor;
        if (LImage::LoadFromResource(cursor, MAKEINTRESOURCEW(kWandCursorResource), kMemoryImagePng))
            SetCanvasImageCursor(cursor, 1, 1);
    }
    if (!moving)
        return true;
    MoveOutlineBy(at.x - lastPoint.x, at.y - lastPoint.y);
    lastPoint = at;
    needsRedraw = true;
    return true;
}

bool WandSelectWidget::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const LPointF at = PixelCorner(x, y);
    if (moving) {
        MoveOutlineBy(at.x - lastPoint.x, at.y - lastPoint.y);
        lastPoint = at;
        moving = false;
        changedOut = true;
        RecordChange();
        return true;
    }
    needsRedraw = changedOut = true;
    return SelectFrom(at);
}

bool WandSelectWidget::SelectFrom(LPointF at)
{
    const bool alt = AltDown();
    if (!alt && !ControlDown())
        ResetSelectionPath();
    // Off the canvas the click only lets the selection go.
    if (at.x < 0.0f || at.y < 0.0f || at.x > static_cast<float>(canvasWidth) ||
        at.y > static_cast<float>(canvasHeight)) {
        Repaint();
        return true;
    }
    if (!FloodSelect(at, !alt))
        return false;
    RecordChange();
    return true;
}

bool WandSelectWidget::SelectAt(float x, float y, int tolerancePercent)
{
    tolerance = static_cast<uint8_t>(tolerancePercent < 0 ? 0 : (tolerancePercent > 100 ? 100 : tolerancePercent));
    return SelectFrom(PixelCorner(x, y));
}

bool WandSelectWidget::FloodSelect(LPointF at, bool add)
{
    if (!source.IsValid())
        return false;
    const int seedX = static_cast<int>(RoundFloat(at.x));
    const int seedY = static_cast<int>(RoundFloat(at.y));
    LImage mask;
    if (!MakeSelectionMask(mask, source.format.width, source.format.height))
        return false;
    if (!WandFloodMask(source, mask, seedX, seedY, tolerance, [this](double done) { ReportProgress(done); }))
        return false;
    if (add)
        AddMask(mask);
    else
        SubtractMask(mask);
    ReportProgress(1.0);
    return true;
}

WandFillWidget::WandFillWidget(std::unique_ptr<WandSelectWidget> wand, LCustomControl* target)
        : FillToolWidget(wand.get(), target), m_wand(std::move(wand))
{}
