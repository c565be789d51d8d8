// EditorWindow's Change Background (2176, 2284) and New Banner Ad (2167, 2174): the banner dialog's fill
// becomes the project's background colour, or, for a picture, gradient or pattern, a canvas-sized
// rectangle on a layer "Background Image" at the bottom of the stack, as one undo step.
#include "shell/canvas/EditorBackground.h"

#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/LayerActions.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "elements/RectangleElement.h"
#include "foundation/settings/FeatureFlags.h"
#include "newproject/NewBannerDialog.h"
#include "shell/EditorTools.h"
#include "shell/EditorWindow.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "ui/bars/LTabbedToolBar.h"

#include <memory>
#include <new>

namespace {

constexpr wchar_t kBackgroundLayerName[] = L"Background Image";
constexpr wchar_t kBackgroundStepName[] = L"Background image creation";

// A canvas-sized rectangle without stroke holding the picture or gradient, on a new layer "Background
// Image" (not yet in the project); null, with nothing made, when memory or the pattern library fails.
RectangleElement* MakeBackgroundLayer(const Project& project, const PaintValue& paint, Layer*& layer)
{
    RectangleProperties record;
    record.background = 1;
    record.strokeWidth = 0.0f;
    record.stroke = PaintValue::FromColour(LColor{0, 0});
    record.bounds = LRectF{0.0f, 0.0f, static_cast<float>(project.width), static_cast<float>(project.height)};
    // A picture of the dialog goes into the pattern library, whose copy outlives the dialog.
    PaintValue fill = paint.pattern ? PaintValue::FromPattern(*paint.pattern) : paint;
    if (paint.pattern && !fill.pattern)
        return nullptr;
    record.SetFillPaint(&fill);
    auto* element = new (std::nothrow) RectangleElement(record);
    layer = element ? new (std::nothrow) Layer(kBackgroundLayerName) : nullptr;
    if (!layer) {
        delete element;
        return nullptr;
    }
    return element;
}

Layer* CurrentLayerOf(Project& project)
{
    for (Layer* layer = project.layers; layer; layer = layer->next)
        if (layer->current)
            return layer;
    return project.GetLastLayer();
}

} // namespace

uint32_t BackgroundPixelOf(const PaintValue& paint)
{
    // A picture, gradient or pattern lies on its own layer over a transparent canvas.
    const uint32_t alpha = IsImageBackgroundPaint(paint) ? 0u : paint.alpha;
    const uint32_t rgb = paint.colour;
    return alpha << 24 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

bool IsImageBackgroundPaint(const PaintValue& paint)
{
    return paint.pattern != nullptr || paint.gradient != nullptr;
}

Layer* FindBackgroundImageLayer(const Project& project)
{
    for (Layer* layer = project.layers; layer; layer = layer->next)
        for (const Element* element = layer->elements; element; element = element->next)
            if (element->IsCanvasBackground())
                return layer;
    return nullptr;
}

bool ApplyBackgroundPaint(Project& project, const PaintValue& paint, bool setColour, Layer* current)
{
    auto group = std::make_unique<UndoActionGroup>(kBackgroundStepName);
    Layer* previous = current && project.IndexOfLayer(current) >= 0 ? current : CurrentLayerOf(project);
    Layer* old = FindBackgroundImageLayer(project);
    if (IsImageBackgroundPaint(paint)) {
        Layer* layer = nullptr;
        RectangleElement* element = MakeBackgroundLayer(project, paint, layer);
        if (!element)
            return false;
        project.AddLayer(layer, true, group.get(), true);
        project.AddElement(element, layer, false, true, group.get());
    } else if (setColour) {
        project.SetBackgroundColor(paint.colour, paint.alpha, true, group.get());
    }
    if (old) {
        // The old picture goes after the new layer is in, so that the project never runs out of layers.
        const int32_t position = project.IndexOfLayer(old);
        if (project.RemoveLayer(old, false)) {
            group->Add(new (std::nothrow) LayerDeletionAction(old, &project, position));
            if (previous == old)
                previous = nullptr;
        }
    }
    if (!group->head)
        return false;
    // The layer that was current stays current.
    for (Layer* layer = project.layers; layer; layer = layer->next)
        layer->current = previous ? layer == previous : layer->next == nullptr;
    // Adding the element may have recorded the group already.
    UndoActionGroup* step = group.release();
    if (project.history.IndexOf(step) == project.history.GetCount())
        project.history.Record(step, true, false);
    project.InvalidateComposite();
    return true;
}

bool PutBackgroundLayer(Project& project, const PaintValue& paint)
{
    if (!IsImageBackgroundPaint(paint))
        return false;
    Layer* layer = nullptr;
    RectangleElement* element = MakeBackgroundLayer(project, paint, layer);
    if (!element)
        return false;
    Layer* old = FindBackgroundImageLayer(project);
    project.AddLayer(layer, false, nullptr, true);
    project.AddElement(element, layer, false, false, nullptr);
    // The old picture goes after the new layer is in, so that the project never runs out of layers.
    if (old && project.RemoveLayer(old, false))
        delete old;
    project.InvalidateComposite();
    return true;
}

void EditorWindow::ChangeBackground(bool change)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* current = nullptr;
    if (change) {
        if (!project)
            return;
        current = CurrentLayerOf(*project);
        // An existing background picture's layer becomes current, so that the change shows on it.
        if (Layer* old = FindBackgroundImageLayer(*project)) {
            EditorTools* tools = Tools();
            if (!old->current) {
                m_current->SetCurrentLayer(old);
                if (tools)
                    tools->Layers().ShowLayer(project->layers, old);
            } else if (tools) {
                tools->Registry().ClearTools();
            }
        }
    }
    NewBannerDialog dialog(change ? static_cast<uint32_t>(project->width) : 0u,
                           change ? static_cast<uint32_t>(project->height) : 0u);
    dialog.backgroundOnly = change;
    PaintValue paint;
    const bool accepted = dialog.Run(Handle()) && dialog.GetBannerPaint(paint, true);
    // The dialog's live preview goes with it: the canvas shows the project's own background again (after
    // OK with the chosen one, which the commit below renders).
    if (m_backgroundPaint) {
        m_backgroundPaint.reset();
        if (!accepted)
            CommitEdit();
    }
    if (!accepted)
        return;
    if (!change) {
        const BannerSize* size = dialog.Size();
        if (!size)
            return;
        wchar_t name[260];
        NextNewProjectName(dialog.name, name);
        if (!AddNewProject(name, static_cast<int>(size->width), static_cast<int>(size->height), 72,
                           BackgroundPixelOf(paint)))
            return;
        project = m_current->currentProject;
        if (m_toolBar && GetFeatureFlagByKeys(L"QUORVELAutoselbanrtabon", L"QUORVELAutoselbanrtaboff"))
            m_toolBar->SelectTab(kBannerTab);
    }
    std::unique_ptr<EditGuard> guard;
    BeginEdit(guard);
    const bool changed = ApplyBackgroundPaint(*project, paint, change, current);
    if (changed)
        ShowProjectLayers();
    CommitEdit();
    guard.reset();
}
