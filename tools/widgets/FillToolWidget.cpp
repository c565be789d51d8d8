#include "tools/widgets/FillToolWidget.h"

#include "editor/canvas/CanvasCursors.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

FillToolWidget::FillToolWidget(WandSelection* wand, LCustomControl* target)
        : Tool(L"filltoolwidget"), m_wand(wand), m_target(target)
{
    kind = kFillToolWidgetKind;
}

void FillToolWidget::PaintFrame(LGraphics& graphics)
{
    if (m_wand)
        m_wand->PaintOutline(graphics);
}

bool FillToolWidget::OnMouseDown(float, float, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    m_pressed = true;
    if (m_wand)
        m_wand->KeepOutlineCopy();
    return true;
}

bool FillToolWidget::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    if (!m_pressed)
        return false;
    m_pressed = false;
    if (!m_wand)
        return false;
    // An area selection limits the fill to itself; without one the wand finds the region.
    const bool counts = m_wand->HasOutline() ? m_wand->OutlineContains(x, y) : m_wand->SelectAt(x, y, tolerance);
    if (!counts)
        return false;
    changed = 0;
    if (m_target)
        m_target->NotifyParent(kNotifyFillRequest, reinterpret_cast<WPARAM>(this), 0);
    return true;
}

bool FillToolWidget::OnMouseMove(float, float, bool& needsRedraw, bool& changedOut, const void*, const void*,
                                 const SelectionBox*)
{
    needsRedraw = false;
    changedOut = false;
    if (!IsCanvasImageCursorShown()) {
        LImage bucket;
        if (LImage::LoadFromResource(bucket, MAKEINTRESOURCEW(kFillCursorResource), kMemoryImagePng))
            SetCanvasImageCursor(bucket, 1, bucket.format.height - 1);
    }
    return true;
}
