// The brush tools' option panels for the tool panel host's maker: the custom brush, pixel brush,
// colorize brush and eraser panels.
#pragma once

class OptionPanel;
class ToolPanelHost;
struct ToolPanelRow;

// The panel of the row when it is one of the brush panels, else null.
OptionPanel* MakeBrushPanel(const ToolPanelRow& row, ToolPanelHost& host);
