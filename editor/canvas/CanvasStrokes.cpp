// CanvasView: freehand strokes, mirror drawing and guide snapping. A stroke collects one anchor per move
// (page pixels) while the compositor draws it live; Shift holds it to an axis, the knife's Alt draws it
// straight. A finished stroke is posted to the editor (notification 159) with its reflection when a
// mirror axis is shown, and opens a burst of strokes that ends 4000 ms after the last (notification 152).
#include "editor/canvas/CanvasView.h"

#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvasarea/RulerWindow.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SharedRandom.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int32_t kColouriseToolKind = 34;
constexpr int kOutsideSelectionHintLimit = 3;

} // namespace

void CanvasView::SetMirrorAxis(int mirror, float position)
{
    m_mirror = mirror == 1 || mirror == 2 ? mirror : 0;
    m_mirrorPosition = m_mirror ? position : -1.0f;
}

void CanvasView::SetGuides(std::vector<float> vertical, std::vector<float> horizontal)
{
    m_verticalGuides = std::move(vertical);
    m_horizontalGuides = std::move(horizontal);
}

void CanvasView::SetRulers(RulerWindow* horizontal, RulerWindow* vertical)
{
    m_horizontalRuler = horizontal;
    m_verticalRuler = vertical;
}

void CanvasView::ReadMirrorAxes()
{
    if (!m_horizontalRuler && !m_verticalRuler)
        return;
    if (m_horizontalRuler && m_horizontalRuler->IsCenterGuideShown())
        SetMirrorAxis(2, m_horizontalRuler->CenterGuidePosition());
    else if (m_verticalRuler && m_verticalRuler->IsCenterGuideShown())
        SetMirrorAxis(1, m_verticalRuler->CenterGuidePosition());
    else
        SetMirrorAxis(0, 0.0f);
}

void CanvasView::GetGuideValues(float& first, float& second) const
{
    const float horizontal = m_horizontalRuler ? m_horizontalRuler->CenterGuidePosition() : 0.0f;
    const float vertical = m_verticalRuler ? m_verticalRuler->CenterGuidePosition() : 0.0f;
    if (horizontal != 0.0f)
        first = horizontal;
    if (vertical != 0.0f)
        second = vertical;
}

void CanvasView::ReadSnapSettings()
{
    m_snapOn = ReadSettingBool(L"Options", L"RulerDisplay", true) &&
               ReadSettingBool(L"Options", L"MoveResizeSnapping", true);
    if (m_snapOn) {
        const int distance = ReadSettingInt(L"Options", L"GridSnapping", 5);
        m_snapDistance = static_cast<float>(distance < 1 ? 1 : distance);
    }
}

LPointF CanvasView::SnapBoxCorner(LPointF start, LPointF corner, bool square) const
{
    if (!m_snapOn || m_zoom <= 0.0f || (m_verticalGuides.empty() && m_horizontalGuides.empty()))
        return corner;
    // Guides are canvas units; the distance is screen pixels.
    const LPointF snapped = SnapDragPoint(
            LPointF{start.x / m_zoom, start.y / m_zoom}, LPointF{corner.x / m_zoom, corner.y / m_zoom}, square,
            m_verticalGuides.data(), static_cast<int>(m_verticalGuides.size()), m_horizontalGuides.data(),
            static_cast<int>(m_horizontalGuides.size()), m_snapDistance / m_zoom);
    return LPointF{snapped.x * m_zoom, snapped.y * m_zoom};
}

LPointF CanvasView::ReflectPage(LPointF page) const
{
    const float axis = m_mirrorPosition * m_zoom;
    if (m_mirror == 1)
        return LPointF{page.x, 2.0f * axis - page.y};
    if (m_mirror == 2)
        return LPointF{2.0f * axis - page.x, page.y};
    return page;
}

LPointF CanvasView::ReflectCanvas(LPointF point) const
{
    if (m_mirror == 1)
        return LPointF{point.x, 2.0f * m_mirrorPosition - point.y};
    if (m_mirror == 2)
        return LPointF{2.0f * m_mirrorPosition - point.x, point.y};
    return point;
}

void CanvasView::StartMirroredPath(LPointF firstPage)
{
    m_mirrorPath.reset();
    if (!m_mirror || !m_dragPath)
        return;
    m_mirrorPath.reset(new (std::nothrow) EditablePath(m_dragPath->referenceWidth, m_dragPath->referenceHeight));
    if (!m_mirrorPath)
        return;
    m_mirrorPath->mirroredCopy = 1;
    if (PathPoint* anchor = PathPoint::NewAt(ReflectPage(firstPage)))
        m_mirrorPath->AddPoint(anchor, false, false);
}

void CanvasView::SetMirroredAnchor(LPointF page, bool append)
{
    if (!m_mirrorPath)
        return;
    PathPoint* anchor = PathPoint::NewAt(ReflectPage(page));
    if (!anchor)
        return;
    if (append || m_mirrorPath->GetPointCount() < 2)
        m_mirrorPath->AddPoint(anchor, false, false);
    else
        m_mirrorPath->ReplaceLastPoint(anchor);
}

bool CanvasView::IsStrokeMode() const
{
    switch (m_mode) {
    case CanvasMode::Freehand:
    case CanvasMode::SelectionBrush:
    case CanvasMode::CurvedText:
    case CanvasMode::Erase:
        return true;
    case CanvasMode::Colourise:
        return m_currentTool && m_currentTool->GetKind() == kColouriseToolKind;
    default:
        return false;
    }
}

bool CanvasView::PressFromPen() const
{
    const LPARAM info = m_penInfoForTesting ? m_penInfoForTesting : GetMessageExtraInfo();
    return IsPenMessageInfo(info);
}

void CanvasView::StartStroke(int x, int y, const PointerKeys& keys)
{
    // The compositor holds one finished stroke: the one before goes into the picture first.
    CommitColouriseStroke();
    // A pen press while the tablet's own pen input is off is the tablet's to take: it is ignored. The
    // tablet's packets (and its pressure) come with the pen input; until then every press draws at 1.0.
    if (m_pens && m_pens->TabletAttached() && !m_pens->RealTimeEnabled() && PressFromPen())
        return;
    m_usePressure = m_pens && m_pens->TabletAttached() && PressFromPen();
    const int seed = ReadSettingInt(L"Brush", L"Seed", 0);
    // The live stroke draws its texture from the stroke generator, as the finished element will.
    SeedSharedRandom(static_cast<uint32_t>(seed));
    if (m_canvasWidth <= 0 || m_canvasHeight <= 0 || !m_compositor || !HasProjectImage())
        return;
    ReadMirrorAxes();
    const int pageX = ClientToPageX(x);
    const int pageY = ClientToPageY(y);
    if (m_knife && keys.alt) {
        // The knife's Alt starts a straight cut: a line drag that returns to Freehand at the release.
        m_previousMode = m_mode;
        m_mode = CanvasMode::Line;
        StartDragPath(pageX, pageY);
        ReadSnapSettings();
        StartMirroredPath(LPointF{static_cast<float>(pageX), static_cast<float>(pageY)});
        return;
    }
    StartDragPath(pageX, pageY);
    if (!m_dragPath)
        return;
    // The stroke's element draws its texture from the seed the live stroke used.
    m_dragPath->strokeSeed = static_cast<uint32_t>(seed);
    const LPointF page = {static_cast<float>(pageX), static_cast<float>(pageY)};
    StartMirroredPath(page);
    m_axisLock.Reset();
    m_recentStrokePoints.assign(1, page);
    m_strokeStarted = true;
    m_lastStrokePoint = LPointF{page.x / m_zoom, page.y / m_zoom};
    m_penPacketsDrawn = 0;
    if (m_usePressure)
        m_pens->BeginStroke();
    m_lastPressure = m_usePressure ? m_pens->CurrentPressure() : 1.0f;
    m_compositor->BeginStroke(static_cast<float>(x), static_cast<float>(y), m_lastPressure);
    const LPointF reflected = ReflectPage(page);
    const LPointF mirrored = {reflected.x + static_cast<float>(x - pageX), reflected.y + static_cast<float>(y - pageY)};
    if (m_mirrorPath && m_mirrorCompositor)
        m_mirrorCompositor->BeginStroke(mirrored.x, mirrored.y, m_lastPressure);
    BeginLiveStroke(LPointF{static_cast<float>(x), static_cast<float>(y)}, mirrored);
    // The stroke starts all the same; the guidance says why it will not show outside the area.
    if (m_mode != CanvasMode::SelectionBrush && IsWidgetSelectionActive() &&
        !SelectedAreaContains(m_toolWidget, m_lastStrokePoint.x, m_lastStrokePoint.y))
        WarnDrawOutsideSelection();
    Redraw();
}

bool CanvasView::IsWidgetSelectionActive() const
{
    return HasSelectedArea(m_toolWidget);
}

void CanvasView::WarnDrawOutsideSelection()
{
    const int shown = ReadSettingInt(L"Settings", L"DrawOutsideSelection", 0);
    if (shown >= kOutsideSelectionHintLimit)
        return;
    if (Handle())
        NotifyParent(kCanvasNotifyOutsideSelection, reinterpret_cast<WPARAM>(kOutsideSelectionMessage), 0);
    WriteSettingInt(L"Settings", L"DrawOutsideSelection", shown + 1);
}

void CanvasView::CollectStrokePoint(int x, int y, const PointerKeys& keys)
{
    if (!m_dragPath) {
        // A stroke the press did not start begins where the pointer enters the widget's selection.
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        if (!inside || !keys.leftButton || !m_toolWidget)
            return;
        if (m_mode != CanvasMode::SelectionBrush &&
            !SelectedAreaContains(m_toolWidget, ClientToCanvasX(x), ClientToCanvasY(y)))
            return;
        StartStroke(x, y, keys);
        return;
    }
    // Page pixels to window pixels for the compositors.
    const float toWindowX = static_cast<float>(x - ClientToPageX(x));
    const float toWindowY = static_cast<float>(y - ClientToPageY(y));
    if (m_usePressure) {
        std::vector<PenPacket> packets;
        m_pens->ReadPending(packets);
        // No point came with this move: nothing to draw yet.
        if (packets.empty())
            return;
        const float pressure = m_pens->CurrentPressure();
        for (const PenPacket& packet : packets) {
            const LPointF page = {packet.x - toWindowX, packet.y - toWindowY};
            if (m_mode == CanvasMode::Erase) {
                if (PathPoint* anchor = PathPoint::NewAt(page))
                    m_dragPath->AddPoint(anchor, false, false);
                SetMirroredAnchor(page, true);
                const LPointF reflected = ReflectPage(page);
                ExtendLiveStroke(LPointF{packet.x, packet.y},
                                 LPointF{reflected.x + toWindowX, reflected.y + toWindowY});
            } else {
                m_compositor->AddPoint(packet.x, packet.y, m_lastPressure, pressure);
                const LPointF reflected = ReflectPage(page);
                if (m_mirrorPath && m_mirrorCompositor)
                    m_mirrorCompositor->AddPoint(reflected.x + toWindowX, reflected.y + toWindowY, m_lastPressure,
                                                 pressure);
                ExtendLiveStroke(LPointF{packet.x, packet.y},
                                 LPointF{reflected.x + toWindowX, reflected.y + toWindowY});
            }
            m_lastPressure = pressure;
            ++m_penPacketsDrawn;
        }
        Redraw();
        return;
    }
    LPointF page = {static_cast<float>(ClientToPageX(x)), static_cast<float>(ClientToPageY(y))};
    page = m_axisLock.Constrain(page, keys.shift, m_recentStrokePoints.data(),
                                static_cast<int>(m_recentStrokePoints.size()));
    if (m_knife && keys.alt) {
        ToggleStraightSegment(true, page);
        return;
    }
    if (m_mode != CanvasMode::Erase) {
        m_compositor->AddPoint(page.x + toWindowX, page.y + toWindowY, m_lastPressure, 1.0f);
        if (m_mirrorPath && m_mirrorCompositor) {
            const LPointF reflected = ReflectPage(page);
            m_mirrorCompositor->AddPoint(reflected.x + toWindowX, reflected.y + toWindowY, m_lastPressure, 1.0f);
        }
    }
    if (m_mode == CanvasMode::Freehand || m_mode == CanvasMode::Erase) {
        const LPointF reflected = ReflectPage(page);
        ExtendLiveStroke(LPointF{page.x + toWindowX, page.y + toWindowY},
                         LPointF{reflected.x + toWindowX, reflected.y + toWindowY});
    }
    m_lastPressure = 1.0f;
    m_lastStrokePoint = LPointF{page.x / m_zoom, page.y / m_zoom};
    if (PathPoint* anchor = PathPoint::NewAt(page))
        m_dragPath->AddPoint(anchor, false, false);
    SetMirroredAnchor(page, true);
    // The axis lock looks at the last four steps.
    constexpr size_t kRecentPoints = 5;
    m_recentStrokePoints.push_back(page);
    if (m_recentStrokePoints.size() > kRecentPoints)
        m_recentStrokePoints.erase(m_recentStrokePoints.begin());
    Redraw();
}

void CanvasView::DrawRemainingPenPackets(const std::vector<PenPacket>& packets, float toWindowX, float toWindowY)
{
    // The packets that came after the last move are drawn now, each with its pressure within the
    // stroke's range; the stroke ends at the last one's.
    int32_t low = 0;
    int32_t high = 0;
    PressureRange(packets, low, high);
    const bool drawn = m_mode != CanvasMode::Erase;
    for (size_t i = m_penPacketsDrawn; i < packets.size(); ++i) {
        const PenPacket& packet = packets[i];
        const float pressure = NormalisePressure(packet.rawPressure, low, high);
        if (drawn && m_compositor)
            m_compositor->AddPoint(packet.x, packet.y, m_lastPressure, pressure);
        if (drawn && m_mirrorPath && m_mirrorCompositor) {
            const LPointF reflected = ReflectPage(LPointF{packet.x - toWindowX, packet.y - toWindowY});
            m_mirrorCompositor->AddPoint(reflected.x + toWindowX, reflected.y + toWindowY, m_lastPressure, pressure);
        }
        m_lastPressure = pressure;
    }
    m_penPacketsDrawn = packets.size();
    m_lastPressure = NormalisePressure(packets.back().rawPressure, low, high);
}

void CanvasView::ToggleStraightSegment(bool toLine, LPointF page)
{
    if (!m_dragPath)
        return;
    if (toLine) {
        // The stroke so far becomes a straight segment from its start to the point.
        while (m_dragPath->GetPointCount() > 1)
            m_dragPath->RemovePointAt(m_dragPath->GetPointCount() - 1);
        if (PathPoint* anchor = PathPoint::NewAt(page))
            m_dragPath->AddPoint(anchor, false, false);
        if (m_mirrorPath) {
            while (m_mirrorPath->GetPointCount() > 1)
                m_mirrorPath->RemovePointAt(m_mirrorPath->GetPointCount() - 1);
            SetMirroredAnchor(page, true);
        }
        if (m_compositor)
            m_compositor->FinishAndDiscard();
        m_previousMode = m_mode;
        m_mode = CanvasMode::Line;
        Redraw();
        return;
    }
    // Back to freehand: the line's end starts a new live stroke that runs on to the point.
    const LPointF lineEnd = m_dragPath->Last()->position;
    if (PathPoint* anchor = PathPoint::NewAt(page)) {
        if (m_dragPath->GetPointCount() < 2)
            m_dragPath->AddPoint(anchor, false, false);
        else
            m_dragPath->ReplaceLastPoint(anchor);
    }
    SetMirroredAnchor(page, false);
    const float toWindowX = static_cast<float>(-ClientToPageX(0));
    const float toWindowY = static_cast<float>(-ClientToPageY(0));
    if (m_compositor) {
        m_compositor->BeginStroke(lineEnd.x + toWindowX, lineEnd.y + toWindowY, 1.0f);
        m_compositor->AddPoint(page.x + toWindowX, page.y + toWindowY, 1.0f, 1.0f);
    }
    m_recentStrokePoints.assign(1, page);
    m_previousMode = m_mode;
    m_mode = CanvasMode::Freehand;
    Redraw();
}

void CanvasView::OpenStrokeBurst(bool erase)
{
    m_burstOpen = true;
    m_burstErase = erase;
    Clock().Start(Handle(), kStrokeBurstTimer, kStrokeBurstDelay);
}

void CanvasView::EndStrokeBurst()
{
    if (!m_burstOpen)
        return;
    m_burstOpen = false;
    Clock().Stop(Handle(), kStrokeBurstTimer);
    // The burst's strokes were committed at once and a render holding them has come.
    if (m_liveStrokeKept && m_liveStrokeRendered)
        DropLiveStroke();
    if (Handle())
        NotifyParent(kCanvasNotifyBurstEnded, 1, m_burstErase ? 1 : 0);
}

void CanvasView::PostStrokeToEditor()
{
    EditablePath* path = m_dragPath.release();
    EditablePath* mirrored = m_mirrorPath.release();
    if (mirrored && !m_handOffs.Add(mirrored, FreeHandedPath)) {
        delete mirrored;
        mirrored = nullptr;
    }
    if (!path || !m_handOffs.Add(path, FreeHandedPath)) {
        delete path;
        if (mirrored)
            m_handOffs.FreeIfUntaken(mirrored);
        return;
    }
    // Posted: the editor builds the stroke after the mouse is let go.
    HWND parent = Handle() ? GetParent(Handle()) : nullptr;
    if (!parent || !PostMessageW(parent, WM_APP_NOTIFY_BASE + kCanvasNotifyStrokeFinished,
                                 reinterpret_cast<WPARAM>(path), reinterpret_cast<LPARAM>(mirrored))) {
        m_handOffs.FreeIfUntaken(path);
        if (mirrored)
            m_handOffs.FreeIfUntaken(mirrored);
    }
}

void CanvasView::FinishStroke()
{
    m_strokeStarted = false;
    if (!m_dragPath)
        return;
    if (m_usePressure) {
        // The path is rebuilt from every packet of the stroke, with the raw pressures stored on it.
        const std::vector<PenPacket>& packets = m_pens->StrokePackets();
        if (packets.empty()) {
            // The tablet gave no point at all: the stroke is dropped, its live drawing with it.
            m_dragPath.reset();
            m_mirrorPath.reset();
            m_usePressure = false;
            DropLiveStroke();
            if (m_compositor && m_mode != CanvasMode::Erase)
                m_compositor->FinishAndDiscard();
            if (m_mirrorCompositor && m_mirror && m_mode != CanvasMode::Erase)
                m_mirrorCompositor->FinishAndDiscard();
            return;
        }
        const float toPageX = static_cast<float>(ClientToPageX(0));
        const float toPageY = static_cast<float>(ClientToPageY(0));
        m_dragPath->ClearPoints();
        if (m_mirrorPath)
            m_mirrorPath->ClearPoints();
        std::vector<int32_t> raw;
        int32_t maximum = 0;
        for (const PenPacket& packet : packets) {
            const LPointF page = {packet.x + toPageX, packet.y + toPageY};
            if (PathPoint* anchor = PathPoint::NewAt(page))
                m_dragPath->AddPoint(anchor, false, false);
            SetMirroredAnchor(page, true);
            raw.push_back(packet.rawPressure);
            maximum = std::max(maximum, packet.rawPressure);
        }
        m_dragPath->SetPressureSamples(raw.data(), static_cast<uint32_t>(raw.size()), maximum);
        if (m_mirrorPath)
            m_mirrorPath->SetPressureSamples(raw.data(), static_cast<uint32_t>(raw.size()), maximum);
        DrawRemainingPenPackets(packets, -toPageX, -toPageY);
        m_usePressure = false;
    }
    if (m_mode == CanvasMode::Erase) {
        if (HasCapture())
            ReleaseCapture();
        PostStrokeToEditor();
        KeepLiveStroke();
        OpenStrokeBurst(true);
        return;
    }
    const bool colourise = m_mode == CanvasMode::Colourise;
    if (m_compositor) {
        m_compositor->EndStroke(m_lastPressure);
        // A colourise stroke stays on the compositor until it is committed into the tool's picture; a
        // selection-brush stroke goes into the selection-brush mask.
        if (!colourise) {
            // A stroke image that did not come back is asked for once more.
            std::unique_ptr<D3D9Surface> finished(m_compositor->FinishStroke(false, true));
            if (!finished)
                finished.reset(m_compositor->FinishStroke(false, true));
            LImage stroke;
            if (m_mode == CanvasMode::SelectionBrush && finished && finished->ReadTexture(stroke))
                AddSelectionBrushStroke(stroke);
        }
    }
    if (m_mirrorCompositor && m_mirror) {
        m_mirrorCompositor->EndStroke(m_lastPressure);
        delete m_mirrorCompositor->FinishStroke(false, true);
    }
    if (colourise || m_mode == CanvasMode::SelectionBrush) {
        if (colourise)
            m_colourisePending = true;
        else
            MarkSelectionBrushPending();
        m_dragPath.reset();
        m_mirrorPath.reset();
        return;
    }
    if (m_mode == CanvasMode::CurvedText || m_knife) {
        EditablePath* path = m_dragPath.release();
        m_mirrorPath.reset();
        if (path && m_handOffs.Add(path, FreeHandedPath)) {
            NotifyParent(kCanvasNotifyDragFinished, reinterpret_cast<WPARAM>(path), 0);
            m_handOffs.FreeIfUntaken(path);
        } else {
            delete path;
        }
        Clock().Start(Handle(), kCurvedTextTimer, kCurvedTextDelay);
        return;
    }
    if (HasCapture())
        ReleaseCapture();
    PostStrokeToEditor();
    KeepLiveStroke();
    OpenStrokeBurst(false);
    WriteSettingInt(L"Brush", L"Seed", ReadSettingInt(L"Brush", L"Seed", 0) + 1);
    ShowBrushCursor();
}
