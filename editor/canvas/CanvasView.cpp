// CanvasView: construction, the window, drawing modes, coordinates and the selection listener.
#include "editor/canvas/CanvasView.h"

#include "document/bases/ElementMultiSelectTool.h"

#include "targets/raster/RasterTarget.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "document/bases/ToolImageCursor.h"
#include "document/render/RasterStore.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/memory/ObjectChainOps.h"
#include "foundation/settings/FeatureFlags.h"
#include "imaging/ImageFileTypes.h"
#include "ui/window/LWindow.h"
#include "ui/window/ThemeApiLoader.h"

#include <cmath>
#include <new>

namespace {

constexpr int kLogoResource = 359;

} // namespace

CanvasView::CanvasView(SelectedElementSet* selection) : m_selection(selection), m_viewSurface(this)
{
    LImage::LoadFromResource(m_logo, MAKEINTRESOURCEW(kLogoResource), kMemoryImagePng);
    // A tool's default cursor is the canvas's cursor of the current kind.
    SetToolDefaultCursorHook(ApplyCanvasCursorKind);
    // The path tools show the hand over an anchor or a handle, else the arrow.
    SetPathToolCursorHook([](bool hand) { hand ? SetCanvasHandCursor() : SetCanvasArrowCursor(); });
    // The cursors tools choose while they take pointer input.
    SetToolCursorHook([](ToolCursor cursor) {
        switch (cursor) {
        case ToolCursor::Cross:
            return SetCanvasCrossCursor();
        case ToolCursor::Hand:
            return SetCanvasHandCursor();
        case ToolCursor::OpenHand:
            return SetCanvasOpenHandCursor();
        case ToolCursor::Grab:
            return SetCanvasGrabCursor();
        case ToolCursor::SizeNwse:
            return SetCanvasSizeNwseCursor();
        case ToolCursor::SizeNesw:
            return SetCanvasSizeNeswCursor();
        case ToolCursor::SizeWe:
            return SetCanvasSizeWeCursor();
        case ToolCursor::SizeNs:
            return SetCanvasSizeNsCursor();
        case ToolCursor::Move:
            return SetCanvasMoveCursor();
        }
    });
    // The picture cursors of tools (the pens of a stroke's point mode).
    SetToolImageCursorHooks(
            ToolImageCursorHooks{SetCanvasImageCursor, ReleaseCanvasImageCursor, IsCanvasImageCursorShown});
    // The vector drag preview draws the cached outlines as the raster target does.
    SetToolStyledPathPainter([](LGraphics& graphics, const StyledPath& shape) { DrawStyledPathOn(graphics, shape); });
    m_compositor.reset(new (std::nothrow) D3D9Compositor(this, this));
    m_mirrorCompositor.reset(new (std::nothrow) D3D9Compositor(this, this));
    if (m_selection)
        m_selection->AddListener(this);
    // The raster store's workers post finished renders to the canvas.
    RasterStore::SetNotifyHandler(this);
}

CanvasView::~CanvasView()
{
    RasterStore::ReleaseNotifyHandler(this);
    ClearTools();
    if (m_selection)
        m_selection->RemoveListener(this);
    m_compositor.reset();
    m_mirrorCompositor.reset();
    m_viewSurface.Release();
}

bool CanvasView::Create(LWindow* owner, int id, const RECT& rect)
{
    if (!owner || !owner->Handle())
        return false;
    HWND window =
            CreateWindowExW(0, L"LPC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner->Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    AttachToDialogItem(owner, id);
    if (!Handle()) {
        DestroyWindow(window);
        return false;
    }
    // The scroll bars are drawn the classic way: a themed bar costs tens of milliseconds to draw
    // under Wine, and a zoom step draws both (in the frame they lie under the skinned bars).
    {
        ThemeApiLoader loader;
        if (loader.SetWindowTheme)
            loader.SetWindowTheme(window, L"", L"");
    }
    ReadClientSize();
    m_windowReady = true;
    return true;
}

namespace {

// Whether a change of mode ends the current tool: always for the drawing modes; for Select and
// Colourise only after the modes whose presses made a tool of their own (crop, widget, click path, and
// the pixel brush without a widget selection).
bool EndsCurrentTool(CanvasMode from, CanvasMode to, bool widgetSelection)
{
    if (to != CanvasMode::Select && to != CanvasMode::Colourise)
        return true;
    return from == CanvasMode::Crop || from == CanvasMode::Widget || from == CanvasMode::ClickPath ||
           (from == CanvasMode::PixelBrush && !widgetSelection);
}

} // namespace

void CanvasView::SetDrawingMode(CanvasMode mode)
{
    // Line, box, circle and the widget, click-path and text modes show the cross; the colour picker
    // and the crop keep their own kinds; every other mode the arrow.
    switch (mode) {
    case CanvasMode::Line:
    case CanvasMode::Box:
    case CanvasMode::Circle:
    case CanvasMode::Widget:
    case CanvasMode::ClickPath:
    case CanvasMode::Text:
        SetCanvasCursorKind(kCursorCross);
        break;
    case CanvasMode::PickColour:
    case CanvasMode::Crop:
        break;
    default:
        SetCanvasCursorKind(kCursorArrow);
        break;
    }
    const bool inside = IsMouseInside();
    if (mode == CanvasMode::PickColour) {
        if (inside || !GetFeatureFlag(L"Fdtj"))
            ShowPickerCursor();
    } else if (inside && !IsBrushMode(mode)) {
        ApplyCanvasCursorKind();
    }
    if (EndsCurrentTool(m_mode, mode, m_toolWidget != nullptr) &&
        (m_currentTool || (m_selection && m_selection->Selected()))) {
        // A drawing mode's presses draw: the selected element's edit tool ends and its selection goes
        // with it (with the panels that follow it), so that no press reaches its handles.
        EndCurrentTool();
        m_elementsLetGo.clear();
        for (const SelectedNode* node = m_selection ? m_selection->Selected() : nullptr; node; node = node->next)
            m_elementsLetGo.push_back(node->element);
        if (m_selection)
            m_selection->Clear(this);
    }
    if (mode == CanvasMode::PixelBrush) {
        // The editor makes the layer's pixel-art element from the painter's cells (or takes the one the
        // layer has), whose tool paints from then on.
        NotifyParent(kCanvasNotifyDragFinished, 0, reinterpret_cast<LPARAM>(&m_pixelPainter));
        m_pixelPainter.Reset(m_canvasWidth);
    }
    m_knife = false;
    m_textCursorShown = false;
    m_previousMode = m_mode;
    m_mode = mode;
    // The brush modes show the outline at once when the pointer is over the canvas.
    if (inside && IsBrushMode(mode))
        UpdateCanvasCursor(*this);
    UpdateScrollRange();
}

int CanvasView::MarginPixels() const
{
    return CharWidthsToPixels(15.0f);
}

int CanvasView::PageWidthOnScreen() const
{
    return static_cast<int>(std::lround(m_canvasWidth * m_zoom));
}

int CanvasView::PageHeightOnScreen() const
{
    return static_cast<int>(std::lround(m_canvasHeight * m_zoom));
}

int CanvasView::PageOriginX() const
{
    const int page = PageWidthOnScreen();
    if (page > width)
        return MarginPixels() - m_scrollX;
    return (width - page) / 2;
}

int CanvasView::PageOriginY() const
{
    const int page = PageHeightOnScreen();
    if (page > height)
        return MarginPixels() - m_scrollY;
    return (height - page) / 2;
}

int CanvasView::ClientToPageX(int x) const
{
    return x - PageOriginX();
}

int CanvasView::ClientToPageY(int y) const
{
    return y - PageOriginY();
}

float CanvasView::ClientToCanvasX(int x) const
{
    return m_zoom > 0 ? static_cast<float>(ClientToPageX(x)) / m_zoom : 0.0f;
}

float CanvasView::ClientToCanvasY(int y) const
{
    return m_zoom > 0 ? static_cast<float>(ClientToPageY(y)) / m_zoom : 0.0f;
}

void CanvasView::OnSelectionChanged(SelectedNode* selected, bool changed)
{
    Tool* current = m_currentTool;
    if (current && current == m_ownTool.get() && current->GetKind() == kMultiElementToolTypeId) {
        // The multiple selection follows the document's: members no longer selected go back to the
        // element tools, element tools newly selected join it.
        auto* multi = static_cast<ElementMultiSelectTool*>(current);
        auto isSelected = [selected](const Element* element) {
            for (const SelectedNode* node = selected; node; node = node->next)
                if (node->element == element)
                    return true;
            return false;
        };
        Tool* members = nullptr;
        multi->HandBackMembers(members);
        while (Tool* member = members) {
            members = member->next;
            member->next = nullptr;
            if (isSelected(member->element)) {
                multi->AddMember(member);
            } else {
                InsertObjectSorted(member, m_elementTools, &Tool::next, &Tool::stackIndex);
                UpdateElementBox(member);
            }
        }
        for (Tool** slot = &m_elementTools; *slot;) {
            Tool* tool = *slot;
            if (tool->element && isSelected(tool->element)) {
                *slot = tool->next;
                tool->next = nullptr;
                if (m_hoverTool == tool)
                    SetHoverTool(nullptr);
                RemoveElementBox(tool);
                multi->AddMember(tool);
            } else {
                slot = &tool->next;
            }
        }
    }
    if (!Handle())
        return;
    if (changed && HasProjectImage() && m_viewValid)
        RebuildViewImages();
    Redraw();
    if (Tool* active = GetActiveTool())
        AnnounceToolBounds(active, 0);
}

void CanvasView::OnCurrentLayerChanged()
{
    // The next rendered image shows the new layer: until it arrives nothing is repainted.
    m_suppressPaint = true;
    m_suppressUntilImage = true;
    // The layer drawn live changes with the next render, which is split at the new one.
    m_liveLayer = nullptr;
    DropLiveImage();
    if (Handle())
        NotifyParent(kCanvasNotifyLayerChanged, 1, 0);
}

void CanvasView::OnMouseEnter()
{
    UpdateCanvasCursor(*this);
}
