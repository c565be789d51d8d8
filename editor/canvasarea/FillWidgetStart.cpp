// The fill and magic-wand widgets on the canvas.
#include "editor/canvasarea/FillWidgetStart.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"

#include <cwchar>

bool StartFillWidgetOn(CanvasView& canvas, const wchar_t* key, const WandSettings& settings)
{
    const CanvasToolMakers& makers = GetCanvasToolMakers();
    if (!key || !makers.wandWidget || (wcscmp(key, L"fill") != 0 && wcscmp(key, L"wand") != 0))
        return false;
    Tool* active = canvas.GetActiveTool();
    const bool selecting =
            active && (active->GetKind() == kSelectionWidgetKind || active->GetKind() == kCanvasSelectToolKind);
    Tool* widget = makers.wandWidget(key, canvas, settings, selecting ? active : nullptr);
    if (!widget)
        return false;
    canvas.SetToolWidget(widget);
    return true;
}
