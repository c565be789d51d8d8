// CanvasAreaPanels: what the canvas area asks of the tool panel host and its option panels, which live
// in the libraries above the editor. The shell installs one (CanvasAreaWindow::SetPanels); without it
// every panel operation of the area does nothing, the tool key is empty, nothing is busy, no panel
// exists and the stroke paint is black.
#pragma once

#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"

#include <windows.h>

#include <cstdint>

class EffectPanelHost;
class Element;
class LayersPanel;
class RichTextProperties;
class Tool;

// The option panels the canvas area drives by their window.
enum class CanvasAreaPanel : int32_t { Crop, PixelBrush, Pen };

// The paints of a tool's element as the tool settings would build them: its stroke and fill, the colour
// of its drop shadow and of its glow (the inner one, else the outer one).
enum class ToolPaintKind : int32_t { Stroke, Fill, Shadow, Glow };

class CanvasAreaPanels {
public:
    virtual ~CanvasAreaPanels() = default;

    // The current tool key (empty in the Select state).
    virtual const wchar_t* ToolKey() const { return L""; }
    // True while the host is in the middle of a change of its own (a panel being laid out or applied).
    virtual bool IsBusy() const { return false; }
    // The panel's window, null when the host has not made it; shown: visible in its column.
    virtual HWND PanelWindow(CanvasAreaPanel panel) const
    {
        (void)panel;
        return nullptr;
    }
    virtual bool IsPanelShown(CanvasAreaPanel panel) const
    {
        (void)panel;
        return false;
    }
    // The "Layer List" panel's layers, null while there is none.
    virtual LayersPanel* LayerList() const { return nullptr; }
    // The effect panels (which of them show), null while there are none.
    virtual const EffectPanelHost* EffectPanels() const { return nullptr; }

    // The project's resolution and a second value for the panels' size fields.
    virtual void SetResolution(float dotsPerInch, float secondValue)
    {
        (void)dotsPerInch;
        (void)secondValue;
    }
    // The option panel of the selected element or of the tool (null: of the tool key) loads its values.
    virtual void ShowPanelForTool(Tool* tool) { (void)tool; }
    // The current tool reported a change (a drag's release among others): its option panel loads the
    // tool's values, so that the panel shows the new size.
    virtual void LoadToolSettings(Tool* tool) { (void)tool; }
    // The Information panel shows the box (canvas units); without an element it shows none.
    virtual void ShowInformation(const LRectF& box, bool hasElement)
    {
        (void)box;
        (void)hasElement;
    }
    // Expands or collapses the Information panel; false when there is none.
    virtual bool ExpandInformation(bool expanded)
    {
        (void)expanded;
        return false;
    }
    // The element type (-1: by the tool key) the panels serve.
    virtual void SetPanelElementType(int32_t type) { (void)type; }
    // The rotate panel shows the tool's rotation, or is hidden.
    virtual void ShowRotation(Tool* tool, bool show)
    {
        (void)tool;
        (void)show;
    }
    // The colour panel takes the paint (as a picked colour); with apply the tool panel takes it too.
    virtual void SetColourPaint(const PaintValue& paint, bool apply)
    {
        (void)paint;
        (void)apply;
    }
    // The drop shadow, bevel and emboss, outer and inner glow panels show the element's effects and hide
    // those it lacks.
    virtual void ShowEffectPanels(Element* element) { (void)element; }
    // The crop command of the host.
    virtual void RunCropCommand() {}
    // The text panel's height in pixels.
    virtual void SetTextPanelHeight(int height) { (void)height; }
    // The colour panel's stroke paint.
    virtual PaintValue StrokePaint() const { return PaintValue::FromRgba(0, 0, 0, 255); }
    // The text settings a new text element would take; false when there are none.
    virtual bool BuildTextSettings(RichTextProperties& out) const
    {
        (void)out;
        return false;
    }
    // The paint of the tool's element kind built from the tool settings; false (out untouched) for a kind
    // without that paint or without a tool.
    virtual bool ReadToolPaint(Tool* tool, ToolPaintKind kind, PaintValue& out) const
    {
        (void)tool;
        (void)kind;
        (void)out;
        return false;
    }
    // The colour panel's button of the text colour (its stroke button), null while there is none.
    virtual HWND TextColourButton() const { return nullptr; }
    // The Information panel, while it is expanded, shows the pointer's position (canvas pixels) and the
    // colour under it (a COLORREF).
    virtual void ShowPointerInformation(int32_t x, int32_t y, uint32_t colour)
    {
        (void)x;
        (void)y;
        (void)colour;
    }
    // The Information panel measures in the open project: its size in pixels and its resolution.
    virtual void ShowProjectInformation(uint32_t width, uint32_t height, int32_t resolution)
    {
        (void)width, (void)height, (void)resolution;
    }
    // The Image Options panel follows an image's edit tool (its special modes and rotation).
    virtual void SyncImagePanel(Tool* tool) { (void)tool; }
    // The crop panel: its controls enabled for the crop rectangle the canvas holds, or reset.
    virtual void PrepareCropPanel(bool cropReady) { (void)cropReady; }
    // The crop panel shows the frame's size (canvas pixels) in its unit.
    virtual void ShowCropSize(int width, int height)
    {
        (void)width;
        (void)height;
    }
    // The crop panel's pending flag is cleared.
    virtual void ClearCropPending() {}
    // The pixel brush panel's setting (its edits committed first); 0 while the panel is missing or hidden.
    virtual int32_t PixelBrushValue() const { return 0; }
    // Notification 109 reached the area: with showOpen every panel marked as open is laid out and shown
    // again and the current panel scrolled into view (the host has laid its columns out for its own 109).
    virtual void RelayPanels(bool showOpen) { (void)showOpen; }
    // The colour panel's fill (else stroke) swatch is enabled or disabled.
    virtual void EnableColourSwatch(bool fill, bool enable)
    {
        (void)fill;
        (void)enable;
    }
    // The triangle settings take the direction of a two-point drag (0 to 3); the preview element follows.
    virtual void SetTriangleDirection(int direction) { (void)direction; }
    // The Center Guide panel follows the rulers: 1 the vertical ruler shows the guide, 2 the horizontal
    // one, 0 none (the panel is hidden); centred: the shown guide is at its ruler's centre.
    virtual void UpdateCentreGuidePanel(int which, bool centred)
    {
        (void)which;
        (void)centred;
    }
};
