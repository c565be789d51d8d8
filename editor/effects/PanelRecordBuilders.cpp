#include "editor/effects/PanelRecordBuilders.h"

#include "text/elements/TextProperties.h"

TextProperties& BuildTextPropertiesFromPanels(TextProperties& out, const EditorSideBar& sideBar)
{
    out = TextProperties();
    sideBar.ReadTextOptionsPanel(out);
    CopyShadowAndBevelFromPanels(out, out, sideBar.GetToolPanelHost());
    return out;
}
