// What the tool panel host, the tool registry and the record builders ask of the colour panel ("Color
// Picker"). The panel itself lives in the option panels' library above; the host finds this interface
// on the panel it was given for the identifier 4032.
#pragma once

#include "document/records/PaintValue.h"

#include <windows.h>

class ColourPanelAccess {
public:
    virtual ~ColourPanelAccess() = default;

    // The stroke: a copy of its gradient when one is set, else its colour with alpha.
    virtual PaintValue GetStrokePaint() const = 0;
    // The fill: its pattern (a new reference), else a copy of its gradient, else its colour with alpha.
    virtual PaintValue GetFillPaint() const = 0;
    // The panel refreshes only when asked.
    virtual void SetStrokePaint(PaintValue paint, bool refresh) = 0;
    virtual void SetFillPaint(PaintValue paint) = 0;

    // Whether the current tool or selection uses a fill and a stroke: stored, the fill and stroke buttons
    // enabled to match, the panel refreshed, collapsed when neither is used and expanded otherwise.
    virtual void SetPaintsUsed(bool fill, bool stroke) = 0;
    virtual bool IsFillUsed() const = 0;
    virtual bool IsStrokeUsed() const = 0;
    // Whether the stroke button is enabled (false before the panel's controls exist).
    virtual bool IsStrokeButtonEnabled() const = 0;
    virtual bool IsFillButtonEnabled() const = 0;
    // "Remove Stroke" offered in the stroke menu.
    virtual void SetStrokeRemovable(bool removable) = 0;
    // Gradient strokes allowed; when not, a gradient stroke is reduced to its plain colour.
    virtual void DropStrokeGradient(bool allowed) = 0;
    virtual void SetGradientStrokeAllowed(bool allowed) = 0;
    virtual bool IsGradientStrokeAllowed() const = 0;
    // The stroke button's label ("Stroke", "Font" or "Outline"), redrawn only when it differs.
    virtual const wchar_t* StrokeLabel() const = 0;
    virtual void SetStrokeLabel(const wchar_t* label) = 0;
    // Expands the panel when it is collapsed and enables its content.
    virtual void RevealContent() = 0;
    // The window of the stroke button (item 1003), for hints pointed at it; null without controls.
    virtual HWND StrokeButton() const = 0;
    // Fills by the kind of the model: a pattern model opens the pattern fill, a gradient model takes the
    // gradient editor's gradient, a colour model keeps the fill colour (made opaque when its alpha is 0
    // and the model's is not); the editor is told as for a fill the user chose.
    virtual void ApplyFillKind(const PaintValue& model) = 0;
    // The pressed states of the panel's fill-tool and eyedropper buttons, which follow the editor's tool.
    virtual void SetToolButtons(bool fillTool, bool eyedropper)
    {
        (void)fillTool;
        (void)eyedropper;
    }
};
