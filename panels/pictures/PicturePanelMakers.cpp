#include "panels/pictures/PicturePanelMakers.h"

#include "panels/pictures/FrameTypePanel.h"
#include "panels/pictures/SketchEffectPanel.h"
#include "panels/pictures/WatermarkOptionsPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakePicturePanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    // The notifications go to the host, which forwards them to the editor.
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    switch (row.slot) {
    case ToolPanel::Frame:
        return new (std::nothrow) FrameTypePanel(notify);
    case ToolPanel::Watermark:
        return new (std::nothrow) WatermarkOptionsPanel(notify);
    case ToolPanel::Sketch:
        return new (std::nothrow) SketchEffectPanel(notify);
    default:
        return nullptr;
    }
}
