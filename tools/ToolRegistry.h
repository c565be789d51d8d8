// ToolRegistry: the canvas area's current tool key and what choosing a key does. A key sets the canvas's
// drawing mode, prepares the tool's panels and colour swatches and, for the tools that are objects,
// makes them; shapes and strokes are collected by the canvas in its mode and built by the editor after
// the drag. The edit tools that selected elements made for themselves go to the canvas, which owns them.
#pragma once

#include "editor/canvas/CanvasMode.h"
#include "graphics/LColor.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class BezierTool;
class CanvasView;
class Layer;
class PaintValue;
struct WandSettings;
class SelectedElementSet;
class Tool;
class ToolPanelHost;

// Notifications the registry sends to the canvas area (WM_APP + 200 + code).
constexpr int kNotifyFinishPathTool = 59;  // wParam 0, lParam: the element key to make of the open path
constexpr int kNotifyHiddenLayerTool = 46; // wParam: the current layer
constexpr int kNotifyMarkedElement = 129;  // wParam null: every selected element's render is refreshed

// One row of the key table: what choosing the key does.
struct ToolKeyRow {
    const wchar_t* key;
    int32_t mode; // CanvasMode, or 0: unchanged (SetToolMode is not called)
    enum Prepare : uint8_t { NoPanels, ShapePanels, StrokePanels } prepare;
    bool hideCentreGuide;
    bool useStrokePaint;
    bool fillSwatch;
    bool strokeSwatch;
    bool brushPaint; // the canvas's brush takes the stroke colour
};
// The row of a key, null for keys outside the table.
const ToolKeyRow* FindToolKeyRow(const wchar_t* key);

class ToolRegistry {
public:
    // notifyWindow: the canvas area, which receives the registry's notifications (may be null).
    ToolRegistry(CanvasView* canvas, ToolPanelHost* host, SelectedElementSet* selection, HWND notifyWindow);
    ~ToolRegistry();
    ToolRegistry(const ToolRegistry&) = delete;
    ToolRegistry& operator=(const ToolRegistry&) = delete;

    void SetCanvas(CanvasView* canvas) { m_canvas = canvas; }
    void SetNotifyWindow(HWND window) { m_notifyWindow = window; }

    // The current key; empty in the Select state.
    const wchar_t* CurrentKey() const { return m_key; }
    bool IsCurrentKey(const wchar_t* key) const;

    // Chooses a tool: no key returns to the Select state; the current key again changes nothing;
    // leaving the Bezier or poly-line tool finishes its open path first (notification 59) and ends the
    // tool; choosing either makes its tool.
    void SelectToolByKey(const wchar_t* key);
    // The Select state: empty key, mode Select.
    void DeselectTool();
    // The background colour the layers panel shows; the eraser paints with it.
    void SetBackgroundColour(uint32_t colour, uint8_t alpha);
    const LColor& BackgroundColour() const { return m_background; }
    // Text mode's faded "Click to Add Text" preview from the text settings, in the colour panel's
    // stroke paint.
    void PreviewClickToAddText();
    // The element the canvas previews for the key (null or a key without a row: none): the text key
    // with the feature flag "Yx5c" its faded "Click to Add Text", the shape keys their shape in the
    // tool settings and panel colours.
    void RebuildPreviewElement(const wchar_t* key);
    // The colour panel's stroke paint changed (notification 37): unless the eraser is chosen (it
    // paints the background) the tablet's ink takes its colour, the canvas's brush takes it as at the
    // choice of the key (a brush tool's at its own opacity; the selection brush keeps its mask paint)
    // and the preview element is made again in it.
    void OnStrokePaintChanged();
    // The colour panel's fill paint changed (notification 62): the preview element is made again.
    void OnFillPaintChanged();
    // A two-point drag's direction (notification 68, 0 to 3: the triangle's right-angle corner, as
    // TriangleCornerFromDrag gives it): the triangle's preview points that way.
    void SetTriangleDirection(int direction);
    int TriangleDirection() const { return m_triangleCorner; }
    // The canvas's drawing mode; with useStrokePaint the canvas's brush takes the stroke colour. A shown
    // centre guide (and its panel) goes with hideCentreGuide, or unless CentreGuideMayStay.
    void SetToolMode(CanvasMode mode, bool hideCentreGuide, bool useStrokePaint);
    // The mode is a drawing one (3 to 7, 10 or 14), no tool or a path tool is active and the key is
    // not "pathtext".
    bool CentreGuideMayStay(CanvasMode mode) const;
    // After the canvas lost its tools: the tool object of the current key is made again, by its maker
    // (CanvasToolMakers.h): the area selections' widget (a null one when it could not be made), the
    // Bezier or poly-line tool attached as current, and with the wand's settings the wand or fill widget.
    // Other keys, and keys whose maker is missing, make nothing; the key and the mode stay.
    void RecreateTool(const WandSettings* wandSettings);
    // Installs the edit tool an element made for itself (the canvas owns it from then on). A tool for
    // an element of a hidden current layer is deleted and notification 46 sent; result false.
    bool SelectElement(Tool* tool, bool addToSelection);
    // Hands the tool to the canvas, where a tool for an element that already has one replaces it. The
    // tool becomes current; its element is selected alone, or added to the selection.
    void AttachTool(Tool* tool, bool addToSelection);
    // The edit tools of the current layer's elements (taken over; the vector is emptied) become the
    // canvas's element tools (CanvasView::RebuildElementTools). Text and curved-text tools are bound
    // there to the canvas window that carries their notifications, as a selected one's are. Without a
    // canvas they are deleted.
    void ReattachTextTools(std::vector<Tool*>& tools);
    // Deletes every tool of the canvas (a project switch, an undo).
    void ClearTools();
    // Takes the tool off the canvas and deletes it.
    void DeleteTool(Tool* tool);
    // The canvas's current tool, else its widget.
    Tool* ActiveTool() const;
    // The canvas's element tools (linked through Tool::next), null without any.
    Tool* ElementTools() const;

    // The Bezier or poly-line tool of the current key, made anew over the canvas window (the canvas owns
    // it and deletes it when another tool replaces it); false for other keys or when it cannot be made.
    bool RecreatePathTool();
    // The canvas's current tool when it is a Bezier or poly-line tool, else null.
    BezierTool* ActivePathTool() const;

    // How often SetToolMode ran (choosing a key again must not run it).
    int ModeChanges() const { return m_modeChanges; }

private:
    PaintValue BackgroundPaint() const;
    // The colour panel's swatches for the key's row: the Bezier tool's fill by its element kind, the
    // custom brush's by its style.
    void EnableSwatches(const ToolKeyRow& row, const wchar_t* key);
    // "rectselect", "lasso", "ellipseselect" and "wand".
    static bool IsAreaSelectionKey(const wchar_t* key);
    // The area-selection widget of the key by its maker (null without one), holding the area the active
    // area selection holds.
    Tool* MakeAreaSelection(const wchar_t* key);
    // The pen's first step: the colour panel's fill becomes transparent, a transparent stroke opaque.
    void PreparePenPaints();
    void FinishPathTool();
    // Ends the path tool when it is the canvas's current tool.
    void EndPathTool();
    void Notify(int code, WPARAM wparam);

    CanvasView* m_canvas;
    ToolPanelHost* m_host;
    SelectedElementSet* m_selection;
    HWND m_notifyWindow;
    wchar_t m_key[260] = {};
    LColor m_background = {0xFFFFFF, 255};
    int m_modeChanges = 0;
    int m_triangleCorner = -1; // none yet: the record's own
};
