// EditorWindow: the guides of the current project on the rulers and back.
#include "shell/EditorWindow.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/edit/ProjectRenderThread.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<float> SortedPositions(const ProjectGuide* guide)
{
    std::vector<float> positions;
    for (; guide; guide = guide->next)
        if (guide->shown)
            positions.push_back(guide->position);
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace

void EditorWindow::ShowProjectResolution()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!m_canvasArea || !project)
        return;
    // The rulers, and the shape panels' size fields, at the project's resolution.
    const auto resolution = static_cast<float>(project->resolution);
    m_canvasArea->SetResolution(resolution, resolution);
    // The Information panel's lengths and its limits on a typed place.
    if (CanvasAreaPanels* panels = m_canvasArea->Panels())
        panels->ShowProjectInformation(static_cast<uint32_t>(project->width > 0 ? project->width : 0),
                                       static_cast<uint32_t>(project->height > 0 ? project->height : 0),
                                       project->resolution);
}

void EditorWindow::ShowProjectGuides()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!m_canvasArea || !project)
        return;
    ShowProjectResolution();
    m_canvasArea->SetProjectGuides(SortedPositions(project->verticalGuides),
                                   SortedPositions(project->horizontalGuides));
}

void EditorWindow::StoreRulerGuides(bool horizontalRuler)
{
    if (!m_canvasArea)
        return;
    const RulerWindow& ruler = horizontalRuler ? m_canvasArea->HorizontalRuler() : m_canvasArea->VerticalRuler();
    const std::vector<float> positions = ruler.GuidePositions();
    // A chain in descending order: the project puts each at the front of its list, which then ascends.
    std::vector<ProjectGuide> chain(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        chain[i].position = positions[positions.size() - 1 - i];
        chain[i].next = i + 1 < chain.size() ? &chain[i + 1] : nullptr;
    }
    // The render thread stays stopped while the project changes; the guides need no new rendering.
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    Project* project = document ? document->currentProject : nullptr;
    if (project)
        project->SetGuides(chain.empty() ? nullptr : chain.data(), horizontalRuler);
}
