// CanvasView: pointer input. A press, the moves and the release turn by drawing mode into a drag (a box,
// a circle, a line or a text box: two anchors in page pixels handed to the editor in notification 1),
// or reach the current tool first; in Select mode they hover and select the elements' tools. Space or
// the pan tool make a press drag the view; the wheel asks the editor to zoom (notification 39).
#include "editor/canvas/CanvasView.h"

#include "document/pathtools/BezierTool.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "editor/canvasarea/RulerWindow.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/TextToolKinds.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/memory/LMemory.h"
#include "foundation/memory/ObjectChainOps.h"
#include "foundation/settings/FeatureFlags.h"
#include "graphics/LColor.h"
#include "foundation/settings/LSettings.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kClicksPerEmptyLayerHint = 3;
constexpr int kEmptyLayerHintLimit = 3;
constexpr int kEllipseOutlinePoints = 72;
// A text drag no wider or higher than this is a click.
constexpr float kTextClickPixels = 2.0f;
// The kind of the pixel brush tool, whose cell selection its panel follows.
constexpr int32_t kPixelCellToolKind = 31;

// Moves an anchor without curve handles to the point, keeping its link in the path.
void PlaceAnchor(PathPoint& anchor, LPointF at)
{
    anchor.position = at;
    anchor.incoming = at;
    anchor.outgoing = at;
}

// An ellipse on the 100 x 100 box of the drag preview.
const std::vector<LPointF>& EllipseOutline()
{
    static const std::vector<LPointF> outline = [] {
        std::vector<LPointF> points;
        for (int i = 0; i < kEllipseOutlinePoints; ++i) {
            const double angle = 2.0 * 3.14159265358979323846 * i / kEllipseOutlinePoints;
            points.push_back(LPointF{static_cast<float>(50.0 + 50.0 * std::cos(angle)),
                                     static_cast<float>(50.0 + 50.0 * std::sin(angle))});
        }
        return points;
    }();
    return outline;
}

// A painted cell of the pixel-art tool lies in the area, edges included.
bool HasCellIn(const PixelBrushTool& tool, const LRectF& area)
{
    for (const PixelCell& cell : tool.Cells()) {
        const auto x = static_cast<float>(cell.x);
        const auto y = static_cast<float>(cell.y);
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom)
            return true;
    }
    return false;
}

} // namespace

void CanvasView::FreeHandedPath(void* block)
{
    delete static_cast<EditablePath*>(block);
}

PointerKeys CanvasView::ReadPointerKeys() const
{
    return m_keysFromMessage ? PointerKeysFromFlags(m_messageFlags) : PointerKeysFromAsyncState();
}

void CanvasView::SetShapePreviewStyle(const DragPreview& style, bool on)
{
    m_shapePreviewStyle = style;
    m_shapePreviewOn = on;
}

void CanvasView::DropKeptDragPreview()
{
    m_keepPreviewUntilImage = false;
    ClearDragPreview();
    UpdateScrollRange();
}

bool CanvasView::CancelPointerDrag()
{
    if (!m_buttonDown || m_panDragging || m_dragCancelled)
        return false;
    const bool boxMode = m_mode == CanvasMode::Line || m_mode == CanvasMode::Box || m_mode == CanvasMode::Circle ||
                         m_mode == CanvasMode::Text || m_mode == CanvasMode::Crop;
    Tool* tool = m_currentTool;
    if (m_dragPath && boxMode) {
        m_dragPath.reset();
        m_mirrorPath.reset();
        DropKeptDragPreview();
    } else if (tool && tool->dragging && tool->GetKind() != kMultiElementToolTypeId) {
        // The box and the turn the press started from; the release then finds nothing changed and ends
        // the drag as a click without a move does.
        const LRectF start = tool->boundsAtStart;
        InvalidateToolOverlay(tool);
        tool->SetRotation(tool->rotationAtStart);
        tool->SetBounds(start, true);
        InvalidateToolOverlay(tool);
        AnnounceToolBounds(tool, 0);
        // The elements the drag's preview stood in for show again where they were.
        if (m_previewLaidOut) {
            m_previewLaidOut = false;
            LayOutCurrentLayerAgain();
        }
    } else {
        return false;
    }
    m_dragCancelled = true;
    Redraw();
    return true;
}

void CanvasView::ForgetWheelPoint()
{
    m_wheelCanvasX = m_wheelCanvasY = -1.0f;
    m_wheelX = m_wheelY = -1;
}

void CanvasView::ReportToolResult(Tool* tool, bool redraw, bool changed)
{
    if (redraw)
        Redraw();
    if (changed && tool && Handle())
        NotifyParent(kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
}

void CanvasView::OnLButtonDown(int x, int y)
{
    const PointerKeys keys = ReadPointerKeys();
    m_buttonDown = true;
    m_dragCancelled = false;
    if (IsPanning()) {
        m_panDragging = true;
        m_panPoint = POINT{x, y};
        SetCanvasGrabCursor();
        if (Handle())
            SetCapture(Handle());
        return;
    }
    if (m_fullScreenHovered)
        return; // the release acts
    if (m_pressDepth == 0) {
        m_altAtPress = keys.alt;
        if (keys.alt)
            NotifyParent(kCanvasNotifyAltKey, 1, 0);
        if (Handle() && GetFocus() != Handle())
            SetFocus(Handle());
    }
    if (m_zoom <= 0.0f || !HasProjectImage())
        return;
    const float cx = ClientToCanvasX(x);
    const float cy = ClientToCanvasY(y);
    if (m_currentTool && m_mode != CanvasMode::Colourise) {
        // Alt takes the member under the point out of a multiple selection.
        if (keys.alt && m_mode == CanvasMode::Select && m_currentTool == m_ownTool.get() &&
            m_currentTool->GetKind() == kMultiElementToolTypeId) {
            TakeOutOfMultipleSelection(cx, cy);
            return;
        }
        if (!keys.ctrl) {
            bool redraw = false;
            bool changed = false;
            Tool* tool = m_currentTool;
            m_previewLaidOut = false;
            if (tool->OnMouseDown(cx, cy, redraw, changed)) {
                if (m_mode == CanvasMode::PixelBrush || m_mode == CanvasMode::ClickPath)
                    OfferMirroredPress(*tool, cx, cy, redraw, changed);
                // The panels follow a stroke's point drag and the pixel brush's cell selection.
                if (tool->editsPath || tool->GetKind() == kPixelCellToolKind)
                    NotifyParent(kCanvasNotifyToolState, reinterpret_cast<WPARAM>(tool), 0);
                ReportToolResult(tool, redraw, changed);
                if (m_pressPending)
                    NotifyParent(kCanvasNotifyToolPress, 1, 0);
                if (Handle())
                    SetCapture(Handle());
                return;
            }
        }
        if (m_mode == CanvasMode::Select) {
            if (SelectUnderPoint(x, y))
                return;
        } else if (m_mode == CanvasMode::PixelBrush) {
            // The pixel brush hears the press with Ctrl held as well (it picks cells then).
            bool redraw = false;
            bool changed = false;
            Tool* tool = m_currentTool;
            if (keys.ctrl && tool->OnMouseDown(cx, cy, redraw, changed)) {
                ReportToolResult(tool, redraw, changed);
                if (Handle())
                    SetCapture(Handle());
                return;
            }
        } else if (m_mode != CanvasMode::Widget && m_mode != CanvasMode::ClickPath) {
            EndCurrentTool();
        }
    } else if (m_toolWidget && m_mode == CanvasMode::Widget) {
        bool redraw = false;
        bool changed = false;
        if (m_toolWidget->OnMouseDown(cx, cy, redraw, changed))
            ReportToolResult(m_toolWidget, redraw, changed);
    }
    switch (m_mode) {
    case CanvasMode::Select: {
        Tool* hit = m_hoverTool ? m_hoverTool : HitTestElementTools(cx, cy);
        if (hit) {
            SetHoverTool(nullptr);
            MakeToolCurrent(hit);
            // A pixel-art element selected here moves with the drag; it does not paint.
            if (auto* cells = dynamic_cast<PixelBrushTool*>(hit); cells && m_currentTool == hit)
                cells->SetMode(kPixelModeMove);
            Redraw();
            // The tool just selected takes the same press, so a press on an element drags it at once.
            if (m_currentTool == hit && hit->CanDragOnSelect() && m_pressDepth == 0) {
                m_pressPending = true;
                ++m_pressDepth;
                OnLButtonDown(x, y);
                --m_pressDepth;
            }
            return;
        }
        EndCurrentTool();
        CountEmptyClick();
        // A marquee: the element-select widget pressed here becomes the current tool.
        if (const auto make = GetCanvasToolMakers().elementSelectWidget) {
            if (Tool* marquee = make(LPointF{cx, cy})) {
                SetOwnTool(marquee);
                if (Handle())
                    SetCapture(Handle());
            }
        }
        return;
    }
    case CanvasMode::PixelBrush:
        StartPixelPainting(x, y);
        if (m_dragPath && Handle())
            SetCapture(Handle());
        return;
    case CanvasMode::Colourise:
    case CanvasMode::Freehand:
    case CanvasMode::SelectionBrush:
    case CanvasMode::CurvedText:
    case CanvasMode::Erase:
        if (IsStrokeMode()) {
            StartStroke(x, y, keys);
            if (m_dragPath && Handle())
                SetCapture(Handle());
        }
        return;
    case CanvasMode::Line:
    case CanvasMode::Box:
    case CanvasMode::Circle:
    case CanvasMode::Text:
    case CanvasMode::Crop: {
        const int pageX = ClientToPageX(x);
        const int pageY = ClientToPageY(y);
        StartDragPath(pageX, pageY);
        ReadSnapSettings();
        if (m_mode != CanvasMode::Crop)
            ReadMirrorAxes();
        if (m_mode != CanvasMode::Crop)
            StartMirroredPath(LPointF{static_cast<float>(pageX), static_cast<float>(pageY)});
        if (Handle())
            SetCapture(Handle());
        return;
    }
    default:
        return;
    }
}

void CanvasView::TakeOutOfMultipleSelection(float x, float y)
{
    auto* multi = static_cast<ElementMultiSelectTool*>(m_currentTool);
    Tool* member = multi->RemoveMemberAt(x, y);
    if (!member)
        return;
    // The member's tool returns to the element tools and leaves the selection.
    InsertObjectSorted(member, m_elementTools, &Tool::next, &Tool::stackIndex);
    UpdateElementBox(member);
    if (m_selection)
        m_selection->RemoveFirstForTool(member, this);
    Tool* last = multi->FirstMember();
    if (last && !last->next) {
        // One member left: a plain selection of it replaces the multiple one.
        EndCurrentTool();
        MakeToolCurrent(last);
    } else if (HasProjectImage() && m_viewValid) {
        RebuildViewImages();
    }
    Redraw();
    if (m_currentTool)
        AnnounceToolBounds(m_currentTool, 0);
}

bool CanvasView::SelectUnderPoint(int x, int y)
{
    const float cx = ClientToCanvasX(x);
    const float cy = ClientToCanvasY(y);
    Tool* hit = HitTestElementTools(cx, cy);
    if (!hit) {
        // A press on the current element that its tool did not take (a pixel-art element's unpainted
        // cell) keeps it selected.
        Tool* current = m_currentTool;
        return current && current != m_ownTool.get() && current->elementVisible && current->HitTest(cx, cy);
    }
    SetHoverTool(hit);
    return false; // the Select branch selects the hovered tool and hands it the press
}

Tool* CanvasView::HitTestElementTools(float x, float y) const
{
    // Ascending stacking order: the last hit is the topmost.
    Tool* hit = nullptr;
    for (Tool* tool = m_elementTools; tool; tool = tool->next) {
        if (!tool->elementVisible || tool == m_currentTool)
            continue;
        if (m_zoom > 0.0f)
            tool->SetScale(1.0f / m_zoom);
        if (tool->HitTest(x, y))
            hit = tool;
    }
    return hit;
}

void CanvasView::HoverUnderPointer(int x, int y)
{
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    if (!layer || layer->locked || m_zoom <= 0.0f)
        return;
    Tool* hit = HitTestElementTools(ClientToCanvasX(x), ClientToCanvasY(y));
    if (hit && Handle() && !HasCapture())
        SetCapture(Handle());
    SetHoverTool(hit);
}

void CanvasView::CountEmptyClick()
{
    ++m_emptyClicks;
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    if (m_emptyClicks % kClicksPerEmptyLayerHint != 0 || !layer || layer->elements)
        return;
    const int shown = ReadSettingInt(L"Settings", L"EmptyLayerClicks", 0);
    if (shown >= kEmptyLayerHintLimit)
        return;
    WriteSettingInt(L"Settings", L"EmptyLayerClicks", shown + 1);
    if (Handle())
        NotifyParent(kCanvasNotifyLayerMessage, reinterpret_cast<WPARAM>(kEmptyLayerMessage), 0);
}

void CanvasView::StartDragPath(int pageX, int pageY)
{
    // The page extent in window pixels, less the margins when the page is larger than the window.
    const int pageWidth = PageWidthOnScreen();
    const int pageHeight = PageHeightOnScreen();
    m_dragPath.reset(new (std::nothrow) EditablePath(static_cast<uint32_t>(pageWidth > 0 ? pageWidth : 0),
                                                     static_cast<uint32_t>(pageHeight > 0 ? pageHeight : 0)));
    if (!m_dragPath)
        return;
    m_dragPath->AddPoint(PathPoint::NewAt(LPointF{static_cast<float>(pageX), static_cast<float>(pageY)}), false, false);
    m_pressPage = LPointF{static_cast<float>(pageX), static_cast<float>(pageY)};
}

void CanvasView::OnMouseMove(int x, int y)
{
    const PointerKeys keys = ReadPointerKeys();
    const bool inside = x >= 0 && y >= 0 && x < width && y < height;
    if (!keys.leftButton && !inside && !m_dragPath && !m_panDragging) {
        m_textCursorShown = false;
        // The eyedropper picks anywhere on the screen: it keeps the capture unless "Fdtj" lets it go.
        if (HasCapture() && (m_mode != CanvasMode::PickColour || GetFeatureFlag(L"Fdtj")))
            ReleaseCapture();
        SetHoverTool(nullptr);
        EndStrokeBurst();
        CommitColouriseStroke();
        return;
    }
    if (m_snapshotDue && !keys.leftButton)
        RefreshPickerSnapshot();
    const bool reported = !m_dragPath && m_screenSnapshot.IsValid() && !m_touchPads;
    if (inside && HasProjectImage() && !reported) {
        // The rulers mark the pointer's position (with the snapshot they take it from notification 34).
        if (m_horizontalRuler)
            m_horizontalRuler->SetPointer(ClientToCanvasX(x));
        if (m_verticalRuler)
            m_verticalRuler->SetPointer(ClientToCanvasY(y));
    }
    if (HoverFullScreenButton(x, y))
        return;
    if (m_dragCancelled) {
        if (keys.leftButton)
            return;
        m_dragCancelled = false;
    }
    if (reported)
        PostPointerReport(x, y);
    // Alt let go during a drag it was held at the press of.
    if (m_altAtPress && keys.leftButton && !keys.alt) {
        m_altAtPress = false;
        NotifyParent(kCanvasNotifyAltKey, 0, 0);
    }
    if (m_panDragging) {
        const int dx = m_panPoint.x - x;
        const int dy = m_panPoint.y - y;
        m_panPoint = POINT{x, y};
        if (dx)
            ScrollToX(m_scrollX + dx);
        if (dy)
            ScrollToY(m_scrollY + dy);
        OnScrolled();
        return;
    }
    if (!keys.leftButton && LeaveToHintArea(x, y))
        return;
    Tool* tool = m_currentTool;
    // The add/remove cursor ends once Ctrl and Alt are both up.
    if (m_adding && !keys.ctrl && !keys.alt) {
        m_adding = false;
        ReleaseCanvasImageCursor();
        if (HasCapture() && !keys.leftButton)
            ReleaseCapture();
        Redraw();
    }
    // Ctrl or Alt keep the move from the tool, except from a multiple selection (its members hover).
    const bool offerMove = (!keys.ctrl && !keys.alt) || (tool && tool->GetKind() == kMultiElementToolTypeId);
    bool moveTaken = false;
    if (tool && !m_dragPath && offerMove) {
        bool redraw = false;
        bool changed = false;
        moveTaken = MoveCurrentTool(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed);
        if (moveTaken) {
            if (m_mode == CanvasMode::PixelBrush && m_mirror)
                OfferMirroredMove(*tool, x, y, redraw, changed);
            if (redraw) {
                InvalidateToolOverlay(tool);
                if (m_pressPending && keys.leftButton) {
                    m_pressPending = false;
                    NotifyParent(kCanvasNotifyToolPress, 1, 0);
                }
            }
            ReportToolResult(tool, redraw, changed);
            const bool pixelCells = tool->GetKind() == kPixelCellToolKind;
            if ((pixelCells || (!redraw && !changed)) && !inside && HasCapture() && !keys.leftButton)
                ReleaseCapture();
            if (redraw)
                AnnounceToolBounds(tool, 0);
            // Only while Ctrl is held does the mode hear the move as well: a multiple selection adds
            // the element the pointer hovers. Without Ctrl the hover ends.
            if (!keys.ctrl) {
                SetHoverTool(nullptr);
                return;
            }
        }
    }
    if (tool && !moveTaken)
        MoveNotTakenByTool(*tool, x, y, keys);
    if (!tool && m_toolWidget && m_mode == CanvasMode::Widget) {
        bool redraw = false;
        bool changed = false;
        if (m_toolWidget->OnMouseMove(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed, nullptr, nullptr,
                                      nullptr)) {
            ReportToolResult(m_toolWidget, redraw, changed);
            return;
        }
    }
    if (tool && tool == m_ownTool.get() && m_mode == CanvasMode::Select && tool->GetKind() != kMultiElementToolTypeId)
        return; // the marquee took the move
    switch (m_mode) {
    case CanvasMode::Select:
        if (inside && !keys.leftButton)
            HoverUnderPointer(x, y);
        return;
    case CanvasMode::Line:
        // The knife's straight cut returns to a freehand stroke when Alt is let go.
        if (m_knife && !keys.alt && m_dragPath && keys.leftButton) {
            ToggleStraightSegment(false,
                                  LPointF{static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))});
            return;
        }
        [[fallthrough]];
    case CanvasMode::Box:
    case CanvasMode::Circle:
        if (m_dragPath)
            MoveBoxDrag(x, y);
        return;
    case CanvasMode::Text:
        FollowTextPreview(x, y, keys.leftButton);
        if (m_dragPath)
            MoveBoxDrag(x, y);
        return;
    case CanvasMode::Crop:
        MoveCropDrag(x, y);
        return;
    case CanvasMode::PixelBrush:
        if (!m_dragPath && keys.leftButton && inside)
            StartPixelPainting(x, y);
        else if (m_dragPath && keys.leftButton)
            PaintPixelDabs(x, y);
        return;
    case CanvasMode::Freehand:
        // Moving on between strokes keeps the burst open.
        if (m_burstOpen && !m_dragPath && !keys.leftButton)
            Clock().Start(Handle(), kStrokeBurstTimer, kStrokeBurstDelay);
        [[fallthrough]];
    case CanvasMode::Colourise:
    case CanvasMode::SelectionBrush:
    case CanvasMode::CurvedText:
    case CanvasMode::Erase:
        if (IsStrokeMode())
            CollectStrokePoint(x, y, keys);
        return;
    default:
        return;
    }
}

void CanvasView::MoveNotTakenByTool(Tool& tool, int x, int y, const PointerKeys& keys)
{
    const int32_t kind = tool.GetKind();
    const bool textPreviewOn = GetFeatureFlag(L"Yx5c");
    switch (m_mode) {
    case CanvasMode::Freehand:
    case CanvasMode::SelectionBrush:
    case CanvasMode::CurvedText:
    case CanvasMode::Erase:
    case CanvasMode::Colourise:
        // The knife cuts with the cross, as when the pointer enters.
        if (m_knife)
            SetCanvasCrossCursor();
        else
            ShowBrushCursor();
        break;
    case CanvasMode::Text:
        // Over the text tool's box the tool's own cursor stays; elsewhere a click starts a new text.
        if (textPreviewOn) {
            if (tool.HitTest(ClientToCanvasX(x), ClientToCanvasY(y)))
                ApplyCanvasCursorKind();
            else
                SetCanvasTextCursor();
        }
        break;
    default:
        break;
    }
    if (kind == kRichTextKind && textPreviewOn && m_mode != CanvasMode::Text)
        ApplyCanvasCursorKind();
    // The pixel brush hears the move with Ctrl or Alt held as well: they pick and move its cells.
    if ((m_mode == CanvasMode::PixelBrush || kind == kPixelCellToolKind) && (keys.ctrl || keys.alt) && !m_dragPath) {
        bool redraw = false;
        bool changed = false;
        if (tool.OnMouseMove(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed, nullptr, nullptr, nullptr) &&
            redraw)
            Redraw();
    }
}

void CanvasView::OfferMirroredMove(Tool& tool, int x, int y, bool& redraw, bool& changed)
{
    const LPointF reflected = ReflectCanvas(LPointF{ClientToCanvasX(x), ClientToCanvasY(y)});
    bool mirroredRedraw = false;
    bool mirroredChange = false;
    tool.OnMouseMove(reflected.x, reflected.y, mirroredRedraw, mirroredChange, nullptr, nullptr, nullptr);
    redraw = redraw || mirroredRedraw;
    changed = changed || mirroredChange;
}

void CanvasView::MoveBoxDrag(int x, int y)
{
    if (!m_dragPath)
        return;
    const PointerKeys keys = ReadPointerKeys();
    LPointF point = {static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))};
    if (m_dragPath->GetPointCount() < 2) {
        m_dragPath->AddPoint(PathPoint::NewAt(point), false, false);
    } else {
        PathPoint* first = m_dragPath->First();
        if (m_mode == CanvasMode::Circle && keys.shift && keys.alt) {
            // The box grows about the press point: the first anchor mirrors the moving one.
            const LPointF centre = m_pressPage;
            point = SquareBoxCorner(centre, point);
            PlaceAnchor(*first, LPointF{2.0f * centre.x - point.x, 2.0f * centre.y - point.y});
        } else if (m_mode == CanvasMode::Circle ||
                   (keys.shift && (m_mode == CanvasMode::Box || m_mode == CanvasMode::Text))) {
            point = SquareBoxCorner(first->position, point);
        } else if (keys.shift && m_mode == CanvasMode::Line) {
            point = ConstrainLineEnd(first->position, point);
        }
        const bool square = m_mode == CanvasMode::Circle ||
                            (keys.shift && (m_mode == CanvasMode::Box || m_mode == CanvasMode::Text));
        point = SnapBoxCorner(first->position, point, square);
        m_dragPath->ReplaceLastPoint(PathPoint::NewAt(point));
    }
    if (m_mirrorPath && m_mirrorPath->First()) {
        // The first anchor may have moved (a circle grown about its centre).
        PlaceAnchor(*m_mirrorPath->First(), ReflectPage(m_dragPath->First()->position));
        SetMirroredAnchor(m_dragPath->Last()->position, false);
    }
    if (m_dragPath->GetPointCount() != 2)
        return;
    const LPointF start = m_dragPath->First()->position;
    const LPointF end = m_dragPath->Last()->position;
    NotifyParent(kCanvasNotifyDragDirection, static_cast<WPARAM>(DragDirection(start, end)), 0);
    ShowShapePreview();
    if (m_dragPreview.kind != DragPreview::None && m_zoom > 0.0f) {
        const float grow = m_dragPreview.strokeWidth * 0.5f;
        LRectF bounds = {std::fmin(start.x, end.x) / m_zoom - grow, std::fmin(start.y, end.y) / m_zoom - grow,
                         std::fmax(start.x, end.x) / m_zoom + grow, std::fmax(start.y, end.y) / m_zoom + grow};
        NotifyParent(kCanvasNotifyToolBounds, reinterpret_cast<WPARAM>(&bounds), 0);
    }
}

void CanvasView::ShowShapePreview()
{
    if (!m_shapePreviewOn || !m_dragPath || m_dragPath->GetPointCount() < 2 || m_zoom <= 0.0f)
        return;
    DragPreview preview = m_shapePreviewStyle;
    const LPointF start = m_dragPath->First()->position;
    const LPointF end = m_dragPath->Last()->position;
    preview.from = LPointF{start.x / m_zoom, start.y / m_zoom};
    preview.to = LPointF{end.x / m_zoom, end.y / m_zoom};
    if (m_mode == CanvasMode::Line) {
        preview.kind = DragPreview::Line;
    } else if (m_mode == CanvasMode::Crop) {
        preview.kind = DragPreview::CropFrame;
    } else if (preview.kind != DragPreview::Picture) {
        preview.kind = DragPreview::Shape;
        if (m_mode == CanvasMode::Circle && preview.outline.empty())
            preview.outline = EllipseOutline();
    }
    SetDragPreview(preview);
}

void CanvasView::OnLButtonUp(int x, int y)
{
    m_buttonDown = false;
    const bool cancelled = m_dragCancelled;
    m_dragCancelled = false;
    if (m_panDragging) {
        m_panDragging = false;
        if (HasCapture())
            ReleaseCapture();
        SetCanvasOpenHandCursor();
        return;
    }
    if (m_fullScreenHovered) {
        NotifyParent(kCanvasNotifyFullScreen, 0, 0);
        return;
    }
    Tool* tool = m_currentTool;
    if (tool && !m_dragPath) {
        NotifyParent(kCanvasNotifyToolPress, 0, 0);
        m_pressPending = false;
        bool redraw = false;
        bool changed = false;
        const bool taken = tool->OnMouseUp(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed);
        // After Esc the preview went with the drag: the elements it stood for are drawn again.
        if (cancelled)
            LayOutCurrentLayerAgain();
        if (taken) {
            if (redraw)
                InvalidateToolOverlay(tool);
            ReportToolResult(tool, redraw, changed);
            if (changed)
                UpdateToolBox(tool);
            if (HasCapture())
                ReleaseCapture();
            return;
        }
    }
    if (!tool && m_toolWidget && m_mode == CanvasMode::Widget) {
        bool redraw = false;
        bool changed = false;
        if (m_toolWidget->OnMouseUp(ClientToCanvasX(x), ClientToCanvasY(y), redraw, changed)) {
            ReportToolResult(m_toolWidget, redraw, changed);
            return;
        }
    }
    switch (m_mode) {
    case CanvasMode::PickColour:
        PickColourAt(x, y);
        break;
    case CanvasMode::Select:
        if (m_currentTool && m_currentTool == m_ownTool.get() && m_currentTool->GetKind() == kElementSelectWidgetKind)
            FinishMarquee();
        break;
    case CanvasMode::Line:
        if (m_knife) {
            // A knife's straight cut is handed over as a line; the knife draws freehand again.
            m_mirrorPath.reset();
            FinishBoxDrag(x, y);
            m_previousMode = m_mode;
            m_mode = CanvasMode::Freehand;
            break;
        }
        [[fallthrough]];
    case CanvasMode::Box:
    case CanvasMode::Circle:
        if (m_dragPath)
            FinishBoxDrag(x, y);
        break;
    case CanvasMode::Text:
        if (m_dragPath && !m_previewElement && IsEmptyBoxDrag() && GetFeatureFlag(L"UGrk") &&
            !GetFeatureFlag(L"Yx5c")) {
            // A plain click makes no text here (a double click does): the press is announced as taken.
            m_dragPath.reset();
            m_mirrorPath.reset();
            NotifyParent(kCanvasNotifyToolPress, 1, 0);
            break;
        }
        if (m_dragPath)
            FinishBoxDrag(x, y);
        break;
    case CanvasMode::Crop:
        FinishCropDrag();
        break;
    case CanvasMode::PixelBrush:
        // The painter starts afresh for the next press.
        m_pixelPainter.Reset(m_canvasWidth);
        break;
    case CanvasMode::Colourise:
    case CanvasMode::Freehand:
    case CanvasMode::SelectionBrush:
    case CanvasMode::CurvedText:
    case CanvasMode::Erase:
        if (IsStrokeMode())
            FinishStroke();
        break;
    default:
        break;
    }
    m_dragPath.reset();
    m_mirrorPath.reset();
    if (HasCapture())
        ReleaseCapture();
    m_snapshotDue = true;
}

void CanvasView::MoveCropDrag(int x, int y)
{
    if (!m_dragPath || m_zoom <= 0.0f)
        return;
    const LPointF point = {static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))};
    if (m_dragPath->GetPointCount() < 2)
        m_dragPath->AddPoint(PathPoint::NewAt(point), false, false);
    else
        m_dragPath->ReplaceLastPoint(PathPoint::NewAt(point));
    const LPointF start = m_dragPath->First()->position;
    DragPreview preview;
    preview.kind = DragPreview::CropFrame;
    preview.from = LPointF{start.x / m_zoom, start.y / m_zoom};
    preview.to = LPointF{point.x / m_zoom, point.y / m_zoom};
    SetDragPreview(preview);
    // The frame's size within the page, canvas units.
    const float pageWidth = static_cast<float>(m_canvasWidth) * m_zoom;
    const float pageHeight = static_cast<float>(m_canvasHeight) * m_zoom;
    const float x1 = std::clamp(start.x, 0.0f, pageWidth);
    const float y1 = std::clamp(start.y, 0.0f, pageHeight);
    const float x2 = std::clamp(point.x, 0.0f, pageWidth);
    const float y2 = std::clamp(point.y, 0.0f, pageHeight);
    NotifyParent(kCanvasNotifyCropSize, static_cast<WPARAM>(std::lround(std::fabs(x2 - x1) / m_zoom)),
                 static_cast<LPARAM>(std::lround(std::fabs(y2 - y1) / m_zoom)));
}

void CanvasView::FinishCropDrag()
{
    std::unique_ptr<EditablePath> path = std::move(m_dragPath);
    ClearDragPreview();
    Tool* crop = nullptr;
    if (path && path->GetPointCount() >= 2 && m_zoom > 0.0f) {
        const LPointF a = path->First()->position;
        const LPointF b = path->Last()->position;
        const LRectF box = {std::fmin(a.x, b.x) / m_zoom, std::fmin(a.y, b.y) / m_zoom, std::fmax(a.x, b.x) / m_zoom,
                            std::fmax(a.y, b.y) / m_zoom};
        if (const auto make = GetCanvasToolMakers().cropTool)
            crop = make(box);
    }
    if (crop)
        SetOwnTool(crop);
    NotifyParent(kCanvasNotifyCropMade, crop ? 1 : 0, 0);
}

void CanvasView::FinishMarquee()
{
    const LRectF area = m_currentTool->GetBounds();
    EndCurrentTool();
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    if (layer && layer->locked)
        return;
    // The visible element tools the marquee meets; touching edges count. A pixel-art element counts
    // only when nothing else was met and one of its painted cells lies in the marquee.
    std::vector<Tool*> found;
    Tool* pixelArt = nullptr;
    for (Tool* tool = m_elementTools; tool; tool = tool->next) {
        if (!tool->elementVisible)
            continue;
        if (auto* cells = dynamic_cast<PixelBrushTool*>(tool)) {
            if (!pixelArt && HasCellIn(*cells, area))
                pixelArt = tool;
            continue;
        }
        const LRectF box = tool->GetBounds();
        if (box.left <= area.right && box.right >= area.left && box.top <= area.bottom && box.bottom >= area.top)
            found.push_back(tool);
    }
    if (found.empty() && pixelArt)
        found.push_back(pixelArt);
    SelectTools(found);
}

void CanvasView::SelectTools(const std::vector<Tool*>& tools)
{
    if (tools.empty())
        return;
    if (tools.size() == 1) {
        MakeToolCurrent(tools[0]);
        Redraw();
        return;
    }
    auto* multi = new (std::nothrow) ElementMultiSelectTool();
    if (!multi)
        return;
    for (Tool* tool : tools) {
        DetachTool(tool);
        multi->AddMember(tool);
    }
    SelectMultiple(multi);
}

void CanvasView::SelectAllTools()
{
    EndCurrentTool();
    std::vector<Tool*> visible;
    for (Tool* tool = m_elementTools; tool; tool = tool->next)
        if (tool->elementVisible)
            visible.push_back(tool);
    SelectTools(visible);
}

void CanvasView::SelectMultiple(ElementMultiSelectTool* multi)
{
    if (!multi || !multi->FirstMember()) {
        delete multi;
        return;
    }
    SetOwnTool(multi);
    if (m_selection) {
        // The members replace the selection; the additions go as one pending change.
        const std::vector<Tool*> members = multi->GetTools();
        m_selection->SelectOnlyForTool(members[0], this);
        for (size_t i = 1; i < members.size(); ++i)
            m_selection->AddFirstForTool(members[i], true, nullptr);
        m_selection->FlushPending(nullptr);
    }
    UpdateScrollRange();
    AnnounceToolBounds(multi, 0);
}

void CanvasView::PickColourAt(int x, int y)
{
    if (!m_pickerImage.IsValid())
        return;
    // The picker image is the virtual desktop: the pointer's screen position less its origin.
    POINT screen = {x, y};
    if (Handle())
        ClientToScreen(Handle(), &screen);
    const int px = screen.x - GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int py = screen.y - GetSystemMetrics(SM_YVIRTUALSCREEN);
    if (px < 0 || py < 0 || px >= m_pickerImage.format.width || py >= m_pickerImage.format.height)
        return;
    const uint8_t* pixels = m_pickerImage.GetPixels();
    if (!pixels)
        return;
    // Format 0: blue, green, red, alpha bytes.
    const uint8_t* at = pixels + static_cast<size_t>(py) * m_pickerImage.rowStride0 + static_cast<size_t>(px) * 4;
    const uint32_t pixel = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    LColor picked = {RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF), static_cast<uint8_t>(pixel >> 24)};
    NotifyParent(kCanvasNotifyColourPicked, reinterpret_cast<WPARAM>(&picked), 0);
    if (!GetFeatureFlag(L"Fdtj")) {
        if (HasCapture())
            ReleaseCapture();
        m_pickerImage.Free();
    }
}

void CanvasView::FinishBoxDrag(int x, int y)
{
    // The release is the last move: a click gets its second anchor, a drag its constrained end; a
    // click with the text preview takes the preview's box.
    if (!TakeTextPreviewBox(x, y))
        MoveBoxDrag(x, y);
    EditablePath* path = m_dragPath.release();
    if (!path)
        return;
    // The preview stays until the render that shows the new element.
    m_keepPreviewUntilImage = m_dragPreview.kind != DragPreview::None;
    if (!m_handOffs.Add(path, FreeHandedPath)) {
        delete path;
        DropKeptDragPreview();
        return;
    }
    NotifyParent(kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(path), 0);
    m_mirrorPath.reset();
    if (m_handOffs.Holds(path)) {
        // Nobody took the path: nothing was created from it.
        m_handOffs.FreeIfUntaken(path);
        DropKeptDragPreview();
    }
}

void CanvasView::OfferMirroredPress(Tool& tool, float cx, float cy, bool& redraw, bool& changed)
{
    // The centre guide shown on a ruler is the mirror axis.
    ReadMirrorAxes();
    if (m_mode == CanvasMode::ClickPath) {
        // The Bezier tool draws its mirrored copy itself.
        if (auto* bezier = dynamic_cast<BezierTool*>(&tool)) {
            bezier->mirrorMode = m_mirror;
            bezier->mirrorAxis = m_mirrorPosition;
        }
        return;
    }
    if (!m_mirror)
        return;
    // The pixel brush paints the reflected cell too.
    const LPointF reflected = ReflectCanvas(LPointF{cx, cy});
    bool mirroredRedraw = false;
    bool mirroredChange = false;
    tool.OnMouseDown(reflected.x, reflected.y, mirroredRedraw, mirroredChange);
    redraw = redraw || mirroredRedraw;
    changed = changed || mirroredChange;
}

bool CanvasView::HasClickToAddTextPreview() const
{
    return m_mode == CanvasMode::Text && m_previewElement && GetFeatureFlag(L"Yx5c");
}

bool CanvasView::IsEmptyBoxDrag() const
{
    if (!m_dragPath || m_dragPath->GetPointCount() < 2)
        return true;
    const LPointF a = m_dragPath->First()->position;
    const LPointF b = m_dragPath->Last()->position;
    return a.x == b.x && a.y == b.y;
}

void CanvasView::FollowTextPreview(int x, int y, bool buttonDown)
{
    if (!HasClickToAddTextPreview() || m_zoom <= 0.0f)
        return;
    if (buttonDown) {
        const float dx = static_cast<float>(ClientToPageX(x)) - m_pressPage.x;
        const float dy = static_cast<float>(ClientToPageY(y)) - m_pressPage.y;
        if (m_dragPath && (std::fabs(dx) > kTextClickPixels || std::fabs(dy) > kTextClickPixels))
            m_textCursorShown = false;
        return;
    }
    // The preview's left edge at the pointer, its vertical centre on it.
    LRectF box{};
    m_previewElement->GetBounds(box);
    m_previewElement->SetPosition(ClientToCanvasX(x) - box.left, ClientToCanvasY(y) - (box.top + box.bottom) * 0.5f,
                                  true, false);
    m_textCursorShown = true;
    Redraw();
}

bool CanvasView::TakeTextPreviewBox(int x, int y)
{
    if (!HasClickToAddTextPreview() || !m_dragPath || !m_dragPath->First() || m_zoom <= 0.0f)
        return false;
    const LPointF start = m_dragPath->First()->position;
    const float dx = std::fabs(static_cast<float>(ClientToPageX(x)) - start.x);
    const float dy = std::fabs(static_cast<float>(ClientToPageY(y)) - start.y);
    if (dx > kTextClickPixels && dy > kTextClickPixels)
        return false;
    LRectF box{};
    m_previewElement->GetBounds(box);
    PathPoint* topLeft = PathPoint::NewAt(LPointF{box.left * m_zoom, box.top * m_zoom});
    PathPoint* bottomRight = PathPoint::NewAt(LPointF{box.right * m_zoom, box.bottom * m_zoom});
    if (!topLeft || !bottomRight) {
        LFree(topLeft);
        LFree(bottomRight);
        return false;
    }
    m_dragPath->ClearPoints();
    m_dragPath->AddPoint(topLeft, false, false);
    m_dragPath->AddPoint(bottomRight, false, false);
    return true;
}

void CanvasView::OnMouseWheel(int x, int y, int delta)
{
    // A selection-brush result still to settle, or a colourise stroke being drawn, keeps the view.
    if (m_selectionBrushPending || (m_mode == CanvasMode::Colourise && m_strokeStarted))
        return;
    CommitColouriseStroke();
    EndStrokeBurst();
    if (!HasProjectImage() || m_zoom <= 0.0f)
        return;
    // The zoom keeps the canvas point under the pointer where it is.
    m_wheelCanvasX = ClientToCanvasX(x);
    m_wheelCanvasY = ClientToCanvasY(y);
    m_wheelX = x;
    m_wheelY = y;
    const float before = m_zoom;
    const long notches = std::lround(delta / 120.0);
    NotifyParent(kCanvasNotifyWheel, static_cast<WPARAM>(static_cast<intptr_t>(notches)), 0);
    // A changed zoom lays the view at its first paint, anchored at the wheel point; rebuilding the
    // view here would lay it at the old scroll position. Otherwise the view follows the scroll the
    // turn made, and the owner hears of it (a deferred stroke is committed there).
    if (m_zoom == before) {
        ForgetWheelPoint();
        OnScrolled();
    }
}
