// EditorWindow: the element styles (commands 3700 to 3710), which the element menu's "Blend" submenu
// offers: the selected element on the current layer takes the style's blend mode as one undo step,
// and the option panels show the element's settings again.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "imaging/ops/BlendModes.h"

#include <iterator>

namespace {

// The style records by command - 3700: "None", "Multiply", "Color Burn", "Screen", "Add", "Overlay",
// "Soft Light", "Linear Light", "Color", "Dodge", then the plain mix by opacity.
struct ElementStyle {
    int32_t blendMode;
};
constexpr ElementStyle kElementStyles[] = {
        {kBlendNone},      {kBlendMultiply},    {kBlendColorBurn}, {kBlendScreen}, {kBlendAdd},     {kBlendOverlay},
        {kBlendSoftLight}, {kBlendLinearLight}, {kBlendColor},     {kBlendDodge},  {kBlendReplace},
};

} // namespace

bool EditorWindow::ApplyElementStyle(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kElementStyles)))
        return false;
    Project* project = m_current ? m_current->currentProject : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    Element* element = project && tool ? Project::FindToolElement(layer, tool) : nullptr;
    const int32_t mode = kElementStyles[index].blendMode;
    // One element of the current layer; an element without blending, or already in the mode, stays.
    if (!element || element->GetBlendMode() == mode || !CheckLayerUnlocked(layer))
        return false;
    {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        if (!document || document->currentProject != project || !project->SetToolElementBlendMode(layer, tool, mode) ||
            element->GetBlendMode() != mode)
            return false;
    }
    TakeSettingsFromElement(tool);
    CommitEdit();
    return true;
}
