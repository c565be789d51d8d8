// CanvasView: the current tool's transform drag. The move reaches the tool with the rulers' guides and
// the boxes of the other elements to snap to; while a box is dragged (and until its element has taken
// the change) the element is left out of the live layer and the tool paints its preview over the view
// instead, so the element is not rendered again for every move.
#include "editor/canvas/CanvasView.h"

#include "document/bases/Element.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/images/TransformTool.h"
#include "graphics/DibPixels.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"

#include <cstring>
#include <vector>

namespace {

// The guides as the chain a transform drag takes.
std::vector<GuideNode> GuideChain(const std::vector<float>& positions)
{
    std::vector<GuideNode> chain(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        chain[i].position = positions[i];
        chain[i].next = i + 1 < positions.size() ? &chain[i + 1] : nullptr;
    }
    return chain;
}

// The paint area copied into a 32-bit DIB section with GDI+ over it, and copied back when done: the
// previews are painted on memory pixels, where a snapshot is laid with the row kernels instead of
// through GDI+ on the window (MagnifiedImageDraw.h). The pixels come from the view image just shown
// when it holds the whole area (reading the window back costs tens of milliseconds under Wine), else
// from the window. Not made when the target is already a memory DC.
class PreviewBuffer {
public:
    PreviewBuffer(LGraphics& window, const RECT& area, LImage* shown, KeptDibSection& pixels)
            : m_window(window), m_area(area)
    {
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        if (!window.dc || GetObjectType(window.dc) == OBJ_MEMDC || width <= 0 || height <= 0 ||
            !pixels.Ensure(width, height))
            return;
        uint32_t* bits = pixels.bits;
        m_dc = CreateCompatibleDC(window.dc);
        if (!m_dc)
            return;
        m_replaced = SelectObject(m_dc, pixels.bitmap);
        const uint8_t* seed = shown && shown->IsValid() && shown->format.format == 0 ? shown->GetPixels() : nullptr;
        if (seed && area.left >= 0 && area.top >= 0 && area.right <= shown->format.width &&
            area.bottom <= shown->format.height) {
            GdiFlush();
            for (int row = 0; row < height; ++row)
                std::memcpy(bits + static_cast<size_t>(row) * pixels.width,
                            seed + static_cast<size_t>(area.top + row) * shown->rowStride0 + area.left * 4,
                            static_cast<size_t>(width) * 4);
        } else if (!BitBlt(m_dc, 0, 0, width, height, window.dc, area.left, area.top, SRCCOPY)) {
            return;
        }
        context.AttachDC(m_dc, RECT{0, 0, width, height});
        context.AttachGdip();
        SetBkMode(m_dc, TRANSPARENT);
        // The section may be larger than the area: nothing is drawn beyond it.
        LGdipRegion clip;
        clip.FromRect(LRectF{0, 0, static_cast<float>(width), static_cast<float>(height)});
        context.SetClipRegion(clip);
    }
    ~PreviewBuffer()
    {
        if (context.HasGdip()) {
            GdipFlush(context.graphics, FlushIntentionSync);
            GdiFlush();
            BitBlt(m_window.dc, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top, m_dc,
                   0, 0, SRCCOPY);
            context.ReleaseGdip();
        }
        if (m_dc) {
            SelectObject(m_dc, m_replaced);
            DeleteDC(m_dc);
        }
    }
    PreviewBuffer(const PreviewBuffer&) = delete;
    PreviewBuffer& operator=(const PreviewBuffer&) = delete;

    bool Ready() const { return context.HasGdip(); }

    LGraphics context;

private:
    LGraphics& m_window;
    RECT m_area;
    HDC m_dc = nullptr;
    HGDIOBJ m_replaced = nullptr;
};

// A picture's skew, taper or distortion is painted by its tool (its frame paints the transformed
// picture) and never changes the tool's box: the element is left out of the view while it shows, and
// the box preview is not painted for it.
bool PaintsOwnPreview(const Tool* tool)
{
    const auto* transform = dynamic_cast<const TransformTool*>(tool);
    return transform && transform->element && transform->ShowsTransformation();
}

} // namespace

std::vector<Tool*> CanvasView::PreviewTools() const
{
    std::vector<Tool*> tools;
    if (!m_currentTool)
        return tools;
    if (m_currentTool->GetKind() == kMultiElementToolTypeId) {
        // While the group box is dragged every member shows its preview: the members never drag
        // themselves.
        const bool groupDragged = m_currentTool->dragging != 0;
        if (auto* multi = dynamic_cast<ElementMultiSelectTool*>(m_currentTool))
            for (Tool* member : multi->GetTools())
                if (member->ShowsTransformPreview() || (groupDragged && member->element))
                    tools.push_back(member);
    } else if (m_currentTool->ShowsTransformPreview() || PaintsOwnPreview(m_currentTool)) {
        tools.push_back(m_currentTool);
    }
    return tools;
}

bool CanvasView::MoveCurrentTool(float x, float y, bool& redraw, bool& changed)
{
    Tool* tool = m_currentTool;
    const std::vector<GuideNode> horizontal = GuideChain(m_horizontalGuides);
    const std::vector<GuideNode> vertical = GuideChain(m_verticalGuides);
    // The selection boxes of the other elements (and placed points) are the snap candidates.
    std::vector<SelectionBox> boxes;
    for (const SelectionBox* record = SelectionBoxes(); record; record = record->next) {
        if (!record->usable || (record->element && tool->IsForElement(record->element)))
            continue;
        boxes.emplace_back();
        boxes.back().CopyFrom(*record);
    }
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        boxes[i].next = &boxes[i + 1];
    const bool wasDragging = tool->dragging != 0;
    if (wasDragging)
        InvalidateToolOverlay(tool);
    const bool taken =
            tool->OnMouseMove(x, y, redraw, changed, horizontal.empty() ? nullptr : horizontal.data(),
                              vertical.empty() ? nullptr : vertical.data(), boxes.empty() ? nullptr : boxes.data());
    // A transform drag changes only the tool's box until the release: the first move that takes the box
    // away from its start is the one that lays the preview out.
    const bool moved =
            changed || (redraw && tool->dragging && (tool->BoxChangedSinceStart() || PaintsOwnPreview(tool)));
    if (taken && moved && wasDragging && !m_previewLaidOut) {
        // The dragged elements leave the view; their preview takes their place.
        m_previewLaidOut = true;
        LayOutCurrentLayerAgain();
    }
    return taken;
}

void CanvasView::LayOutCurrentLayerAgain()
{
    // The view can only leave the dragged elements out (or take them back) when the canvas draws their
    // layer (the current one) itself: without that split the render is asked for it, and the view
    // changes once it arrives.
    if (m_liveLayer)
        RefreshLiveLayer(nullptr);
    else if (m_splitRenderRequest)
        m_splitRenderRequest();
}

Layer* CanvasView::WantedLiveLayer() const
{
    return m_previewLaidOut && m_selection ? m_selection->CurrentLayer() : nullptr;
}

void CanvasView::PaintToolPreviews(LGraphics& graphics)
{
    const std::vector<Tool*> tools = PreviewTools();
    if (tools.empty())
        return;
    // Enlarged snapshots (zoom above 1) go through the buffer; the vector previews of zoom 1 and below
    // paint on the window as they are. The buffer's pixel (0, 0) is the paint area's top-left corner:
    // the page origin moves with it.
    const RECT area = m_zoom > 1.0f ? graphics.paint.rcPaint : RECT{};
    PreviewBuffer buffer(graphics, area,
                         m_dragPreview.kind == DragPreview::None && HasViewImage() ? &m_viewImage : nullptr,
                         m_previewPixels);
    LGraphics& target = buffer.Ready() ? buffer.context : graphics;
    const float x = static_cast<float>(PageOriginX() - (buffer.Ready() ? area.left : 0));
    const float y = static_cast<float>(PageOriginY() - (buffer.Ready() ? area.top : 0));
    for (Tool* tool : tools) {
        tool->SetScale(1.0f / m_zoom);
        if (!PaintsOwnPreview(tool))
            tool->PaintPreview(target, x, y, m_zoom);
    }
}

void CanvasView::ToolPreviewMayHaveEnded()
{
    if (m_previewLaidOut && PreviewTools().empty()) {
        m_previewLaidOut = false;
        LayOutCurrentLayerAgain();
    }
}

std::vector<const Element*> CanvasView::PreviewElements() const
{
    std::vector<const Element*> elements;
    for (const Tool* tool : PreviewTools())
        if (tool->element)
            elements.push_back(tool->element);
    return elements;
}
