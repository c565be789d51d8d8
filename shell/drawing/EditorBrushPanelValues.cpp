// EditorWindow: the brush panels' values reach the canvas's live brush, so that what a panel shows is
// what the next stroke paints: the size, the density's alpha, the custom brush's stamp style and the
// colorize brush's size. A notification's pointer is never followed: the stamp style is taken from the
// panel itself, and only when the notification names that very style.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"

#include <cwchar>

namespace {

// Beside the host's kNotifyToolSize (36) and kNotifyStrokeKind (58).
constexpr int kNotifyDensity = 37;
constexpr int kNotifyColorize = 156;
constexpr WPARAM kCustomBrushKind = 12;
constexpr int32_t kCustomBrushShape = 30;
// The largest size any panel offers.
constexpr WPARAM kLargestToolSize = 500;

bool KeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

} // namespace

void EditorWindow::OnBrushPanelValue(int code, WPARAM wparam, LPARAM lparam)
{
    EditorTools* tools = Tools();
    if (!m_canvas || !tools || !tools->PanelHost())
        return;
    ToolPanelHost& host = *tools->PanelHost();
    const wchar_t* key = CurrentToolKey();
    switch (code) {
    case kNotifyToolSize:
        if (wparam >= 1 && wparam <= kLargestToolSize)
            m_canvas->SetBrushDiameter(static_cast<float>(wparam));
        return;
    case kNotifyDensity: {
        // The tools that paint with the stroke colour take it at their panel's density.
        const ToolKeyRow* row = FindToolKeyRow(key);
        if (!row || !row->brushPaint)
            return;
        PaintValue paint = host.StrokePaint();
        paint.alpha = host.GetToolOpacity(key);
        m_canvas->SetBrushPaint(paint);
        return;
    }
    case kNotifyStrokeKind: {
        if (wparam != kCustomBrushKind || !KeyIs(key, L"custombrush"))
            return;
        const ToolPanelAccess* panel = host.Access(ToolPanel::CustomBrush);
        const CustomBrushStyle* style = panel ? panel->BrushStyle() : nullptr;
        if (style && lparam == reinterpret_cast<LPARAM>(style))
            m_canvas->SetBrushShape(kCustomBrushShape, style);
        return;
    }
    case kNotifyColorize:
        if (const ToolPanelAccess* panel = host.Access(ToolPanel::Colourise); panel && panel->ToolSize() >= 1.0f)
            m_canvas->SetBrushDiameter(panel->ToolSize());
        return;
    default:
        return;
    }
}
