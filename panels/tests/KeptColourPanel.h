// The colour panel for the option panel tests: it keeps the stroke and fill paints the panel under test
// reads and writes, counts stroke changes, and answers every other question as an enabled panel does.
#pragma once

#include "document/records/PaintValue.h"
#include "tools/ColourPanelAccess.h"

class KeptColourPanel : public ColourPanelAccess {
public:
    KeptColourPanel(PaintValue strokePaint, PaintValue fillPaint, const wchar_t* label)
            : stroke(strokePaint), fill(fillPaint), m_label(label)
    {}

    PaintValue stroke;
    PaintValue fill;
    int strokeSets = 0;

    PaintValue GetStrokePaint() const override { return stroke; }
    PaintValue GetFillPaint() const override { return fill; }
    void SetStrokePaint(PaintValue paint, bool) override
    {
        stroke = paint;
        ++strokeSets;
    }
    void SetFillPaint(PaintValue paint) override { fill = paint; }
    void SetPaintsUsed(bool, bool) override {}
    bool IsFillUsed() const override { return true; }
    bool IsStrokeUsed() const override { return true; }
    bool IsStrokeButtonEnabled() const override { return true; }
    bool IsFillButtonEnabled() const override { return true; }
    void SetStrokeRemovable(bool) override {}
    void DropStrokeGradient(bool) override {}
    void SetGradientStrokeAllowed(bool) override {}
    bool IsGradientStrokeAllowed() const override { return true; }
    const wchar_t* StrokeLabel() const override { return m_label; }
    void SetStrokeLabel(const wchar_t*) override {}
    void RevealContent() override {}
    HWND StrokeButton() const override { return nullptr; }
    void ApplyFillKind(const PaintValue&) override {}

private:
    const wchar_t* m_label;
};
