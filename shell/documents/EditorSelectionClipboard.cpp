// EditorWindow: the clipboard's area-selection branch. Copy takes the selected pixels of the current
// layer (or of the whole project) cropped to the selection; Cut and Delete erase the selected area with
// an erase stroke of the selection's outline, as one "Delete Selection" step.
#include "shell/EditorWindow.h"

#include "document/drawing/DrawTarget.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/strokes/EraseStroke.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr LImageColour kTransparentWhite = 0x00FFFFFFu;

// The outline of the active tool's area selection when it has points, else null.
const LGdipPath* SelectedOutline(Tool* tool)
{
    const AreaSelectionAccess* area = FindAnyAreaSelection(tool);
    const LGdipPath* outline = area ? area->SelectionOutline() : nullptr;
    return outline && outline->HasPoints() ? outline : nullptr;
}

// Every pixel of the picture (format 0) that the outline does not cover becomes transparent white. A
// pixel is covered when the outline's fill, drawn white into a mask of the picture's size, gives it
// full red. False when the mask could not be made.
bool ClearOutside(LImage& picture, const LGdipPath& outline)
{
    const int32_t width = picture.format.width;
    const int32_t height = picture.format.height;
    LImage mask;
    mask.Create(0, width, height);
    if (!mask.IsValid() || mask.Fill(0) != kTaskDone)
        return false;
    {
        LImageGraphics graphics(mask);
        if (!graphics.graphics)
            return false;
        graphics.FillPathColour(RGB(255, 255, 255), outline);
    }
    uint8_t* pixels = picture.GetPixels();
    const uint8_t* covered = mask.GetPixels();
    if (!pixels || !covered)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * picture.rowStride0);
        const uint8_t* maskRow = covered + static_cast<size_t>(y) * mask.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            if (maskRow[x * 4 + 2] != 255)
                row[x] = kTransparentWhite;
        }
    }
    return true;
}

} // namespace

bool EditorWindow::RenderProjectPicture(LImage& output, LTaskContext* progress)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return false;
    std::unique_ptr<DrawTarget> target(CreateRasterTarget(project->width, project->height));
    if (!target)
        return false;
    if (GetRasterTargetMaker().setElementTile)
        GetRasterTargetMaker().setElementTile(target.get(), false);
    int status = 0;
    target->DrawBackground(&status, project->background);
    int result = kTaskFailed;
    m_current->RenderProject(&result, progress, target.get(), nullptr, false, false);
    LImage* image = target->GetImage();
    return result == kTaskDone && image && image->IsValid() && output.CopyFrom(*image);
}

bool EditorWindow::CopySelectionImage(LImage& output, bool allLayers)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    const LGdipPath* outline = SelectedOutline(m_canvas ? m_canvas->GetActiveTool() : nullptr);
    if (!project || !outline || (!allLayers && !layer))
        return false;
    LRectF bounds{};
    outline->GetBoundsRect(bounds);
    const int32_t width = static_cast<int32_t>(RoundFloat(bounds.right - bounds.left));
    const int32_t height = static_cast<int32_t>(RoundFloat(bounds.bottom - bounds.top));
    if (width <= 0 || height <= 0)
        return false;

    LTaskContext* window = BeginDocumentProgress(Handle(), L"Copying Selection");
    LNullTaskContext silent;
    LTaskContext* progress = window ? window : &silent;
    LImage source;
    bool rendered = false;
    if (allLayers) {
        rendered = RenderProjectPicture(source, progress);
    } else {
        int result = kTaskFailed;
        rendered = project->RenderLayerImage(&result, progress, layer, source) == kTaskDone;
    }
    EndDocumentProgress(window);
    if (!rendered || !source.IsValid() || source.format.format != 0 || !ClearOutside(source, *outline))
        return false;

    LImage cropped;
    cropped.Create(0, width, height);
    if (!cropped.IsValid() || cropped.Fill(kTransparentWhite) != kTaskDone)
        return false;
    const int32_t left = static_cast<int32_t>(RoundFloat(bounds.left));
    const int32_t top = static_cast<int32_t>(RoundFloat(bounds.top));
    if (LImage::CopyRect(source, cropped, 0, 0, left, top, width, height) != kTaskDone)
        return false;
    output.TakeFrom(cropped);
    return output.IsValid();
}

bool EditorWindow::DeleteSelection(bool allLayers)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* current = m_selection.CurrentLayer();
    const LGdipPath* outline = SelectedOutline(m_canvas ? m_canvas->GetActiveTool() : nullptr);
    if (!project || !outline || (!allLayers && !current))
        return false;
    // The outline fills as an area stroke over a path of the canvas size; the project gives it its
    // background colour.
    EditablePath canvas(static_cast<uint32_t>(project->width), static_cast<uint32_t>(project->height));
    EraseStroke stroke(canvas, 0.0f, 0.0f, project->GetBackgroundColorRef(), 255, outline, outline, true, false);
    auto* group = new (std::nothrow) UndoActionGroup(L"Delete Selection");
    if (!group)
        return false;
    bool changed = false;
    for (Layer* layer = allLayers ? project->layers : current; layer; layer = allLayers ? layer->next : nullptr) {
        std::unique_ptr<EditGuard> guard;
        ProjectDocument* document = BeginEdit(guard);
        if (!document || document->currentProject != project)
            break;
        if (project->EraseContent(Handle(), stroke, layer, group))
            changed = true;
    }
    // The group entered the history with the first layer that took the stroke; otherwise it is ours.
    if (project->history.IndexOf(group) == project->history.GetCount())
        delete group;
    if (!changed)
        return false;
    CommitEdit();
    RefreshSelectionState();
    return true;
}
