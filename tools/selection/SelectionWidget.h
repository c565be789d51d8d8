// SelectionWidget: the area selection held by the canvas as its tool widget (the rectangle, ellipse,
// lasso and wand selections, and the canvas's own selection tool that the selection brush's strokes
// become). The selected region is a vector outline in canvas pixels; shapes and painted pixels are
// combined with it through mask images of the canvas size, traced back into an outline of pixel
// edges. Every finished change goes to the editor as one "Area Selection Change" step.
#pragma once

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "graphics/LGdipPath.h"

#include <cstdint>
#include <windows.h>

class CanvasView;
class SelectionWidget;

// The undo step of one change of the area selection: the outline after and before it, handed back to
// the canvas's area selection on redo and undo.
class AreaSelectionChangeAction : public UndoAction {
public:
    AreaSelectionChangeAction(CanvasView* canvas, const LGdipPath& after, const LGdipPath& before);
    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

    LGdipPath after;
    LGdipPath before;
    CanvasView* canvas;
};

// The hidden window and timer record of the marching ants; the timer's identifier is its address.
struct SelectionOutlineTimer {
    SelectionWidget* owner = nullptr;
    HWND window = nullptr;
};

// Notifications the widget sends from the canvas (WM_APP + 200 + code).
constexpr int kSelectionNotifyProgress = 28;
// The marching ants' step.
constexpr UINT kMarchingAntsMilliseconds = 350;
// Canvases above this many pixels show the "Calculating Selection" window while a mask is traced.
constexpr uint32_t kTraceProgressPixels = 9000000u;

class SelectionWidget : public Tool, public AreaSelectionAccess {
public:
    // On the canvas (may be null in tests of the geometry); the canvas size comes from it.
    explicit SelectionWidget(CanvasView* canvas);
    ~SelectionWidget() override;
    SelectionWidget(const SelectionWidget&) = delete;
    SelectionWidget& operator=(const SelectionWidget&) = delete;

    const wchar_t* GetName() const override { return L"selectionwidget"; }
    int32_t GetKind() const override { return kSelectionWidgetKind; }
    void PaintFrame(LGraphics& graphics) override { PaintOutline(graphics); }
    // The option panel the tool registry shows for the tool (0 none).
    virtual int GetOptionPanelId() const { return 0; }

    // --- AreaSelectionAccess ---
    bool GetSelectionBounds(LRectF& bounds) const override;
    bool IsSelectionInverted() const override { return inverted; }
    bool SelectionContains(float x, float y) const override;
    void ExpandSelection(int32_t pixels) override { Expand(pixels); }
    void ContractSelection(int32_t pixels) override { Contract(pixels); }
    void SetFromImage(LImage& image) override;
    void CopySelectionTo(AreaSelectionAccess& target) const override;
    const LGdipPath* SelectionOutline() const override { return &outline; }

    // --- the selection's own operations ---
    void SetCanvasSize(int32_t width, int32_t height);
    // The outline becomes a copy of the path; an outline that was empty starts the marching ants.
    void SetOutline(const LGdipPath& path);
    // Empties the outline and sets its fill rule (winding, alternate while inverted).
    void ResetSelectionPath();
    // Joins the shape (canvas pixels) to the selection.
    void AddShape(const LGdipPath& shape);
    // Takes the shape out of the selection.
    void SubtractShape(const LGdipPath& shape);
    // Joins the mask's white pixels (a mask of the canvas size) to the selection.
    void AddMask(LImage& mask);
    // Takes the mask's white pixels out of the selection.
    void SubtractMask(LImage& mask);
    // The outline becomes the trace of the mask (the "Calculating Selection" window over big canvases).
    void TraceMask(LImage& mask);
    // Shrinks or grows the selection by whole pixels and records the change; 0 or less does nothing.
    void Contract(int32_t pixels);
    void Expand(int32_t pixels);
    // Turns the selection inside out (the canvas around it); the caller records and repaints.
    void Invert();
    // Keeps the outline as the state before a gesture.
    void KeepBefore() { before.Assign(outline); }
    // Sends the change since KeepBefore to the editor as one "Area Selection Change" step
    // (notification 136, lParam 1 when the selection was empty before).
    void RecordChange();
    // Passes the fraction of a long operation to the editor (notification 28, in thousandths).
    void ReportProgress(double fraction);
    // The marching ants: the outline in the tools' dashed white and grey, shifting each step.
    void PaintOutline(LGraphics& graphics);
    // A path (canvas pixels) in the tools' dashed white and grey, two screen pixels wide.
    void DrawDashedOutline(LGraphics& graphics, const LGdipPath& path, float dashOffset) const;
    void StartOutlineTimer();
    void StopOutlineTimer();
    // One step of the marching ants (the timer's procedure calls it).
    void OnAntsTick();
    // Shows the move cursor inside the outline and the cross outside (or notes the modifier).
    void UpdateCursor(float x, float y);

    int32_t canvasWidth = -1;
    int32_t canvasHeight = -1;
    bool moving = false;
    bool modifyInside = false;
    LGdipPath before;
    LGdipPath outline;
    LGdipPath saved;
    SelectionOutlineTimer timer;
    int32_t phase = 0;
    bool inverted = false;
    int32_t cursorKind = 0;
    CanvasView* canvas = nullptr;

protected:
    // Moves the selection by the offset (a gesture that drags it).
    void MoveOutlineBy(float dx, float dy);
    void Repaint();
    // Ctrl and Alt as the asynchronous key state reads them now.
    static bool ControlDown();
    static bool AltDown();

public:
    // Tests: Ctrl and Alt as the widgets read them (each -1 the keyboard's, 0 up, 1 down).
    static void SetKeysForTesting(int control, int alt);

protected:
private:
    // Fills the path into the mask in the colour (no smoothing), shifted by the offset first.
    static void FillIntoMask(LImage& mask, const LGdipPath& path, uint32_t colorref, float offset);
};

// The canvas's own area selection that the selection brush's strokes become (kind 33).
class CanvasSelectTool : public SelectionWidget {
public:
    explicit CanvasSelectTool(CanvasView* canvas) : SelectionWidget(canvas) {}
    int32_t GetKind() const override { return kCanvasSelectToolKind; }
};
