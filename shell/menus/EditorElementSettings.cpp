// EditorWindow: settings between the selected element and the option panels: an element's record is
// loaded into its panel when it is selected, and a changed panel is applied back to the element as one
// "%s Modification" step.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/PropertyElement.h"
#include "document/history/UndoAction.h"
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/ProjectRenderThread.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushElement.h"
#include "elements/commands/PropertyPanels.h"
#include "elements/freehand/PaintedStroke.h"
#include "elements/freehand/PenProperties.h"
#include "elements/freehand/PenStroke.h"
#include "elements/freehand/StrokeEditTool.h"
#include "elements/images/ImageElement.h"
#include "elements/paths/FilledPathElement.h"
#include "shell/EditorTools.h"
#include "shell/ElementSettingsPanels.h"
#include "shell/GroupedChange.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "tools/DragCreation.h"
#include "tools/ElementRecordPanels.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <memory>
#include <new>

namespace {

constexpr int32_t kLineKind = 1;

// The element's record with the panels' settings applied, written back as one recorded step.
template <typename P>
bool ApplyPanelRecord(Element* element, const ToolPanelHost& host, UndoActionGroup* group,
                      P& (*build)(const ToolPanelHost&, P&, const P*))
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(element);
    if (!typed)
        return false;
    const P current = typed->GetProperties();
    P next;
    build(host, next, &current);
    typed->SetProperties(next, true, group);
    return true;
}

// A painted stroke's record with the panels' settings: only its style is taken (size, paint, smoothing,
// glows), so that its path stays whatever the panels built.
template <typename P>
bool ApplyPanelStyle(Element* element, const ToolPanelHost& host, UndoActionGroup* group,
                     P& (*build)(const ToolPanelHost&, P&, const P*))
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(element);
    if (!typed)
        return false;
    const P current = typed->GetProperties();
    P next;
    build(host, next, &current);
    typed->ApplyStyleFrom(next, true, group);
    return true;
}

// A painted stroke's style from the panels; its edit tool, which stays selected, follows the new record
// (a ticked "Allow line editing" shows the anchors at once). True when written.
template <typename P>
bool ApplyPaintedStrokeSettings(Element* element, Tool* tool, const ToolPanelHost& host, UndoActionGroup* group,
                                P& (*build)(const ToolPanelHost&, P&, const P*))
{
    if (!ApplyPanelStyle<P>(element, host, group, build))
        return false;
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    if (auto* painted = dynamic_cast<PaintedStroke<P>*>(element); painted && stroke)
        painted->RefreshEditTool(*stroke);
    return true;
}

// A text keeps its record but for the drop shadow and bevel of the effect panels, taken when one of
// them changed last. True when written.
template <typename P>
bool ApplyTextEffects(Element* element, const ToolPanelHost& host, UndoActionGroup* group)
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(element);
    if (!typed || !host.IsEffectPanelCurrent())
        return false;
    P next = typed->GetProperties();
    TakeShadowEffectsFromPanels(next, next, host);
    typed->SetProperties(next, true, group);
    return true;
}

// The kinds whose record is the pen's: the pen stroke, the star, the bubble and the poly line.
bool IsPenRecordKind(int32_t kind)
{
    return kind == static_cast<int32_t>(ElementTypeId::PenStroke) ||
           kind == static_cast<int32_t>(ElementTypeId::Star) || kind == static_cast<int32_t>(ElementTypeId::Bubble) ||
           kind == static_cast<int32_t>(ElementTypeId::Polyline);
}

// The pen record (of pens, stars, bubbles and poly lines) with the panels' settings, written back as one
// step; the stroke's edit tool takes its line style, reach and stroke paint. True when written.
bool ApplyPenSettings(Element* element, Tool* tool, const ToolPanelHost& host, UndoActionGroup* group)
{
    if (!ApplyPanelRecord<PenProperties>(element, host, group, BuildPenProperties))
        return false;
    if (auto* stroke = dynamic_cast<StrokeEditTool*>(tool)) {
        const PenProperties record = static_cast<PropertyElement<PenProperties>*>(element)->GetProperties();
        stroke->lineJoin = record.lineJoin;
        stroke->lineStyle = record.lineStyle;
        stroke->lineCaps = record.lineCaps;
        stroke->SetStrokeHalfWidth(record.GetEffectMargin() + record.width * 0.5f);
        PenStroke::SetToolPaints(*stroke, record);
    }
    return true;
}

// The custom brush's record with the panels' settings (a new size lays new stamps along the same path);
// the stroke's edit tool follows the new record as a painted stroke's does. True when written.
bool ApplyCustomBrushSettings(Element* element, Tool* tool, const ToolPanelHost& host, UndoActionGroup* group)
{
    if (!ApplyPanelStyle<CustomBrushProperties>(element, host, group, BuildCustomBrushProperties))
        return false;
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    if (auto* brush = dynamic_cast<CustomBrushElement*>(element); brush && stroke)
        brush->RefreshEditTool(*stroke);
    return true;
}

// Loads the element's record into its kind's panel and the effect panels; false when the element does
// not keep a record of that kind.
template <typename P>
bool ShowElementRecord(Element* element, ElementPanelHost& host)
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(element);
    if (!typed)
        return false;
    ShowPropertiesInPanels(host, typed->GetProperties());
    return true;
}

// The same for the text and image records, which the host itself hands to their panels.
template <typename P>
bool ShowHostRecord(Element* element, ToolPanelHost& host)
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(element);
    if (!typed)
        return false;
    host.ShowElementSettings(typed->GetProperties());
    return true;
}

} // namespace

void ShowSelectedElementSettings(Element* element, ToolPanelHost& host)
{
    if (ShowElementRecord<LineProperties>(element, host) || ShowElementRecord<RectangleProperties>(element, host) ||
        ShowElementRecord<EllipseProperties>(element, host) || ShowElementRecord<PolygonProperties>(element, host) ||
        ShowElementRecord<TriangleProperties>(element, host) || ShowElementRecord<PenProperties>(element, host) ||
        ShowElementRecord<CustomBrushProperties>(element, host) || ShowElementRecord<BrushProperties>(element, host) ||
        ShowElementRecord<PencilProperties>(element, host) || ShowElementRecord<CrayonProperties>(element, host))
        return;
    // A spray record is a marker record too: the exact kind picks the panel.
    if (ShowElementRecord<SprayProperties>(element, host) || ShowElementRecord<MarkerProperties>(element, host))
        return;
    if (ShowHostRecord<TextProperties>(element, host) || ShowHostRecord<RichTextProperties>(element, host) ||
        ShowHostRecord<CurvedTextProperties>(element, host))
        return;
    ShowHostRecord<ImageProperties>(element, host);
}

namespace {

// Whether the panel's record asks the image to be traced again: it wants tracing and the element has no
// traced paths yet, or the detail or a flip differs from the element's.
bool NeedsRetrace(const ImageProperties& panel, const ImageProperties& element, uint32_t tracedPaths)
{
    return panel.vectorised &&
           (tracedPaths == 0 || panel.vectorDetail != element.vectorDetail ||
            panel.flipHorizontal != element.flipHorizontal || panel.flipVertical != element.flipVertical);
}

// The image panel's record for an image: the element's record with the panels' settings, which keeps
// the element's displayed size when the panel gives none. A record that asks for a new tracing traces
// a copy of the element's record with the panel's detail and flips; the copy, with its paths and
// picture, is stored only when tracing succeeded, and otherwise the panel shows the element's record
// again. The copy traces the element's own picture: the tracing mirrors it by the flips itself and the
// paths are drawn turned by the element's rotation, so a rendering that had both already would be
// mirrored and turned twice. True when written.
bool ApplyImageSettings(EditorWindow& editor, Element* element, ToolPanelHost& host, UndoActionGroup* group)
{
    auto* image = dynamic_cast<ImageElement*>(element);
    if (!image)
        return false;
    const ImageProperties current = image->GetProperties();
    ImageProperties next;
    BuildImageProperties(host, next, &current);
    if (next.width == 0.0f) {
        next.width = current.width;
        next.height = current.height;
    }
    if (!NeedsRetrace(next, current, image->CountPaths())) {
        image->ApplyStyleFrom(next, true, group);
        return true;
    }
    ImageProperties traced = current;
    traced.width = next.width;
    traced.height = next.height;
    traced.vectorDetail = next.vectorDetail;
    traced.vectorised = 1;
    // The element takes the traced copy's picture back (a smaller one when the size check shrank it).
    traced.imageSupplied = 1;
    const float cx = traced.x + traced.width / 2.0f, cy = traced.y + traced.height / 2.0f;
    if (next.flipHorizontal != traced.flipHorizontal)
        traced.Flip(true, cx, cy, traced.rotation);
    if (next.flipVertical != traced.flipVertical)
        traced.Flip(false, cx, cy, traced.rotation);
    traced.flipHorizontal = next.flipHorizontal;
    traced.flipVertical = next.flipVertical;
    if (!image->CopyPicture(traced.picture) || !editor.VectorizeImageElement(traced)) {
        host.ShowElementSettings(current);
        return false;
    }
    image->ApplyPropertiesWithUndo(traced, true, group);
    return true;
}

bool IsToolWidgetKind(int32_t kind)
{
    return kind >= kBezierToolKind && kind <= kCropToolKind;
}

} // namespace

void EditorWindow::TakeSettingsFromElement(Tool* tool)
{
    EditorTools* tools = Tools();
    if (!m_current || !tool || !tools || IsToolWidgetKind(tool->GetKind()))
        return;
    ToolPanelHost* host = tools->PanelHost();
    host->LoadPanelFromTool(tool);
    if (Element* element = Project::FindToolElement(m_selection.CurrentLayer(), tool))
        ShowSelectedElementSettings(element, *host);
    // The pen's and the custom brush's edit tool take their panel's settings.
    host->ApplyPanelToEditTool(tool);
}

void EditorWindow::ApplySettingsToElement(Tool* tool, UndoActionGroup* group)
{
    EditorTools* tools = Tools();
    if (!m_current || !tool || !tools || !CheckLayerUnlocked(nullptr))
        return;
    FlushStrokeBurst();
    const int32_t kind = tool->GetKind();
    if (kind == kMultiElementToolTypeId) {
        ApplyToMultiSelection(static_cast<ElementMultiSelectTool*>(tool));
        return;
    }
    // An area selection (the wand's) is filled with the colour panel's fill.
    if (kind == kSelectionWidgetKind || kind == kCanvasSelectToolKind) {
        ApplyFillOrWand(tool);
        return;
    }
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        changed = project && WriteSettingsToElement(*project, tool, group);
    }
    if (!changed)
        return;
    if (kind >= 2 && kind <= 6) {
        // A click makes the next shape at this one's size.
        const LRectF box = tool->GetBounds();
        tools->Creator().lastShapeWidth = box.right - box.left;
        tools->Creator().lastShapeHeight = box.bottom - box.top;
    }
    // The element's tool is made again from the new record and takes the changed flag over: the old
    // tool is gone after the refresh.
    tool->changed = 1;
    RefreshSelectionState();
    CommitEdit();
}

bool EditorWindow::WriteSettingsToElement(Project& project, Tool* tool, UndoActionGroup* group)
{
    EditorTools* tools = Tools();
    Layer* layer = m_selection.CurrentLayer();
    Element* element = tools ? Project::FindToolElement(layer, tool) : nullptr;
    if (!element)
        return false;
    ToolPanelHost& host = *tools->PanelHost();
    bool changed = false;
    switch (tool->GetKind()) {
    case kLineKind:
        changed = ApplyPanelRecord<LineProperties>(element, host, group, BuildLineProperties);
        break;
    case 2: {
        const bool rounded = dynamic_cast<RoundedRectangleElement*>(element) != nullptr;
        changed = ApplyPanelRecord<RectangleProperties>(
                element, host, group, rounded ? BuildRoundedRectangleProperties : BuildRectangleProperties);
        break;
    }
    case 3:
    case 4:
        changed = ApplyPanelRecord<EllipseProperties>(element, host, group, BuildEllipseProperties);
        break;
    case 5:
        changed = ApplyPanelRecord<PolygonProperties>(element, host, group, BuildPolygonProperties);
        break;
    case 6:
        changed = ApplyPanelRecord<TriangleProperties>(element, host, group, BuildTriangleProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::BrushStroke):
        changed = ApplyPaintedStrokeSettings<BrushProperties>(element, tool, host, group, BuildBrushProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::CrayonStroke):
        changed = ApplyPaintedStrokeSettings<CrayonProperties>(element, tool, host, group, BuildCrayonProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::MarkerStroke):
        changed = ApplyPaintedStrokeSettings<MarkerProperties>(element, tool, host, group, BuildMarkerProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::PencilStroke):
        changed = ApplyPaintedStrokeSettings<PencilProperties>(element, tool, host, group, BuildPencilProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::SprayPaintStroke):
        changed = ApplyPaintedStrokeSettings<SprayProperties>(element, tool, host, group, BuildSprayProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::CustomBrush):
        changed = ApplyCustomBrushSettings(element, tool, host, group);
        break;
    case static_cast<int32_t>(ElementTypeId::Text):
        changed = ApplyPanelRecord<TextProperties>(element, host, group, BuildTextProperties);
        break;
    // A text takes only the shadow and bevel of an effect panel changed last, so that its runs keep
    // their own formats; any other panel gives it the panel's record.
    case static_cast<int32_t>(ElementTypeId::RichText):
        changed = host.IsEffectPanelCurrent()
                          ? ApplyTextEffects<RichTextProperties>(element, host, group)
                          : ApplyPanelRecord<RichTextProperties>(element, host, group, BuildRichTextProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::CurvedText):
        changed = host.IsEffectPanelCurrent()
                          ? ApplyTextEffects<CurvedTextProperties>(element, host, group)
                          : ApplyPanelRecord<CurvedTextProperties>(element, host, group, BuildCurvedTextProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::SimplePath):
        changed = ApplyPanelStyle<FilledPathProperties>(element, host, group, BuildFilledPathProperties);
        break;
    case static_cast<int32_t>(ElementTypeId::Image):
        changed = ApplyImageSettings(*this, element, host, group);
        break;
    case static_cast<int32_t>(ElementTypeId::Frame):
    case static_cast<int32_t>(ElementTypeId::Watermark):
    case static_cast<int32_t>(ElementTypeId::SketchImage):
        changed = ApplyPanelStyle<ImageProperties>(element, host, group, BuildImageProperties);
        break;
    default:
        // Pen records take the pen settings; the other kinds take theirs through their own panels' writers.
        if (IsPenRecordKind(tool->GetKind()))
            changed = ApplyPenSettings(element, tool, host, group);
        break;
    }
    if (changed) {
        element->cacheHandle.Invalidate();
        if (layer)
            layer->cacheHandle.Invalidate();
        project.InvalidateComposite();
    }
    return changed;
}

void EditorWindow::ApplyToMultiSelection(ElementMultiSelectTool* multi)
{
    const bool changed = RecordGroupedChange(*this, L"Multiple Selection modification",
                                             [&](Project& project, UndoActionGroup* group) {
                                                 bool any = false;
                                                 for (Tool* member : multi->GetTools())
                                                     any = WriteSettingsToElement(project, member, group) || any;
                                                 return any;
                                             });
    if (!changed)
        return;
    RefreshSelectionState();
    CommitEdit();
}

void EditorWindow::SetToolBounds(Tool* tool, const LRectF& box)
{
    if (!tool)
        return;
    const LRectF before = tool->GetBounds();
    if (auto* text = dynamic_cast<TextEditTool*>(tool);
        text && tool->GetKind() == static_cast<int32_t>(ElementTypeId::RichText)) {
        // A rich text takes the box as its text box, at the scale it is shown.
        float sx = 1.0f;
        float sy = 1.0f;
        text->GetScaleFactors(sx, sy);
        text->SetBoundsAndScale(box, sx, sy);
    } else if (auto* stroke = dynamic_cast<StrokeEditTool*>(tool)) {
        // A stroke's tool keeps the box it hands back beside the base's.
        stroke->SetBox(box.left, box.top, box.right, box.bottom, false);
    } else {
        tool->SetBounds(box, false);
    }
    // A curved text's baseline (and the path its anchors are edited on) followed the box in SetBounds.
    if (tool->GetKind() == kMultiElementToolTypeId)
        static_cast<ElementMultiSelectTool*>(tool)->FitMembers(before, tool->GetBounds());
    ApplyToolChange(tool, true);
}
