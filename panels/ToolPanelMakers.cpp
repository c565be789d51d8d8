#include "panels/ToolPanelMakers.h"

#include "panels/colour/ColorPickerPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

namespace {

OptionPanel* MakeToolPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    switch (row.panelId) {
    case kColourPanelId:
        return new (std::nothrow) ColorPickerPanel(host.EditorWindow());
    default:
        return nullptr;
    }
}

} // namespace

void InstallToolPanelMakers()
{
    SetToolPanelMaker(MakeToolPanel);
}
