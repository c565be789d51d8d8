#include "tools/creation/StrokeCreation.h"

#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/paths/RectangleGeometry.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/strokes/EraseStroke.h"
#include "editor/edit/EditCycle.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>

namespace {

bool IsStrokeKey(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

Project* StrokeProject(ProjectDocument* document)
{
    return document ? document->currentProject : nullptr;
}

// Steps 2 of the freehand kinds that keep a colour and an alpha byte.
template <typename Record>
void TakeCanvasColour(Record& record, const PaintValue& paint)
{
    record.colour = paint.colour;
    record.alpha = paint.alpha;
}

// The freehand record's part every kind shares: the canvas's seed and the new-stroke mark.
void MarkNewStroke(FreehandProperties& record, const EditablePath& path, bool takeSeed)
{
    if (takeSeed)
        record.seed = path.strokeSeed;
    record.drawn = 1;
}

// The element of a freehand kind built from a record filled by fill, taking the path over. The record
// starts as the host builds a new one (the kind's panel: smoothing, softness; the glows).
template <typename Record, typename Kind, typename Fill>
Element* MakeFreehand(const ToolPanelHost* host, EditablePath*& path, Fill fill,
                      Record& (*build)(const ToolPanelHost&, Record&, const Record*))
{
    Record record;
    if (host)
        build(*host, record, nullptr);
    fill(record);
    Element* element = new (std::nothrow) Kind(record, path);
    if (element)
        path = nullptr;
    return element;
}

void AddBaselineCorner(EditablePath& path, float x, float y)
{
    if (PathPoint* anchor = PathPoint::NewAt(LPointF{x, y}))
        path.AddPoint(anchor, false, false);
}

void AddBaselineCurve(EditablePath& path, LPointF at, LPointF in, LPointF out)
{
    if (PathPoint* anchor = PathPoint::NewWithHandles(at, in, out))
        path.AddPoint(anchor, false, false);
}

} // namespace

void BuildPresetBaseline(EditablePath& path, int32_t type, const LRectF& box)
{
    const float L = box.left;
    const float T = box.top;
    const float R = box.right;
    const float B = box.bottom;
    const float mx = (L + R) / 2.0f;
    const float my = (T + B) / 2.0f;
    switch (type) {
    case 1: // arch
        AddBaselineCurve(path, {L, B}, {L, B}, {L, T});
        AddBaselineCorner(path, mx, T);
        AddBaselineCurve(path, {R, B}, {R, T}, {R, B});
        break;
    case 2: // oval
        AddBaselineCurve(path, {L, my}, {L, my}, {L, T});
        AddBaselineCorner(path, mx, T);
        AddBaselineCurve(path, {R, my}, {R, T}, {R, B});
        AddBaselineCorner(path, mx, B);
        AddBaselineCurve(path, {L, my}, {L, B}, {L, my});
        break;
    case 3: // triangle
        AddBaselineCorner(path, L, B);
        AddBaselineCorner(path, mx, T);
        AddBaselineCorner(path, R, B);
        AddBaselineCorner(path, L, B);
        break;
    case 4: // rectangle
        AddBaselineCorner(path, L, T);
        AddBaselineCorner(path, R, T);
        AddBaselineCorner(path, R, B);
        AddBaselineCorner(path, L, B);
        AddBaselineCorner(path, L, T);
        break;
    default:
        break;
    }
}

bool StrokeElementCreator::AddStroke(Element* element, UndoActionGroup* group, bool createTool, Tool** toolOut)
{
    if (!element)
        return false;
    Layer* layer = m_host.CurrentLayer();
    if (!layer) {
        delete element;
        return false;
    }
    ApplySelectionMask(*element);
    std::unique_ptr<EditGuard> guard;
    Project* project = StrokeProject(m_host.BeginEdit(guard));
    if (!project || project->IndexOfLayer(layer) < 0) {
        delete element;
        return false;
    }
    Tool* tool = project->AddElement(element, layer, createTool, true, group);
    if (toolOut)
        *toolOut = tool;
    else
        delete tool;
    return true;
}

StrokeEnding StrokeElementCreator::CreateFreehandStroke(const wchar_t* key, EditablePath*& path, UndoActionGroup* group)
{
    if (!path)
        return StrokeEnding::Failed;
    const ToolPanelHost* host = m_host.PanelHost();
    const float size = m_host.BrushSize();
    const float second = m_host.SecondStrokeValue();
    const PaintValue paint = m_host.CanvasStrokePaint();
    const EditablePath& drawn = *path;
    Element* element = nullptr;
    if (IsStrokeKey(key, L"pencil")) {
        element = MakeFreehand<PencilProperties, PencilStroke>(
                host, path,
                [&](PencilProperties& record) {
                    record.size = size;
                    record.paint = PaintValue::FromColour(LColor{paint.colour, paint.alpha});
                    MarkNewStroke(record, drawn, true);
                },
                BuildPencilProperties);
    } else if (IsStrokeKey(key, L"brush")) {
        element = MakeFreehand<BrushProperties, BrushStroke>(
                host, path,
                [&](BrushProperties& record) {
                    record.size = size;
                    // A second value above 0 is the brush's softness percent; else the panel's stands.
                    if (second > 0.0f)
                        record.softness = static_cast<uint32_t>(second + 0.5f);
                    TakeCanvasColour(record, paint);
                    MarkNewStroke(record, drawn, true);
                },
                BuildBrushProperties);
    } else if (IsStrokeKey(key, L"spray")) {
        element = MakeFreehand<SprayProperties, SprayPaintStroke>(
                host, path,
                [&](SprayProperties& record) {
                    record.size = size;
                    TakeCanvasColour(record, paint);
                    MarkNewStroke(record, drawn, true);
                },
                BuildSprayProperties);
    } else if (IsStrokeKey(key, L"marker")) {
        element = MakeFreehand<MarkerProperties, MarkerStroke>(
                host, path,
                [&](MarkerProperties& record) {
                    record.size = size;
                    TakeCanvasColour(record, paint);
                    MarkNewStroke(record, drawn, false);
                },
                BuildMarkerProperties);
    } else if (IsStrokeKey(key, L"crayon")) {
        element = MakeFreehand<CrayonProperties, CrayonStroke>(
                host, path,
                [&](CrayonProperties& record) {
                    record.size = size;
                    TakeCanvasColour(record, paint);
                    MarkNewStroke(record, drawn, true);
                },
                BuildCrayonProperties);
    }
    return AddStroke(element, group, false) ? StrokeEnding::Stroke : StrokeEnding::Failed;
}

StrokeEnding StrokeElementCreator::CreatePenStroke(EditablePath*& path, UndoActionGroup* group)
{
    if (!path)
        return StrokeEnding::Failed;
    PenProperties record;
    if (const ToolPanelHost* host = m_host.PanelHost()) {
        BuildPenProperties(*host, record, nullptr);
        // A fill without any colour is no fill.
        const PaintValue* fill = host->FillPaint();
        record.SetFillPaint(fill && PaintHasColour(*fill) ? fill : nullptr);
    }
    record.width = m_host.BrushSize();
    MarkNewStroke(record, *path, false);
    record.SetStrokePaint(m_host.CanvasStrokePaint());
    const bool filled = record.fill != nullptr;
    auto* element = new (std::nothrow) PenStroke(record, path);
    if (!element)
        return StrokeEnding::Failed;
    path = nullptr;
    if (!AddStroke(element, group, false))
        return StrokeEnding::Failed;
    return filled ? StrokeEnding::Shape : StrokeEnding::Stroke;
}

StrokeEnding StrokeElementCreator::CreateCustomBrushStroke(EditablePath*& path, UndoActionGroup* group)
{
    if (!path)
        return StrokeEnding::Failed;
    CustomBrushProperties record;
    const ToolPanelHost* host = m_host.PanelHost();
    if (host) {
        // The panel's record: its brush style and size, the colour panel's paints at its density.
        BuildCustomBrushProperties(*host, record, nullptr);
    }
    if (!host || !host->HasPanel(ToolPanel::CustomBrush)) {
        record.SetSize(m_host.BrushSize());
        const PaintValue paint = m_host.CanvasStrokePaint();
        record.SetStampPaint(StylePaint(paint.colour, paint.alpha));
    }
    // The second stroke value is the custom brush's size jitter.
    record.style.sizeJitter = m_host.SecondStrokeValue();
    MarkNewStroke(record, *path, false);
    if (record.style.seed == -1)
        record.style.seed = static_cast<int32_t>(path->strokeSeed);
    auto* element = new (std::nothrow) CustomBrushElement(record, path);
    if (!element)
        return StrokeEnding::Failed;
    path = nullptr;
    return AddStroke(element, group, false) ? StrokeEnding::Stroke : StrokeEnding::Failed;
}

void StrokeElementCreator::ApplySelectionMask(Element& element)
{
    ProjectDocument* document = m_host.CurrentDocument();
    Project* project = StrokeProject(document);
    SelectionMaskSource* mask = project ? m_host.ActiveSelectionMask() : nullptr;
    if (!mask)
        return;
    EditablePath* figures =
            mask->TraceMaskFigures(static_cast<uint32_t>(project->width), static_cast<uint32_t>(project->height));
    if (!figures)
        return;
    const LGdipPath* outline = mask->MaskOutline();
    // The stroke keeps what lies inside the selection: the background colour fills the rest.
    auto* stroke = new (std::nothrow)
            EraseStroke(*figures, 0.0f, 0.0f, project->GetBackgroundColorRef(), 255, outline, outline, false, false);
    while (figures) {
        EditablePath* next = figures->next;
        delete figures;
        figures = next;
    }
    if (!stroke)
        return;
    element.AddEraseStroke(*stroke, false, nullptr);
    delete stroke;
}

bool StrokeElementCreator::CreateEraseStroke(EditablePath& path, UndoActionGroup* group)
{
    float size = 0.0f;
    float value = 0.0f;
    m_host.GetEraserSettings(size, value);
    const LGdipPath* outline = nullptr;
    if (SelectionMaskSource* mask = m_host.ActiveSelectionMask())
        outline = mask->MaskOutline();
    EraseStroke stroke(path, size, value, 0, 255, outline, outline, false, false);
    Layer* layer = m_host.CurrentLayer();
    if (!layer)
        return false;
    std::unique_ptr<EditGuard> guard;
    Project* project = StrokeProject(m_host.BeginEdit(guard));
    if (!project || !project->EraseContent(nullptr, stroke, layer, group))
        return false;
    if (!layer->visible)
        return false;
    m_host.RebuildLayerTools(layer);
    return true;
}

bool StrokeElementCreator::CreatePixelArtElement(const PixelCell* cells, int32_t value)
{
    Project* project = StrokeProject(m_host.CurrentDocument());
    Layer* layer = m_host.CurrentLayer();
    if (!project || !layer)
        return false;
    PixelArtProperties record;
    PixelCell* chain = nullptr;
    PixelCell** tail = &chain;
    for (const PixelCell* cell = cells; cell; cell = cell->next) {
        auto* copy = new (std::nothrow) PixelCell(cell->x, cell->y, cell->colour, cell->alpha);
        if (!copy)
            break;
        *tail = copy;
        tail = &copy->next;
    }
    record.TakeCells(chain);
    if (value != 0)
        record.brushSize = value;
    auto* element = new (std::nothrow) PixelArtBrushElement(record);
    if (!element)
        return false;
    if (Element* existing = m_host.FindPixelArtElement(layer)) {
        // One pixel-brush element per layer: its tool takes the painting over.
        delete element;
        m_host.SelectExistingPixelArt(existing);
        return false;
    }
    std::unique_ptr<EditGuard> guard;
    if (!StrokeProject(m_host.BeginEdit(guard))) {
        delete element;
        return false;
    }
    ApplySelectionMask(*element);
    Tool* tool = project->AddElement(element, layer, true, true, nullptr);
    m_host.RefreshLayer(layer);
    if (tool)
        m_host.SelectElement(tool, true);
    return true;
}

void StrokeElementCreator::CreateTextBox(const EditablePath& path, UndoActionGroup* group)
{
    m_host.ClearPendingText();
    const PathPoint* first = path.First();
    if (!first)
        return;
    const PathPoint* second = path.GetPointAtOrLast(1);
    LRectF box = {std::min(first->position.x, second->position.x), std::min(first->position.y, second->position.y),
                  std::max(first->position.x, second->position.x), std::max(first->position.y, second->position.y)};
    if (box.right - box.left <= 0.0f || box.bottom - box.top <= 0.0f) {
        // A click: a third of the visible canvas around the point.
        float width = 0.0f;
        float height = 0.0f;
        m_host.GetVisibleSize(width, height);
        box = LRectF{first->position.x - width / 6.0f, first->position.y - height / 6.0f,
                     first->position.x + width / 6.0f, first->position.y + height / 6.0f};
    }
    RichTextProperties record;
    if (const ToolPanelHost* host = m_host.PanelHost())
        BuildRichTextProperties(*host, record);
    record.SetBounds(box);
    auto* element = new (std::nothrow) RichTextElement(record);
    if (!element)
        return;
    Layer* layer = m_host.CurrentLayer();
    if (!layer) {
        delete element;
        return;
    }
    std::unique_ptr<EditGuard> guard;
    Project* project = StrokeProject(m_host.BeginEdit(guard));
    if (!project || project->IndexOfLayer(layer) < 0) {
        delete element;
        return;
    }
    Tool* tool = project->AddElement(element, layer, true, true, group);
    m_host.RefreshLayer(layer);
    element->layerOpacity = layer->opacity;
    if (!tool)
        return;
    // The new text is dragged and previewed at its layer's opacity.
    tool->opacity = layer->opacity;
    if (auto* text = dynamic_cast<TextEditTool*>(tool)) {
        // What is typed first takes the text settings and the colour panel's stroke colour.
        const TextRun& run = record.defaultRun;
        PaintValue stroke = PaintValue::FromColour(run.colour);
        if (const ToolPanelHost* host = m_host.PanelHost())
            stroke = host->StrokePaint();
        text->ApplyTextFormat(run.faceName, static_cast<int32_t>(run.fontSize), LColor{stroke.colour, stroke.alpha},
                              run.bold != 0, run.underline != 0, run.italic != 0, record.horizontalAlign,
                              record.verticalAlign);
    }
    m_host.SelectElement(tool, true);
}

void StrokeElementCreator::CreateCurvedText(const EditablePath& path, bool smooth, UndoActionGroup* group)
{
    CurvedTextProperties record;
    if (const ToolPanelHost* host = m_host.PanelHost()) {
        // The Curved Text Options panel's format; the colour panel's stroke paint colours the glyphs, its
        // fill paint fills them.
        BuildCurvedTextProperties(*host, record);
        const PaintValue stroke = host->StrokePaint();
        record.defaultRun.colour = LColor{stroke.colour, stroke.alpha};
        if (const PaintValue* fill = host->FillPaint())
            record.defaultRun.paint = *fill;
    }
    record.SetBaseline(path, smooth, false);
    auto* element = new (std::nothrow) CurvedTextElement(record);
    if (!element)
        return;
    Layer* layer = m_host.CurrentLayer();
    if (!layer) {
        delete element;
        return;
    }
    std::unique_ptr<EditGuard> guard;
    Project* project = StrokeProject(m_host.BeginEdit(guard));
    if (!project || project->IndexOfLayer(layer) < 0) {
        delete element;
        return;
    }
    // Empty texts left on the layers go first, in the same step as the new one.
    UndoActionGroup* tidy = group;
    project->DeleteEmptyTextElements(layer, tidy);
    if (tidy != group && !group)
        group = tidy;
    Tool* tool = project->AddElement(element, layer, true, true, group);
    m_host.RefreshLayer(layer);
    element->layerOpacity = layer->opacity;
    if (!tool)
        return;
    tool->opacity = layer->opacity;
    m_host.SelectElement(tool, true);
}

void StrokeElementCreator::ApplyPresetCurvedText(Tool* tool, int32_t type, UndoActionGroup* group)
{
    Project* project = StrokeProject(m_host.CurrentDocument());
    if (!project)
        return;
    Layer* layer = m_host.CurrentLayer();
    if (layer && !layer->visible) {
        if (!group)
            group = new (std::nothrow) UndoActionGroup(L"Create Element");
        m_host.AddLayerForCreation(group);
    }
    if (!m_host.CheckLayerUnlocked())
        return;
    EditablePath path(static_cast<uint32_t>(project->width), static_cast<uint32_t>(project->height));
    LRectF box;
    if (tool) {
        if (tool->GetKind() != kCurvedTextToolKind) {
            m_host.ShowMessageBox(L"Create Preset Curved Text",
                                  L"Selected object doesn't support preset curved text creation. \n"
                                  L"You can either select a curved text or don't select any object for this tool.");
            return;
        }
        auto* curved = dynamic_cast<CurvedTextEditTool*>(tool);
        const EditablePath* baseline = curved ? curved->baseline : nullptr;
        if (!baseline || !baseline->First())
            return;
        box = baseline->GetBounds(1.0f);
    } else {
        box = m_host.VisibleArea();
        const float w = (box.right - box.left) / 3.0f;
        const float h = (box.bottom - box.top) / 3.0f;
        box = LRectF{box.left + w, box.top + h, box.right - w, box.bottom - h};
    }
    BuildPresetBaseline(path, type, box);
    if (!tool) {
        CreateCurvedText(path, false, group);
        return;
    }
    auto* curved = static_cast<CurvedTextEditTool*>(tool);
    curved->SetPath(&path, 1, 1);
    std::unique_ptr<EditGuard> guard;
    if (Project* edited = StrokeProject(m_host.BeginEdit(guard)))
        edited->ApplyEditTool(tool, m_host.CurrentLayer(), true, group);
    m_host.ShowToolPanel(tool);
}

bool StrokeElementCreator::CreateElementFromBezierPath(EditablePath*& path, const wchar_t* kind, bool finish,
                                                       UndoActionGroup* group)
{
    Layer* layer = m_host.CurrentLayer();
    if (!layer || !path)
        return false;
    const ToolPanelHost* host = m_host.PanelHost();
    const PaintValue stroke = host ? host->StrokePaint() : PaintValue::FromRgba(0, 0, 0, 255);
    const PaintValue* fill = host ? host->FillPaint() : nullptr;
    Element* element = nullptr;
    const bool pen = IsStrokeKey(kind, L"pen");
    const bool polyline = IsStrokeKey(kind, L"polyline");
    // The record draws the clicked path as it stands (no freehand smoothing): it is both the input
    // and the drawn path.
    auto takePath = [&path](FreehandProperties& record) {
        record.SetInputPath(*path);
        delete record.smoothed;
        record.smoothed = path;
        path = nullptr;
        record.drawn = 1;
    };
    if (IsStrokeKey(kind, L"pencil")) {
        PencilProperties record;
        record.paint = PaintValue::FromColour(LColor{stroke.colour, stroke.alpha});
        takePath(record);
        element = new (std::nothrow) PencilStroke(record);
    } else if (pen || polyline) {
        PenProperties record;
        record.SetStrokePaint(PaintValue::Copy(stroke));
        if (fill && PaintHasColour(*fill))
            record.SetFillPaint(fill);
        takePath(record);
        if (polyline) {
            m_host.EndToolWidget(false);
            element = new (std::nothrow) PolylineElement(record);
        } else {
            element = new (std::nothrow) PenStroke(record);
        }
    } else if (IsStrokeKey(kind, L"brush")) {
        BrushProperties record;
        TakeCanvasColour(record, stroke);
        takePath(record);
        element = new (std::nothrow) BrushStroke(record);
    } else if (IsStrokeKey(kind, L"marker")) {
        MarkerProperties record;
        TakeCanvasColour(record, stroke);
        takePath(record);
        element = new (std::nothrow) MarkerStroke(record);
    } else if (IsStrokeKey(kind, L"crayon")) {
        CrayonProperties record;
        TakeCanvasColour(record, stroke);
        takePath(record);
        element = new (std::nothrow) CrayonStroke(record);
    } else if (IsStrokeKey(kind, L"spray")) {
        SprayProperties record;
        TakeCanvasColour(record, stroke);
        takePath(record);
        element = new (std::nothrow) SprayPaintStroke(record);
    }
    if (!element)
        return false;
    std::unique_ptr<EditGuard> guard;
    Project* project = StrokeProject(m_host.BeginEdit(guard));
    if (!project || project->IndexOfLayer(layer) < 0) {
        delete element;
        return false;
    }
    const bool fromBezier = IsStrokeKey(m_host.ToolKey(), L"beziertool");
    Tool* tool = project->AddElement(element, layer, fromBezier, true, group);
    if (finish) {
        const bool mirroring = m_host.MirrorMode() != 0;
        m_host.EndToolWidget(!mirroring);
        m_host.RefreshLayer(layer);
        m_host.RefreshSelectionState();
        if (!mirroring) {
            // The new element is selected (its tool is made here when the project made none).
            if (!tool)
                tool = element->CreateEditTool();
            if (tool)
                m_host.SelectElement(tool, false);
            tool = nullptr;
        }
    }
    delete tool;
    return true;
}

void StrokeElementCreator::ContinueBezierPath(const LGdipPath& outline, const wchar_t* kind, UndoActionGroup* group)
{
    Project* project = StrokeProject(m_host.CurrentDocument());
    if (!project || !outline.HasPoints())
        return;
    EditablePath* figure = EditablePathFromGdipPath(outline, static_cast<uint32_t>(project->width),
                                                    static_cast<uint32_t>(project->height));
    if (!figure)
        return;
    // Only the first figure becomes the element.
    EditablePath* rest = figure->next;
    figure->next = nullptr;
    while (rest) {
        EditablePath* next = rest->next;
        delete rest;
        rest = next;
    }
    CreateElementFromBezierPath(figure, kind, true, group);
    delete figure;
    m_host.EndToolWidget(false);
}
