#include "tools/selection/SelectionToolMakers.h"

#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "tools/selection/ShapeSelectWidgets.h"
#include "tools/selection/WandSelectWidget.h"

#include <cwchar>
#include <new>

namespace {

Tool* MakeAreaSelection(const wchar_t* key, CanvasView& canvas)
{
    if (!key)
        return nullptr;
    if (std::wcscmp(key, L"rectselect") == 0)
        return new (std::nothrow) RectSelectWidget(&canvas);
    if (std::wcscmp(key, L"ellipseselect") == 0)
        return new (std::nothrow) EllipseSelectWidget(&canvas);
    if (std::wcscmp(key, L"lasso") == 0)
        return new (std::nothrow) LassoSelectWidget(&canvas);
    // The wand until its picture arrives: it keeps the selection and moves it, its clicks find nothing.
    if (std::wcscmp(key, L"wand") == 0)
        return new (std::nothrow) WandSelectWidget(&canvas, nullptr);
    return nullptr;
}

Tool* MakeWandWidget(const wchar_t* key, CanvasView& canvas, const WandSettings& settings, Tool* areaSelection)
{
    if (!key)
        return nullptr;
    const bool fill = std::wcscmp(key, L"fill") == 0;
    if (!fill && std::wcscmp(key, L"wand") != 0)
        return nullptr;
    std::unique_ptr<WandSelectWidget> wand(new (std::nothrow) WandSelectWidget(&canvas, settings.image));
    if (!wand)
        return nullptr;
    const int tolerance = settings.tolerance < 0 ? 0 : (settings.tolerance > 100 ? 100 : settings.tolerance);
    wand->tolerance = static_cast<uint8_t>(tolerance);
    // The new widget takes over the area already selected.
    if (const AreaSelectionAccess* previous = FindAnyAreaSelection(areaSelection))
        previous->CopySelectionTo(*wand);
    if (!fill)
        return wand.release();
    auto* widget = new (std::nothrow) WandFillWidget(std::move(wand), &canvas);
    if (widget)
        widget->tolerance = tolerance;
    return widget;
}

Tool* MakeCanvasSelectTool(CanvasView& canvas)
{
    return new (std::nothrow) CanvasSelectTool(&canvas);
}

} // namespace

void InstallSelectionToolMakers()
{
    CanvasToolMakers makers = GetCanvasToolMakers();
    makers.areaSelection = MakeAreaSelection;
    makers.wandWidget = MakeWandWidget;
    makers.canvasSelectTool = MakeCanvasSelectTool;
    SetCanvasToolMakers(makers);
}
