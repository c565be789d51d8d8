// EditorWindow: settings between the selected element and the option panels: an element's record is
// loaded into its panel when it is selected, and a changed panel is applied back to the element as one
// "%s Modification" step.
#include "shell/EditorWindow.h"

#include "document/elements/Element.h"
#include "document/elements/PropertyElement.h"
#include "document/elements/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/edit/ProjectRenderThread.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "shell/EditorTools.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <memory>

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
    tools->PanelHost()->LoadPanelFromTool(tool);
}

void EditorWindow::ApplySettingsToElement(Tool* tool, UndoActionGroup* group)
{
    EditorTools* tools = Tools();
    if (!m_current || !tool || !tools || !CheckLayerUnlocked(nullptr))
        return;
    if (m_canvas && m_canvas->IsStrokeBurstOpen())
        m_canvas->EndStrokeBurst();
    Layer* layer = m_selection.CurrentLayer();
    const ToolPanelHost& host = *tools->PanelHost();
    const int32_t kind = tool->GetKind();
    bool changed = false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        Project* project = document ? document->currentProject : nullptr;
        Element* element = project ? Project::FindToolElement(layer, tool) : nullptr;
        if (!element)
            return;
        switch (kind) {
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
        default:
            // The other kinds take their settings through their own panels' writers.
            break;
        }
        if (changed) {
            element->cacheHandle.Invalidate();
            if (layer)
                layer->cacheHandle.Invalidate();
            project->InvalidateComposite();
        }
    }
    if (!changed)
        return;
    if (kind >= 2 && kind <= 6) {
        // A click makes the next shape at this one's size.
        const LRectF box = tool->GetBounds();
        tools->Creator().lastShapeWidth = box.right - box.left;
        tools->Creator().lastShapeHeight = box.bottom - box.top;
    }
    // The element's tool is made again from the new record.
    RefreshSelectionState();
    tool->changed = 1;
    CommitEdit();
}

void EditorWindow::SetToolBounds(Tool* tool, const LRectF& box)
{
    if (!tool)
        return;
    tool->SetBounds(box, false);
    ApplyToolChange(tool, true);
}
