// The selection widget's stand-in for the editor's tests: a rectangular area, the ellipse in it, or
// none, held as the outline that Copy, Cut, Delete and the fill take.
#pragma once

#include "document/bases/Tool.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "graphics/LGdipPath.h"

namespace doctest {

class RectangleAreaSelection : public Tool, public AreaSelectionAccess {
public:
    explicit RectangleAreaSelection(const LRectF* area, bool ellipse = false) : Tool(L"selectionwidget")
    {
        kind = kSelectionWidgetKind;
        if (area && ellipse)
            m_outline.AddEllipse((area->left + area->right) * 0.5f, (area->top + area->bottom) * 0.5f,
                                 (area->right - area->left) * 0.5f, (area->bottom - area->top) * 0.5f);
        else if (area)
            m_outline.AddRectangle(area->left, area->top, area->right - area->left, area->bottom - area->top);
    }
    bool GetSelectionBounds(LRectF& bounds) const override
    {
        if (!m_outline.HasPoints())
            return false;
        m_outline.GetBoundsRect(bounds);
        return true;
    }
    bool IsSelectionInverted() const override { return false; }
    void ExpandSelection(int32_t) override {}
    void ContractSelection(int32_t) override {}
    void SetFromImage(LImage&) override {}
    void CopySelectionTo(AreaSelectionAccess&) const override {}
    const LGdipPath* SelectionOutline() const override { return &m_outline; }

private:
    LGdipPath m_outline;
};

} // namespace doctest
