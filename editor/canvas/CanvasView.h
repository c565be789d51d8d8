// CanvasView: the window that shows the current project and takes the pointer and keys on it. It keeps
// the rendered project image, builds from it the view image (what the window shows of the page at the
// zoom and scroll position, on a grey ground) and presents it through Direct3D 9 when a device can be
// made, else through GDI+. Without a project image it shows the maker's logo on a dark grey ground.
//
// Coordinates: window pixels (mouse messages), page pixels (window position + scroll offset - page
// origin) and canvas units (page pixels / zoom). When the page on screen is larger than the window, the
// content is the page with a margin of 15 character widths on each side; otherwise the page is centred.
#pragma once

#include "editor/canvas/CanvasInput.h"
#include "editor/canvas/CanvasMode.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/DragPreview.h"
#include "editor/canvas/HandedOutBlocks.h"
#include "editor/selection/DocumentListener.h"
#include "document/records/PaintValue.h"
#include "elements/pixelart/PixelArtProperties.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "graphics/DibPixels.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/D3D9Compositor.h"
#include "imaging/brush/D3D9Surface.h"
#include "imaging/brush/D3D9View.h"
#include "ui/controls/LScrollPanel.h"
#include "ui/window/LWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EditablePath;
class Element;
class ElementMultiSelectTool;
class FullScreenMode;
class Layer;
class LGraphics;
class RichTextProperties;
class RulerWindow;
class SelectedElementSet;
class Tool;
struct SelectionBox;
struct CanvasBrushRecord;

// Zoom limits and the zoom from which the pixel grid shows.
constexpr float kMinCanvasZoom = 0.05f;
constexpr float kMaxCanvasZoom = 32.0f;
constexpr float kPixelGridZoom = 8.0f;

// The canvas's own window timers.
constexpr UINT_PTR kToolKeyTimer = 0x51;
constexpr UINT kToolKeyDelay = 500;
// The end of a burst of freehand strokes, 4000 ms after the last, and the hand-over of a curved-text or
// knife path (500 ms).
constexpr UINT_PTR kStrokeBurstTimer = 0x52;
constexpr UINT kStrokeBurstDelay = 4000;
constexpr UINT_PTR kCurvedTextTimer = 0x53;
constexpr UINT kCurvedTextDelay = 500;
// After a zoom step the live layer shows scaled from the last zoom it was drawn at; it is drawn at the
// new zoom once the steps rest this long.
constexpr UINT_PTR kLiveRefineTimer = 0x54;
constexpr UINT kLiveRefineDelay = 150;
// A selection-brush stroke's result waits this long, while the button is up, before it becomes the
// selection, so that strokes in quick succession add up.
constexpr UINT_PTR kSelectionBrushTimer = 0x55;
constexpr UINT kSelectionBrushDelay = 500;

// Posted to the canvas window after a project image was replaced: the old pixels go once the frame
// showing the new one is painted.
constexpr UINT kMsgReleaseRetiredImages = WM_APP + 77;
// Posted to the canvas window when a paint moved the view to a new zoom's scroll position: the owner
// hears of the scroll (notification 79) once the paint is over, so the rulers follow the page.
constexpr UINT kMsgZoomScrollApplied = WM_APP + 78;

// A text or curved-text tool (kinds 13, 16 and 19) that is editing its text.
bool IsEditingTextTool(const Tool* tool);

// Sets the image's pixels (format 0) into the device context at (x, y) as they are; false when it
// cannot.
bool BlitImageToDC(LImage& image, HDC dc, int x, int y);
// Sets only the part of the image (image pixels) into the device context, at (x, y) + the part's corner.
bool BlitImageRectToDC(LImage& image, HDC dc, int x, int y, const RECT& part);

class CanvasView : public LScrollPanel, public DocumentListener, public LQueuedNotifyDataHandler, public D3D9View {
public:
    // The selection set the canvas listens to (may be null).
    explicit CanvasView(SelectedElementSet* selection);
    ~CanvasView() override;

    // Creates the canvas as a child window of the owner with the id and binds to it.
    bool Create(LWindow* owner, int id, const RECT& rect);

    // --- the project image, zoom and scrolling ---
    // A new rendered project image (taken over) and the optional image of the layers above the live
    // one (taken over). An invalid image shows the logo again.
    void SetCanvasImage(LImage& image, LImage* upper);
    // Clamps to 0.05 .. 32 and sets the zoom; nothing without a project image or when unchanged.
    void SetZoom(float zoom);
    // Fits the canvas into the view (the height less 5 character widths); answers the zoom set.
    float ZoomToFit(bool neverEnlarge);
    // The zoom the next project image takes: negative fits, positive sets that factor, 0 none.
    void SetPendingZoom(float zoom) { m_pendingZoom = zoom; }
    float PendingZoom() const { return m_pendingZoom; }
    float Zoom() const { return m_zoom; }
    float PreviousZoom() const { return m_previousZoom; }
    // Scroll ranges from the content size, then a repaint; nothing while painting is suppressed.
    void UpdateScrollRange();
    // Repaints at once unless painting is suppressed or the window is not ready.
    void Redraw();
    // The current layer was announced and nothing is painted until the next rendered image arrives.
    bool IsWaitingForImage() const { return m_suppressUntilImage; }

    // --- drawing modes and tools ---
    void SetDrawingMode(CanvasMode mode);
    CanvasMode DrawingMode() const { return m_mode; }
    Tool* CurrentTool() const { return m_currentTool; }
    // Freehand mode draws straight knife cuts.
    bool KnifeOn() const { return m_knife; }
    // The knife tool: Freehand strokes cut, Alt held draws them straight (until the mode changes).
    void EnableKnife() { m_knife = true; }
    // The elements selected when a drawing mode let the selection go: the knife cuts these. Compare
    // only; an element may have gone since.
    const std::vector<const Element*>& ElementsLetGo() const { return m_elementsLetGo; }
    // The brush diameter of the round brush cursor (canvas units).
    float BrushDiameter() const { return m_brushDiameter; }
    // Sets the brush diameter and rebuilds the brush cursor (a shown one takes the new size).
    void SetBrushDiameter(float diameter);
    // The stroke colour the brush outline is drawn in.
    void SetStrokeColour(uint32_t colorref);
    // The brush outline at the brush size and zoom (dropped when too small or larger than the client).
    void BuildBrushCursorImage();
    const LImage& BrushCursorImage() const { return m_brushCursorImage; }
    // The brush outline as the cursor, or the cross when the radius is below 2 in the brush modes or the
    // outline cannot be shown.
    void ShowBrushCursor();
    // The eyedropper cursor; the virtual desktop is captured for picking.
    void ShowPickerCursor();

    // --- the brush (CanvasBrushState.cpp) ---
    // The paint the brush modes draw in (its colour and alpha become the stroke colour and opacity).
    // Nothing when colour and alpha equal the stored ones; otherwise the paint is assigned, the brush
    // tip's stamp paint follows, and outside Widget mode the brush cursor and the GPU brush tip are
    // rebuilt.
    void SetBrushPaint(const PaintValue& paint);
    const PaintValue& StrokePaint() const { return m_strokePaint; }
    // The stroke paint takes the whole paint value (gradient or pattern included); the brush's colour,
    // its opacity, its tip and its cursor stay as they are.
    void SetStrokePaint(const PaintValue& paint) { m_strokePaint = paint; }
    // The colourise brush of its panel: the size becomes the brush diameter, the opacity the stroke
    // opacity, the sharpness and the alternate-picture flag are kept; the brush cursor and the GPU brush
    // tip are built again.
    void SetBrushRecord(const CanvasBrushRecord& record);
    int32_t BrushSharpness() const { return m_brushSharpness; }
    bool UsesAlternateImage() const { return m_useAlternateImage; }
    // The largest area the canvas can come to cover: the bounding rectangle of all monitors, screen
    // pixels (the canvas area sets it when it is made).
    void SetLargestArea(const RECT& area) { m_largestArea = area; }
    const RECT& LargestArea() const { return m_largestArea; }
    // The scale of the brush tip (1 plain, 2 for curved text): a change beyond float precision rebuilds
    // the brush cursor and the GPU brush tip.
    void SetBrushTipScale(float scale);
    float BrushTipScale() const { return m_brushTipScale; }
    // The built-in brush kind (0 the round eraser tip) and, for the stamp brush, its style (copied;
    // a style without a stamp picture takes the stroke paint as stamp paint); null keeps the built-in
    // tip. Rebuilds the GPU brush tip and the brush cursor.
    void SetBrushShape(int32_t shape, const CustomBrushStyle* style);
    int32_t BrushShape() const { return m_brushShape; }
    bool UsesStampBrush() const { return m_stampBrush; }
    const CustomBrushStyle& BrushTipStyle() const { return m_brushTip; }
    // The live stroke's brush tip on both compositors, for the brush diameter at the zoom (nothing
    // below 1 pixel or when the tip and its outline would not fit the window): the stamp style, or the
    // built-in kind in the stroke colour and opacity, drawn after seeding the stroke generator with
    // the kind.
    void PrepareGpuStroke();
    // How often the brush tip was built (tests of what rebuilds it).
    int BrushTipBuildCount() const { return m_brushTipBuilds; }
    const D3D9Compositor* Compositor() const { return m_compositor.get(); }
    // The current tool paints its frame and handles over the view (the overlay); the tool takes the
    // canvas's scale. Only the parts of the window the old and the new tool cover are repainted.
    void SetCurrentTool(Tool* tool);
    // The tool of the element under the pointer paints its outline as the hover highlight.
    void SetHoverTool(Tool* tool);
    Tool* HoverTool() const { return m_hoverTool; }
    // A tool's overlay changed: the window part its handle frame covers (or the canvas box) is painted
    // again over the view as it is; the view image is not laid again.
    void InvalidateToolOverlay(const Tool* tool);
    void InvalidateToolOverlay(const LRectF& canvasBox);

    // --- the drag preview ---
    // The preview of the drag in progress (DragPreview.h); None takes it away.
    void SetDragPreview(const DragPreview& preview);
    void ClearDragPreview();
    const DragPreview& CurrentDragPreview() const { return m_dragPreview; }
    // The window pixels the preview covers (with its stroke), empty for none.
    RECT DragPreviewWindowRect(const DragPreview& preview) const;

    // --- the live layer ---
    // The layer the renders were split at (null: renders hold every layer). The canvas draws it itself
    // between the lower image (the project image) and the upper one, at the zoom, into the parts of
    // the view it lays; a new render whose lower and upper images did not change lays nothing again.
    void SetLiveLayer(Layer* layer);
    Layer* LiveLayer() const { return m_liveLayer; }
    // The live layer changed within the canvas box (all of it with null): that part of the view is
    // laid again (lower image, live layer, upper image) and repainted, with no render.
    void RefreshLiveLayer(const LRectF* canvasBox);
    // Project images replaced and not yet given up (released after the next paint).
    size_t RetiredImageCount() const { return m_retired.size(); }
    void ReleaseRetiredImages();
    // Counts the view pixels laid from the images (tests of what a change lays again).
    int64_t LaidPixelCount() const { return m_laidPixels; }
    // A zoom step shows the live layer at once scaled from the image it was last drawn into (at the
    // zoom before), and the layer is drawn at the new zoom by the refine timer (kLiveRefineTimer).
    bool IsLiveRefinePending() const { return m_liveRefinePending; }
    // Draws the live layer at the current zoom into the whole view now when a refine is pending.
    void RefineLiveLayer();
    // The layer the renders should be split at: the current layer while a transform drag has left its
    // elements out of the view for their preview (until the next press or the end of the tool), else
    // null. A render that is not split there still holds the dragged elements in the project image.
    Layer* WantedLiveLayer() const;
    // Called when a drag needs a render split at WantedLiveLayer() that the canvas does not have yet;
    // the host starts one.
    void SetSplitRenderRequest(std::function<void()> request) { m_splitRenderRequest = std::move(request); }

    // --- coordinates ---
    int ClientToPageX(int x) const;
    int ClientToPageY(int y) const;
    int PageWidthOnScreen() const;
    int PageHeightOnScreen() const;
    // The whole page shows in the window at the zoom: there is nothing to scroll to.
    bool IsScrollFree() const { return PageWidthOnScreen() <= width && PageHeightOnScreen() <= height; }
    // The page's top-left corner in the window.
    int PageOriginX() const;
    int PageOriginY() const;
    float ClientToCanvasX(int x) const;
    float ClientToCanvasY(int y) const;

    int CanvasWidth() const { return m_canvasWidth; }
    int CanvasHeight() const { return m_canvasHeight; }
    bool HasProjectImage() const { return m_projectImage.IsValid(); }
    bool HasViewImage() const { return m_viewValid && m_viewImage.IsValid(); }
    bool HasScaledCopy() const { return m_scaledImage.IsValid(); }
    LImage& ViewImage() { return m_viewImage; }
    // How the last frame reached the window: 1 Direct3D 9, 2 GDI+, 0 the logo ground.
    int LastPresentPath() const { return m_lastPresent; }
    // Paints into a device context of the client size as the window would (tests and benchmarks).
    void PaintTo(HDC dc);
    // Presenting through Direct3D 9: by default when a device can be made, except under Wine (where
    // reading the frame back costs more than the paint); tests and benchmarks choose either path.
    void SetDirect3DAllowedForTesting(bool allowed) { m_direct3dChoice = allowed ? 1 : 0; }
    bool UsesDirect3D() const;
    // Counts the paints that drew something (tests of "no repaint").
    int PaintCount() const { return m_paintCount; }

    // --- the full-screen button (feature "Q9ik") ---
    // The button's square in the window: 5 character widths, 0.3 in from the top right corner.
    RECT FullScreenButtonRect() const;
    // Every mouse move first: entering the button area (the top right 5.3 character widths) shows the
    // arrow and asks the editor for the tooltip (146), leaving it brings the mode's cursor back (147).
    // True when the move was taken.
    bool HoverFullScreenButton(int x, int y);
    bool IsFullScreenButtonHovered() const { return m_fullScreenHovered; }
    // The feature flag's answer is drawn once; tests set it.
    void SetFullScreenButtonForTesting(bool on) { m_fullScreenButtonChoice = on ? 1 : 0; }

    // --- the screen snapshot under the pointer (CanvasPointerReport.cpp) ---
    // The screen pixels of the foreground window's rectangle, taken with the button up. A release or a
    // zoom change makes it due: the next move with the button up takes it, once the window shows the
    // change. While it exists (and "UseTouchPads" is off) a move without a drag posts notification 34
    // with the point and the colour under the pointer.
    void RefreshPickerSnapshot();
    bool IsPickerSnapshotDue() const { return m_snapshotDue; }
    bool HasScreenSnapshot() const { return m_screenSnapshot.IsValid(); }
    // Tests: the snapshot and the screen rectangle it shows (with "UseTouchPads" read again).
    void SetScreenSnapshotForTesting(LImage& image, const RECT& screen);

    // --- the full-screen view ---
    // The view whose Alt release is reported while it is shown (notification 149 with 0); not owned,
    // null without one.
    void SetFullScreenView(const FullScreenMode* view) { m_fullScreenView = view; }

    // --- the refresh queue ---
    // From the raster store's workers (through the hidden window): code 0 queues an element (once),
    // code 1 runs ProcessQueuedRefresh, code 28 passes the progress on to the editor.
    void OnNotify(WPARAM code, void* data, LPARAM value) override;
    // The tool on the canvas for each queued element takes its new render; the editor hears of the
    // others (145) and of the progress (28); after a reload the view is rebuilt, an open stroke burst
    // closes and 126 follows. Deferred by 500 ms while a drag is collected or a press on the canvas
    // may become one.
    void ProcessQueuedRefresh();
    // The current tool when it is for the element, else the listed element tool for it; null if none.
    Tool* FindToolForElement(const Element* element) const;
    size_t QueuedRefreshCount() const { return m_refreshQueue.size(); }
    bool IsRefreshDeferred() const { return m_refreshDeferred; }
    // Tests: every refresh is deferred as if the button were down over the canvas.
    void SetRefreshDeferredForTesting(bool defer) { m_deferRefreshForTesting = defer; }

    // --- pointer input and drags (CanvasMouse.cpp) ---
    // Buttons and modifiers: from the flags of the mouse message being handled, else the asynchronous
    // key state.
    PointerKeys ReadPointerKeys() const;
    // The drag in progress: anchors in page pixels (window point - page origin), null without one.
    const EditablePath* DragPath() const { return m_dragPath.get(); }
    // How box and line drags are previewed (colours, stroke, outline on a 100 x 100 box); the anchors
    // are the drag's. Off: no preview and no bounds notification.
    void SetShapePreviewStyle(const DragPreview& style, bool on);
    bool HasShapePreview() const { return m_shapePreviewOn; }
    // The preview element of the current shape tool (taken over; null drops it): box and line drags are
    // previewed in its stroke, width, fill, dash, corner radius and outline (CanvasPreviewElement.cpp).
    void SetPreviewElement(Element* element);
    const Element* PreviewElement() const { return m_previewElement.get(); }
    // The preview element's pattern stroke at the zoom: its unscaled paint is kept once, and while
    // that paint holds a valid pattern the element gets a copy resampled by the zoom. Elements without
    // a pattern stroke are left alone.
    void RescalePreviewStroke();
    // Text mode's "Click to Add Text" preview (feature "Yx5c"): the preview element follows the pointer
    // while the button is up, and a click (a drag at most 2 pixels wide or high) makes a text box of its
    // size. The text cursor shows the preview until a drag grows beyond that.
    bool HasClickToAddTextPreview() const;
    // Makes the faded "Click to Add Text" element from the text settings' format in the stroke paint at
    // 0.65 of its alpha, sized for the zoom (1 before a page shows), and takes it as the preview element.
    void PreviewClickToAddText(const RichTextProperties& settings, const PaintValue& stroke);
    bool IsTextCursorShown() const { return m_textCursorShown; }
    // After a finished drag the preview stays until the next image shows the new element; the editor
    // drops it when it created nothing.
    void DropKeptDragPreview();
    // Esc while the button is down: the drag in progress ends without its change (a shape being drawn
    // makes nothing, an element being moved, resized or turned goes back to where the press found it)
    // and the release that follows does nothing. False when there was no such drag.
    bool CancelPointerDrag();
    // The blocks handed to the editor in notifications 1, 34 and 159 (HandedOutBlocks.h).
    HandedOutBlocks& HandOffs() { return m_handOffs; }
    // The clock of the canvas's timers (null: the system's).
    void SetClockForTesting(CanvasClock* clock) { m_clock = clock; }
    // Clicks on empty space counted toward the empty-layer message.
    int EmptyClickCount() const { return m_emptyClicks; }
    // Forgets the wheel point once the zoom it was recorded for did not change.
    void ForgetWheelPoint();
    // No project shown (its tab was removed): the view images go, the zoom becomes 0 and the content
    // 1 by 1; the scroll reaction runs and the scroll range follows.
    void ResetView();
    // The transparency checkerboard of the given size (20-pixel squares laid from (-1, -1)), or opaque
    // black when it cannot be drawn; an invalid size leaves no image.
    void CreateCheckerImage(int width, int height);
    const LImage& CheckerImage() const { return m_checkerImage; }

    // --- mirror drawing, guides and strokes (CanvasStrokes.cpp) ---
    // At a press: the axis of the centre guide the rulers show (the horizontal ruler's is a vertical
    // axis at its x, the vertical ruler's a horizontal one at its y); without rulers the axis set last
    // stays.
    void ReadMirrorAxes();
    // The mirror axis the rulers' centre guide shows, read at every press: 0 none, 1 a horizontal axis
    // at the position (y, canvas units; drags are reflected top to bottom), 2 a vertical axis (x).
    void SetMirrorAxis(int mirror, float position);
    int MirrorAxis() const { return m_mirror; }
    // The drag reflected about the mirror axis, null without one.
    const EditablePath* MirroredPath() const { return m_mirrorPath.get(); }
    // Hands over the mirrored path of the last box or line drag (the caller owns it).
    EditablePath* TakeMirroredPath() { return m_mirrorPath.release(); }
    // The rulers' guides the moving corner of a box drag snaps to (canvas units): the vertical guides'
    // x and the horizontal guides' y.
    void SetGuides(std::vector<float> vertical, std::vector<float> horizontal);
    // The guides as the rulers hold them, ascending (canvas units): the x of the vertical guides (the
    // horizontal ruler's) and the y of the horizontal ones.
    const std::vector<float>& VerticalGuides() const { return m_verticalGuides; }
    const std::vector<float>& HorizontalGuides() const { return m_horizontalGuides; }
    // The rulers beside the canvas (not owned, null without): they take the pointer's position and
    // paint their guides, grid lines and the pixel grid over the page.
    void SetRulers(RulerWindow* horizontal, RulerWindow* vertical);
    // The centre guides' positions (canvas units): first from the horizontal ruler, second from the
    // vertical one; each is written only when that ruler shows its centre guide off position 0.
    void GetGuideValues(float& first, float& second) const;
    // Either ruler shows its centre guide; both hide it (each reports its removal) and the mirror axis
    // goes (CanvasToolState.cpp).
    bool ShowsCentreGuide() const;
    void HideCentreGuides();
    // "RulerDisplay" and "MoveResizeSnapping" (section "Options") both on: snapping within "GridSnapping"
    // pixels (default 5); read at the press of every box, line, crop and text drag.
    void ReadSnapSettings();
    bool SnapOn() const { return m_snapOn; }
    // A burst of freehand strokes is open from a finished stroke until the pointer rests 4000 ms, leaves
    // the canvas or the wheel turns; its end is notification 152.
    bool IsStrokeBurstOpen() const { return m_burstOpen; }
    // A freehand stroke is being drawn: from its press until its release.
    bool IsDrawingStroke() const { return m_strokeStarted; }
    // A finished colourise stroke stays on the compositor until it is committed: drawn into the
    // colourise tool's picture (element kind 34, current, in Colourise mode), then notification 157.
    // Nothing without a pending stroke.
    bool IsColourisePending() const { return m_colourisePending; }
    void CommitColouriseStroke();
    // A selection-brush stroke's result is pending until kSelectionBrushTimer fires with the button up.
    bool IsSelectionBrushPending() const { return m_selectionBrushPending; }
    // A finished selection-brush stroke (window pixels, straight alpha) joins the strokes that wait to
    // become the selection: drawn over them, or taken as the first.
    void AddSelectionBrushStroke(LImage& stroke);
    void EndStrokeBurst();

    // --- windows floating over the canvas (CanvasHintAreas.cpp) ---
    // A floating option panel or a similar window registers the screen rectangle it covers, one record
    // per window (a second registration replaces the rectangle); removing a window drops its record.
    void AddHintArea(HWND window, const RECT& screen);
    void RemoveHintArea(HWND window);
    // The rectangle registered for the window; false when it has none.
    bool FindHintArea(HWND window, RECT& screen) const;
    size_t HintAreaCount() const { return m_hintAreas.size(); }
    // The axis Shift holds a freehand stroke to (AxisLock's states).
    int AxisLockState() const { return m_axisLock.State(); }
    // The tablet's pen input (not owned; null without a tablet): pen strokes take its packets and pressure.
    void SetPenInput(PenInput* pens) { m_pens = pens; }
    PenInput* Pens() const { return m_pens; }
    // Pixel brush mode: a square dab of whole pixels at the point (canvas units), the brush diameter
    // rounded wide, in the stroke colour and opacity; pixels outside the canvas are skipped.
    void PaintPixelDab(float x, float y);
    // The cells painted since the last press in Pixel brush mode.
    const PixelCellSortedList& PixelPainter() const { return m_pixelPainter; }
    void SetStrokeOpacity(uint8_t alpha) { m_strokeAlpha = alpha; }
    uint8_t StrokeOpacity() const { return m_strokeAlpha; }
    uint32_t StrokeColour() const { return m_strokeColour; }
    // The press came from a pen (tests set the message's extra information this way).
    void SetPenInfoForTesting(LPARAM info) { m_penInfoForTesting = info; }
    // The pressure the live stroke was last drawn at (1.0 for the mouse), and how many of a pen stroke's
    // packets the compositors have drawn.
    float LastStrokePressure() const { return m_lastPressure; }
    size_t PenPacketsDrawn() const { return m_penPacketsDrawn; }

    // --- tools on the canvas (CanvasTools.cpp) ---
    // Takes the tool over: a second tool for the same element replaces the first, a first one takes its
    // element's picture (CaptureElementImage); with makeCurrent it becomes the current tool and its
    // element alone is selected. Widgets (kinds 23 and 33) become the tool widget.
    void AttachTool(Tool* tool, bool makeCurrent);
    // The current tool's move with the guides and the other elements' boxes; the first change of a
    // drag lays the live layer again without the dragged elements.
    bool MoveCurrentTool(float x, float y, bool& redraw, bool& changed);
    // Lays the current layer out again, with or without the dragged elements as m_previewLaidOut says.
    void LayOutCurrentLayerAgain();
    // After a tool's key: when no tool shows a preview any more (Esc dropped a picture's skew), the
    // elements left out for it are laid out again.
    void ToolPreviewMayHaveEnded();
    // A new element tool without a picture takes its element's picture from what the window shows
    // under its box (the view and the kept drag preview), scaled to canvas units: a drag of the new
    // element previews it before its rendering arrives. Not for selections, path, crop and widget
    // tools, nor for an element whose rendering is ready, nor while the view waits for the image of
    // another layer.
    void CaptureElementImage(Tool* tool);
    // The mode follows the current tool: a colourise tool's is Colourise, and Colourise without one
    // returns to Select.
    void SyncColouriseMode();
    // Takes a widget over; a different previous widget is deleted.
    void SetToolWidget(Tool* widget);
    Tool* ToolWidget() const { return m_toolWidget; }
    // The tool widget holds a selected area (freehand, erase and pixel-brush strokes stay inside it).
    bool IsWidgetSelectionActive() const;
    // Makes a listed tool current and selects its element (with a group, every listed member).
    void MakeToolCurrent(Tool* tool);
    // The current tool stops being current (it stays listed), handing its pending edit to its element
    // first (notification 7). The canvas's own tool (marquee, crop, multiple selection) is deleted.
    void EndCurrentTool();
    // A tool of the canvas's own, not listed, becomes current (taken over).
    void SetOwnTool(Tool* tool);
    // The canvas's own tool leaves it without being ended or deleted (the caller owns it); null without one.
    Tool* TakeOwnTool();
    // A multiple selection over element tools not listed on the canvas (taken over) becomes current,
    // its box around its members, and the set selects the members. An empty one is deleted.
    void SelectMultiple(ElementMultiSelectTool* multi);
    // Selects the listed tools: one becomes current, several form a multiple selection; none does nothing.
    void SelectTools(const std::vector<Tool*>& tools);
    // Alt's press on a multiple selection: the member under the point (canvas units) goes back to the
    // element tools and out of the selection; a last one left becomes a plain selection.
    void TakeOutOfMultipleSelection(float x, float y);
    // Selects every listed tool whose element is visible (Select All).
    void SelectAllTools();
    // Deletes every tool and the widget (a project's tab was closed, the layer changed).
    void ClearTools();
    // The element tools of the current layer (CanvasElementTools.cpp), taken over in place of the listed
    // ones (the vector is emptied): each takes the canvas's scale and the pictures and preview of the old
    // tool of its element. The current tool stays current, itself, in place of the new tool of its
    // element (a pixel brush takes the widget's selected area); it ends when its element went. A multiple
    // selection takes the new tools of its members and loses those whose elements went (an empty one
    // ends). The old tools go with every reference to them, the selection boxes follow the new list, and
    // the canvas repaints, unless a stroke burst is open: then the repaint waits for the next image.
    void RebuildElementTools(std::vector<Tool*>& tools);
    // A rebuild of the element tools during a stroke burst left the repaint to the next image.
    bool IsRepaintDeferred() const { return m_repaintDeferred; }
    // Removes the tool from the list without deleting it (null when it was not listed).
    Tool* DetachTool(Tool* tool);
    // As DetachTool for a tool that leaves for good (its element went): the capture goes unless the
    // mode holds it, and notification 121 (wParam 1) tells the parent.
    Tool* RemoveElementTool(Tool* tool);
    // --- (CanvasToolState.cpp) ---
    // The current tool leaves the canvas and is deleted; its bounds (empty without one). The canvas
    // repaints.
    LRectF ClearTool();
    // With apply, a pending change of the current tool (an image transformation finished) is announced
    // (notification 7); otherwise, or with nothing pending, the tool discards it. The canvas repaints.
    void ApplyToolStateCommand(bool apply);
    // A flag the canvas area keeps on the canvas for the editor; false when it already had the value.
    bool SetCanvasFlag(bool value);
    bool CanvasFlag() const { return m_canvasFlag; }
    // The freehand panels' smoothing (0 to 1) kept for the live stroke and its mirrored twin.
    void SetStrokeSmoothing(float factor);
    float StrokeSmoothing() const { return m_strokeSmoothing; }
    float MirrorStrokeSmoothing() const { return m_mirrorStrokeSmoothing; }
    // The settings the tools draw with are read again: snapping, the mirror axes and the mode of the
    // current tool; with repaint the canvas repaints.
    void ReadToolState(bool repaint);
    Tool* ElementTools() const { return m_elementTools; }

    // --- selection boxes (CanvasSelectionBoxes.cpp) ---
    // One SelectionBox record per listed element tool: its element and box in canvas units, usable
    // while the element shows. The records are the snap candidates of a transform drag. A removed
    // record is hidden (no element, not usable) and is taken again by the next record made.
    // The tool's element gets its record with the tool's box: its own, else a hidden one, else a new one.
    void UpdateElementBox(Tool* tool);
    // The record of the tool's element (if any) is hidden.
    void RemoveElementBox(Tool* tool);
    // After a tool changed its element: the records that exist for its element, or for a multiple
    // selection's members, take their tools' boxes. No record is made.
    void UpdateToolBox(Tool* tool);
    // Every member of a multiple selection gets its record (they return to the element tools).
    void AddElementBoxes(Tool* multiTool);
    // The records become one per listed element tool, in list order (records are reused).
    void RebuildElementBoxes();
    // A point record at (x, y) in canvas units (a hidden one reused, else a new one); reset empties
    // the list first.
    void PlacePointBox(float x, float y, bool reset);
    // Every listed element tool's record, and those of a current multiple selection's members, take
    // their tools' boxes and visibility again (records are made for tools that lack one).
    void RefreshSelectionBoxes();
    // The records, linked in the order they were made; null without any.
    const SelectionBox* SelectionBoxes() const
    {
        return m_selectionBoxes.empty() ? nullptr : m_selectionBoxes[0].get();
    }
    // The current tool, else the widget.
    Tool* GetActiveTool() const { return m_currentTool ? m_currentTool : m_toolWidget; }
    // Notification 27 with the tool's box when it is at least 1 by 1, lParam the flag.
    void AnnounceToolBounds(Tool* tool, int flag);
    // A tool command (1 delete point, 2 distort, 5 skew, 6 perspective, 8 and 9 flips) for the current
    // tool; true when it took it.
    using LCustomControl::OnCommand;
    bool OnCommand(int code);
    // A released key the editor routes to the tool; true when it was swallowed or taken.
    bool OnToolKeyUp(int key);
    // Space-bar panning and Ctrl adding (keys on the canvas window).
    bool OnKeyPress(int key) override;
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    // The pan tool of the ribbon: presses drag the view.
    void SetPanTool(bool on) { m_panTool = on; }
    bool IsPanToolOn() const { return m_panTool; }
    bool IsPanning() const { return m_spacePan || m_panTool; }
    bool IsAdding() const { return m_adding; }
    // The drawing modes 1, 3, 4, 5 and 12 to 15 hold the mouse capture.
    bool HoldsCapture() const { return ModeHoldsCapture(m_mode); }
    // Page coordinates of the window's point (0, 0).
    void GetPageOrigin(int& x, int& y) const;
    // The window's corner in canvas units, and from there the width and height of the page the window
    // shows (at most the window's); empty before a zoom is set.
    LRectF GetVisiblePageRect() const;
    // False while the current tool is a text or curved-text tool editing its text: keys type then,
    // the space bar does not pan and Ctrl does not add to the selection.
    bool MayPan() const;

    // --- secondary input (CanvasSecondaryInput.cpp) ---
    // A key press the tool registry passes on: a typing text tool gets it; Alt over a selection shows
    // the remove-from-selection arrow; a pixel-brush tool takes every key. True when taken.
    bool OnToolKeyPress(int key);
    // The current tool's key operation; a change is announced (7) with the tool's bounds (27).
    bool OnToolKey(int key);
    // --- typed characters (CanvasTextInput.cpp) ---
    // A character typed on the canvas goes to the current tool (a text tool types it); the change is
    // announced once the typing rests, as a released key's.
    void OnChar(int character) override;
    // The tool changed by a key or a character: a different tool remembered before is announced now,
    // this one 500 ms after the last change.
    void DeferToolChange(Tool* tool);
    // True when the canvas client point lies in the screen rectangle of a window floating over it.
    bool HitTestHintAreas(int x, int y) const;
    // A move without the left button over a hint area lets the capture go (the floating window takes
    // the pointer); true when the move ends there.
    bool LeaveToHintArea(int x, int y);
    // Pen-tablet input on in the stroke modes when a tablet is attached and "UseTouchPads" allows it;
    // refreshOnly leaves an enabled input on and only sizes it to the client area.
    void UpdateTabletInput(bool refreshOnly);
    void OnLButtonDblClk(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseLeave() override;

    // --- selection listener ---
    void OnSelectionChanged(SelectedNode* selected, bool changed) override;
    void OnCurrentLayerChanged() override;

    // --- toolkit operations ---
    bool WantsCursor() override { return false; }
    void OnSize() override;
    void OnMouseEnter() override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly) override;
    void ApplyScroll() override;

    // Rebuilds the view image from the project image at the zoom and scroll position.
    void RebuildViewImages();
    // The part of the window the page covers.
    RECT VisiblePageRect() const;
    // The view centre and content size from the zoom (the measure pass); the owner is told.
    void UpdateLayout();

protected:
    // After the scroll position changed.
    virtual void OnScrolled();
    // A tool leaving the canvas stops being current, hovered or the last changed one.
    void ForgetTool(Tool* tool);
    void Present(LGraphics& graphics);
    void PaintLogoGround(LGraphics& graphics);
    void ApplyZoomScroll();
    bool MustDeferRefresh() const;
    bool IsFullScreenButtonOn();
    void LoadFullScreenButtonImage();
    void PaintFullScreenButton(LGraphics& graphics);
    // The scaled copy goes; its memory is kept for the next one.
    void DropScaledCopy();
    // Lays the page's part of the view rectangle again from the project image (through the scaled copy
    // when there is one), clearing it to the page surround first when asked.
    void LayPageRect(const RECT& area, bool clear);
    // After a scroll: moves the view image (and the scaled copy) by the scroll step and lays only the
    // strips uncovered. False when it cannot (no valid view, a step of a window or more).
    bool ShiftViewImages();
    // A new render of the same size at the same zoom: only what changed in the shown part is laid and
    // invalidated; the image is taken over. False (nothing taken) when the view cannot be kept.
    bool TakeChangedRender(LImage& image);
    int MarginPixels() const;
    // Moves the project image aside (it becomes empty); its pixels are given up by the posted
    // kMsgReleaseRetiredImages, at once without a window.
    void RetireProjectImage();
    // Sets range, page and position of both bars from the measure pass without drawing them; the
    // frame is drawn once with the next paint.
    void SetScrollBarsQuietly();
    // Both bars' positions, drawn with the next frame; a bar already there is left alone.
    void SetScrollPositionsQuietly(int x, int y);
    // Draws the live layer at the zoom over the view image's part (window pixels), or during a zoom
    // step lays it scaled from the live image of the zoom before.
    void DrawLiveLayer(const RECT& part);
    // The live image (the layer as drawn over the visible page) takes the drawn part when it shows the
    // current zoom and position; a whole visible page becomes the live image.
    void KeepLiveImagePart(LImage& drawn, const RECT& part);
    // True when the live image holds another zoom than the view's: a zoom step lays it scaled.
    bool MayScaleLiveImage() const;
    void DropLiveImage();
    void DrawDragPreview(LGraphics& graphics);
    void PaintToolOverlay(LGraphics& graphics);
    void PaintTextPreview(LGraphics& graphics);
    // The rulers' guides, grid lines and pixel grid over the page.
    void PaintRulerOverlay(LGraphics& graphics);
    // The tools whose elements show as a transform preview (the current tool or its members).
    std::vector<Tool*> PreviewTools() const;
    void PaintToolPreviews(LGraphics& graphics);
    // The elements shown as a preview, which the canvas's own drawing of the live layer leaves out
    // (LayerDrawSkip: the render thread and the raster store's workers may draw that layer meanwhile,
    // and still see them).
    std::vector<const Element*> PreviewElements() const;
    void InvalidateWindowRect(const RECT& area);
    // Drags.
    void StartDragPath(int pageX, int pageY);
    void MoveBoxDrag(int x, int y);
    void FinishBoxDrag(int x, int y);
    // Text mode: the preview follows the pointer with the button up; a drag beyond 2 pixels ends the
    // text cursor.
    void FollowTextPreview(int x, int y, bool buttonDown);
    // A click with the preview: the drag becomes the preview's box; false when the drag was larger.
    bool TakeTextPreviewBox(int x, int y);
    // The drag holds one anchor or two at one point.
    bool IsEmptyBoxDrag() const;
    void ShowShapePreview();
    bool SelectUnderPoint(int x, int y);
    Tool* HitTestElementTools(float x, float y) const;
    void HoverUnderPointer(int x, int y);
    void CountEmptyClick();
    void ReportToolResult(Tool* tool, bool redraw, bool changed);
    // A move the current tool did not take (or was not offered): the brush modes show the brush cursor,
    // Text mode with the text preview the I-beam off the tool's box, and the pixel brush hears it with
    // Ctrl or Alt held after all.
    void MoveNotTakenByTool(Tool& tool, int x, int y, const PointerKeys& keys);
    // Pixel brush mode with a mirror axis: the tool hears the move at the reflected point too.
    void OfferMirroredMove(Tool& tool, int x, int y, bool& redraw, bool& changed);
    // Crop drags: the second anchor follows the pointer, the frame size goes to the editor (26).
    void MoveCropDrag(int x, int y);
    void FinishCropDrag();
    // Select mode's release of the marquee: the elements it meets become the selection.
    void FinishMarquee();
    void PickColourAt(int x, int y);
    // Notification 34 (posted) with heap blocks of the point (canvas units, rounded) and of the colour
    // the snapshot shows under the pointer; the blocks of the previous one go unless taken.
    void PostPointerReport(int x, int y);
    // The moving corner of a box drag snapped to the guides (page pixels in and out).
    LPointF SnapBoxCorner(LPointF start, LPointF corner, bool square) const;
    // Mirroring: a page point reflected about the axis.
    LPointF ReflectPage(LPointF page) const;
    // The same for a point in canvas units.
    LPointF ReflectCanvas(LPointF point) const;
    // After the current tool took a press in PixelBrush or ClickPath mode: the mirror axis is read from
    // the rulers; the pixel brush is offered the press again at the reflected point, the Bezier tool
    // is told the mirror and its axis (canvas units).
    void OfferMirroredPress(Tool& tool, float cx, float cy, bool& redraw, bool& changed);
    void StartMirroredPath(LPointF firstPage);
    void SetMirroredAnchor(LPointF page, bool append);
    // Freehand strokes.
    bool IsStrokeMode() const;
    void StartStroke(int x, int y, const PointerKeys& keys);
    void CollectStrokePoint(int x, int y, const PointerKeys& keys);
    void FinishStroke();
    void ToggleStraightSegment(bool toLine, LPointF page);
    // At a pen stroke's end: the packets not yet drawn go to the compositors with their pressures
    // normalised over the stroke (packets in window pixels; the offsets turn page pixels into them).
    void DrawRemainingPenPackets(const std::vector<PenPacket>& packets, float toWindowX, float toWindowY);
    void OpenStrokeBurst(bool erase);
    // The live stroke where GDI presents the view (the compositor's frames are then never shown): the
    // dragged path stroked in the brush's colour and width at the zoom into a window-sized image that
    // the paint lays over the view. Finished strokes stay on it until the render holding them arrives.
    bool DrawsLiveStroke() const;
    void BeginLiveStroke(LPointF window, LPointF mirrored);
    void ExtendLiveStroke(LPointF window, LPointF mirrored);
    // The stroke was handed to the editor: it stays shown until a render comes after the burst.
    void KeepLiveStroke();
    void DropLiveStroke();
    void PaintLiveStroke(LGraphics& graphics);
    // The selection-brush result: pending from the stroke's end, each finished stroke painted into the
    // selection-brush mask; the timer settles it once the button is up (restarted while it is down) by
    // turning the mask into the canvas's own area selection.
    void MarkSelectionBrushPending();
    void SettleSelectionBrush();
    void ApplySelectionBrushMask();
    // Notification 70 for a stroke begun outside the selected area, at most three times per
    // installation ("DrawOutsideSelection", section "Settings").
    void WarnDrawOutsideSelection();
    bool PressFromPen() const;
    void PostStrokeToEditor();
    void StartPixelPainting(int x, int y);
    void PaintPixelDabs(int x, int y);
    CanvasClock& Clock() const { return m_clock ? *m_clock : CanvasClock::System(); }

    SelectedElementSet* m_selection;
    Tool* m_elementTools = nullptr; // owned, ascending by stacking index
    std::vector<const Element*> m_elementsLetGo;
    Tool* m_toolWidget = nullptr;    // owned
    std::unique_ptr<Tool> m_ownTool; // the marquee, a crop tool or a multiple selection while current
    Tool* m_lastChangedTool = nullptr;
    bool m_previewLaidOut = false; // the live layer was laid without the dragged elements
    std::function<void()> m_splitRenderRequest;
    std::unique_ptr<EditablePath> m_dragPath;
    std::unique_ptr<EditablePath> m_mirrorPath;
    int m_mirror = 0;
    float m_mirrorPosition = -1.0f;
    RulerWindow* m_horizontalRuler = nullptr;
    RulerWindow* m_verticalRuler = nullptr;
    std::vector<float> m_verticalGuides;
    std::vector<float> m_horizontalGuides;
    struct HintArea {
        HWND window;
        RECT screen;
    };
    std::vector<HintArea> m_hintAreas;
    std::vector<std::unique_ptr<SelectionBox>> m_selectionBoxes; // linked through next in this order
    SelectionBox* FindElementBox(const Element* element) const;
    // A hidden record to reuse, else a new one at the end; null when none can be made.
    SelectionBox* TakeFreeBox();
    bool m_snapOn = false;
    float m_snapDistance = 5.0f;
    AxisLock m_axisLock;
    std::vector<LPointF> m_recentStrokePoints; // the last anchors of a stroke, page pixels
    PenInput* m_pens = nullptr;
    bool m_usePressure = false;
    size_t m_penPacketsDrawn = 0; // the packets of the pen stroke the compositors have drawn
    PixelCellSortedList m_pixelPainter;
    uint8_t m_strokeAlpha = 255;
    bool m_strokeStarted = false;
    bool m_colourisePending = false;
    bool m_selectionBrushPending = false;
    LImage m_selectionBrushMask; // the strokes since the last settling (window pixels, straight alpha)
    bool m_burstOpen = false;
    bool m_burstErase = false;
    float m_lastPressure = 1.0f;
    LPointF m_lastStrokePoint = {0, 0}; // canvas units
    LPARAM m_penInfoForTesting = 0;
    HandedOutBlocks m_handOffs;
    // Frees a drag or stroke path handed out through m_handOffs.
    static void FreeHandedPath(void* block);
    DragPreview m_shapePreviewStyle;
    std::unique_ptr<Element> m_previewElement;
    bool m_shapePreviewOn = true; // a thin black outline until the tools give their style
    bool m_keepPreviewUntilImage = false;
    // The live stroke image (window pixels, opaque strokes; the brush's opacity is applied as it is
    // painted), laid at m_liveStrokeOrigin and m_liveStrokeZoom; see BeginLiveStroke.
    LImage m_liveStroke;
    bool m_liveStrokeActive = false;   // a stroke is being dragged onto it
    bool m_liveStrokeKept = false;     // finished strokes wait on it for their render
    bool m_liveStrokeRendered = false; // a render came while the burst was open
    LPointF m_liveStrokeLast = {0, 0};
    LPointF m_liveStrokeMirrorLast = {0, 0};
    POINT m_liveStrokeOrigin = {0, 0};
    float m_liveStrokeZoom = 0.0f;
    bool m_textCursorShown = false;
    CanvasClock* m_clock = nullptr;
    // The flags of the mouse message being handled (valid while m_keysFromMessage).
    WPARAM m_messageFlags = 0;
    bool m_keysFromMessage = false;
    bool m_buttonDown = false;
    bool m_dragCancelled = false; // Esc took the drag back: the moves until the release are ignored
    bool m_pressPending = false;
    bool m_altAtPress = false;
    bool m_spacePan = false;
    bool m_panTool = false;
    bool m_panDragging = false;
    bool m_adding = false;
    POINT m_panPoint = {0, 0};
    LPointF m_pressPage = {0, 0}; // the press of the drag, page pixels
    int m_emptyClicks = 0;
    int m_pressDepth = 0;
    CanvasMode m_mode = CanvasMode::Select;
    CanvasMode m_previousMode = CanvasMode::Select;
    Tool* m_currentTool = nullptr;
    Tool* m_hoverTool = nullptr;
    LWindow m_textToolOwner; // the canvas's own handle: the text tools' notifications come here
    Layer* m_liveLayer = nullptr;
    DragPreview m_dragPreview;
    int64_t m_laidPixels = 0;
    std::vector<std::unique_ptr<LImage>> m_retired;

    // Flags.
    bool m_layoutPending = false;
    bool m_suppressPaint = false;
    bool m_suppressUntilImage = false;
    bool m_windowReady = false;
    bool m_zoomReset = false;
    bool m_pixelGridChanged = false;
    bool m_knife = false;
    bool m_fullScreenHovered = false;
    bool m_refreshDeferred = false;
    bool m_repaintDeferred = false; // the element tools changed during a stroke burst
    bool m_deferRefreshForTesting = false;
    std::vector<LPARAM> m_refreshQueue; // elements whose renders became ready, each once
    int m_fullScreenButtonChoice = -1;  // -1 not asked yet, 0 off, 1 on
    bool m_hadUpperImage = false;       // the view shows an upper image of the previous render
    int m_direct3dChoice = -1;          // -1 the platform's default, 0 never, 1 whenever a device is made
    bool m_direct3dFailed = false;
    bool m_viewValid = false; // the view image shows the current zoom and scroll position

    // Geometry.
    int m_canvasWidth = 500;
    int m_canvasHeight = 500;
    float m_zoom = 0.0f;
    // What the "Click to Add Text" preview was built from; it is built again when the zoom changes.
    std::shared_ptr<const RichTextProperties> m_textPreviewSettings;
    PaintValue m_textPreviewStroke;
    float m_previousZoom = 1.0f;
    float m_pendingZoom = 0.0f;
    float m_centreX = 0.0f; // the view centre in canvas units
    float m_centreY = 0.0f;
    float m_wheelCanvasX = -1.0f; // the last wheel point, canvas units and window pixels
    float m_wheelCanvasY = -1.0f;
    int m_wheelX = -1;
    int m_wheelY = -1;
    int m_measuredClientWidth = -1;
    int m_measuredClientHeight = -1;
    int m_measuredCanvasWidth = -1;
    int m_measuredCanvasHeight = -1;
    int m_rememberedScrollX = 0;
    int m_viewScrollX = 0; // the scroll position the view image shows
    int m_viewScrollY = 0;
    // The sizes and zoom the scroll bars were last set for.
    int m_barsWidth = -1;
    int m_barsHeight = -1;
    int m_barsCanvasWidth = -1;
    int m_barsCanvasHeight = -1;
    float m_barsZoom = -1.0f;
    int m_rememberedScrollY = 0;
    float m_brushDiameter = 1.0f;
    int32_t m_brushSharpness = 100;
    bool m_useAlternateImage = false;
    RECT m_largestArea = {};
    uint32_t m_strokeColour = RGB(0, 0, 0);
    PaintValue m_strokePaint; // opaque black until the tools set it
    CustomBrushStyle m_brushTip;
    float m_brushTipScale = 1.0f;
    int32_t m_brushShape = 0;
    bool m_canvasFlag = false;
    float m_strokeSmoothing = 0.0f;
    float m_mirrorStrokeSmoothing = 0.0f;
    bool m_stampBrush = false;
    int m_brushTipBuilds = 0;
    // The preview element's stroke paint before it was scaled by the zoom (null: not kept yet).
    std::unique_ptr<PaintValue> m_unscaledPreviewStroke;
    // The pattern the preview element's stroke shows at the zoom; the element's paint refers to it.
    std::unique_ptr<LImage> m_scaledPreviewPattern;

    // Images.
    LImage m_projectImage;
    LImage m_scaledImage; // the visible part of the page at the zoom (zoom >= 1, at most 2000 x 2000)
    // The memory of a dropped scaled copy, for the next one: first-touched pages cost more than the whole
    // frame on some systems.
    LImage m_scaledSpare;
    LImage m_upperImage;
    LImage m_viewImage;
    // The pixels the transform previews are painted on before they go to the window (kept: see there).
    KeptDibSection m_previewPixels;
    // The live layer as last drawn over the visible page (straight alpha): at m_liveZoom, covering the
    // window rectangle m_liveRect while the page origin was at m_liveOriginX, m_liveOriginY.
    LImage m_liveImage;
    float m_liveZoom = 0.0f;
    RECT m_liveRect = {0, 0, 0, 0};
    int m_liveOriginX = 0;
    int m_liveOriginY = 0;
    bool m_liveRefinePending = false;
    bool m_liveDrawExact = false; // the layer changed in the part being laid: never scaled
    LImage m_logo;
    LImage m_checkerImage;
    LImage m_brushCursorImage;
    LImage m_fullScreenImage;
    LImage m_pickerCursorImage;
    LImage m_pickerImage;    // the screen as it was when the eyedropper was shown
    LImage m_screenSnapshot; // the foreground window's screen pixels (notification 34)
    RECT m_screenSnapshotRect = {0, 0, 0, 0};
    bool m_touchPads = false; // "UseTouchPads" as read with the snapshot
    bool m_snapshotDue = false;
    void* m_reportBlocks[2] = {nullptr, nullptr}; // the point and colour of the last notification 34
    const FullScreenMode* m_fullScreenView = nullptr;
    LImage m_frameImage; // the device frame read back
    D3D9Surface m_viewSurface;
    std::unique_ptr<D3D9Compositor> m_compositor;
    std::unique_ptr<D3D9Compositor> m_mirrorCompositor;
    int m_lastPresent = 0;
    int m_paintCount = 0;
};
