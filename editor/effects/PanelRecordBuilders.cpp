#include "editor/effects/PanelRecordBuilders.h"

#include "elements/brushes/CustomBrushProperties.h"
#include "text/elements/TextProperties.h"

TextProperties& BuildTextPropertiesFromPanels(TextProperties& out, const EditorSideBar& sideBar)
{
    out = TextProperties();
    sideBar.ReadTextOptionsPanel(out);
    CopyShadowAndBevelFromPanels(out, out, sideBar.GetToolPanelHost());
    return out;
}

CustomBrushProperties& BuildCustomBrushPropertiesFromPanels(CustomBrushProperties& out, const EditorSideBar& sideBar,
                                                            const CustomBrushRecordBuilder& tool)
{
    tool.BuildCustomBrushProperties(sideBar.GetToolPanelHost(), out);
    return out;
}
