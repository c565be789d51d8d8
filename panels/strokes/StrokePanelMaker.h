#pragma once
// Makes the freehand stroke option panels for the tool panel host's rows (pencil, brush, spray,
// marker, pen and crayon); null for every other row.
struct ToolPanelRow;
class OptionPanel;
class ToolPanelHost;

OptionPanel* MakeStrokePanel(const ToolPanelRow& row, ToolPanelHost& host);
