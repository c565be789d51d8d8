#include "panels/ToolPanelMakers.h"

#include "panels/colour/ColorPickerPanel.h"
#include "panels/paths/BezierOptionsPanel.h"
#include "panels/paths/PolylineOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

namespace {

OptionPanel* MakeToolPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    switch (row.panelId) {
    case kColourPanelId:
        // Its notifications go to the host, which learns the last changed panel and forwards them.
        return new (std::nothrow) ColorPickerPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kBezierPanelId:
        return new (std::nothrow) BezierOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kPolylinePanelId:
        return new (std::nothrow) PolylineOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    default:
        return nullptr;
    }
}

} // namespace

void InstallToolPanelMakers()
{
    SetToolPanelMaker(MakeToolPanel);
}
