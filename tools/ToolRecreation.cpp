// ToolRegistry: making the tool object of the current key again after the canvas lost its tools. The
// key, the drawing mode and the panels stay as they were chosen; only the object comes back.
#include "tools/ToolRegistry.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/FillWidgetStart.h"
#include "foundation/geometry/LGeometry.h"

#include <cwchar>

namespace {

bool IsKeyOf(const wchar_t* key, const wchar_t* const* keys, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::wcscmp(key, keys[i]) == 0)
            return true;
    return false;
}

} // namespace

void ToolRegistry::RecreateTool(const WandSettings* wandSettings)
{
    if (!m_canvas || !m_key[0])
        return;
    const CanvasToolMakers& makers = GetCanvasToolMakers();
    static const wchar_t* const kAreaKeys[] = {L"rectselect", L"lasso", L"ellipseselect"};
    static const wchar_t* const kPathKeys[] = {L"beziertool", L"polyline"};
    if (IsKeyOf(m_key, kAreaKeys, 3)) {
        if (makers.areaSelection)
            m_canvas->SetToolWidget(makers.areaSelection(m_key, *m_canvas));
        return;
    }
    if (IsKeyOf(m_key, kPathKeys, 2)) {
        if (!makers.pathTool)
            return;
        RECT client = {0, 0, 0, 0};
        if (m_canvas->Handle())
            GetClientRect(m_canvas->Handle(), &client);
        const LRectF box = {0.0f, 0.0f, static_cast<float>(client.right), static_cast<float>(client.bottom)};
        if (Tool* tool = makers.pathTool(m_key, box))
            m_canvas->AttachTool(tool, true);
        return;
    }
    // The wand and fill keys make their widget again with the settings given.
    if (wandSettings)
        StartFillWidgetOn(*m_canvas, m_key, *wandSettings);
}
