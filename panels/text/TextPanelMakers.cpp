#include "panels/text/TextPanelMakers.h"

#include "panels/text/CurvedTextOptionsPanel.h"
#include "panels/text/TextOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakeTextPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    switch (row.slot) {
    case ToolPanel::Text:
        return new (std::nothrow) TextOptionsPanel(notify, &host);
    case ToolPanel::CurvedText:
        return new (std::nothrow) CurvedTextOptionsPanel(notify, &host);
    default:
        return nullptr;
    }
}
