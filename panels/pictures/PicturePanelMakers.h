// The option panels of the picture kinds: "Frame Type", "Watermark Options" and "Sketch Effect".
#pragma once

class OptionPanel;
class ToolPanelHost;
struct ToolPanelRow;

// The panel of the row, or null for the rows of other panels.
OptionPanel* MakePicturePanel(const ToolPanelRow& row, ToolPanelHost& host);
