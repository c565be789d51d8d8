// Text (2056, and the ribbon's 2252): the text tool becomes current and, unless the user drags the box
// ("Yx5c"), a text box is made at once in the middle of what the canvas shows.
#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/settings/FeatureFlags.h"
#include "shell/EditorTools.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kLargestBoxWidth = 600.0f;
constexpr float kLargestBoxHeight = 300.0f;
constexpr float kShareOfView = 0.8f;

} // namespace

void EditorWindow::TextCommand()
{
    // With "Coil" a crop frame on the canvas places the box at its centre.
    const Tool* active = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const LRectF crop = active && active->GetKind() == kCropToolKind ? active->GetBounds() : LRectF{0, 0, 0, 0};
    const bool atCrop = crop.right > crop.left && crop.bottom > crop.top && GetFeatureFlag(L"Coil");
    ChooseTool(kCmdText);
    EditorTools* tools = Tools();
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (GetFeatureFlag(L"Yx5c") || !tools || !project || !m_canvas)
        return;
    const LRectF visible = tools->VisibleArea();
    const float width = std::min(kLargestBoxWidth, kShareOfView * (visible.right - visible.left));
    const float height = std::min(kLargestBoxHeight, kShareOfView * (visible.bottom - visible.top));
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    const LPointF centre =
            atCrop ? LPointF{(crop.left + crop.right) * 0.5f, (crop.top + crop.bottom) * 0.5f}
                   : LPointF{(visible.left + visible.right) * 0.5f, (visible.top + visible.bottom) * 0.5f};
    // The box as the two anchors of a drag at the project's size, which the text-box creation takes (a
    // hidden current layer first gets a new one, a locked one ends the command).
    EditablePath* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(std::max(project->width, 1)),
                                                         static_cast<uint32_t>(std::max(project->height, 1)));
    if (!path)
        return;
    path->AddPoint(PathPoint::NewAt({centre.x - width * 0.5f, centre.y - height * 0.5f}), false, false);
    path->AddPoint(PathPoint::NewAt({centre.x + width * 0.5f, centre.y + height * 0.5f}), false, false);
    EditablePath* mirrored = nullptr;
    const bool made = CreateElementFromDrag(path, mirrored);
    delete path;
    delete mirrored;
    if (!made)
        return;
    CommitEdit();
    SetFocus(m_canvas->Handle());
}
