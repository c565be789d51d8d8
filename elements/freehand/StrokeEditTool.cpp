#include "elements/freehand/StrokeEditTool.h"

#include "document/elements/Element.h"
#include "foundation/geometry/LNumeric.h"

#include <new>

StrokeEditTool::StrokeEditTool(float size, bool closed)
        : handleSize(static_cast<float>(RoundFloat(size))), closedOutline(closed)
{}

StrokeEditTool::~StrokeEditTool()
{
    delete fillOutline;
}

void StrokeEditTool::AttachToElement(Element* element, const LRectF& bounds)
{
    m_element = element;
    m_typeId = element ? static_cast<int32_t>(element->GetTypeId()) : 0;
    SetBox(bounds.left, bounds.top, bounds.right, bounds.bottom, true);
}

void StrokeEditTool::SetBox(float left, float top, float right, float bottom, bool remember)
{
    m_box = {left, top, right, bottom};
    if (remember)
        m_remembered = m_box;
    // The base keeps the same box, where the document reads the boxes of every kind of tool.
    Tool::SetBox(left, top, right, bottom, remember);
}

void StrokeEditTool::LoadPath(const EditablePath& path, float size)
{
    anchors.Assign(path);
    if (size > 0.0f)
        handleSize = MaxFloat(5.0f, size);
    if (selectedAnchor >= 0 && static_cast<uint32_t>(selectedAnchor) >= anchors.GetPointCount())
        selectedAnchor = -1;
}

void StrokeEditTool::SetFillOutline(const EditablePath* path)
{
    EditablePath* copy = path ? new (std::nothrow) EditablePath(*path) : nullptr;
    delete fillOutline;
    fillOutline = copy;
}

void StrokeEditTool::ResetDragState()
{
    dragging = false;
    changed = 0;
}

void StrokeEditTool::FinishFlip()
{
    flipPending = false;
    if (flipHorizontal)
        flippedHorizontally = !flippedHorizontally;
    else
        flippedVertically = !flippedVertically;
}

void StrokeEditTool::FinishRotation()
{
    SetRotation(0.0f);
    rotationCommitted = false;
    m_remembered = m_box;
}
