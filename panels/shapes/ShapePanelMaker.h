// Makes the shape tools' option panels for the tool panel host's rows: line, rectangle, rounded
// rectangle, ellipse, polygon, triangle, star and bubble.
#pragma once

class OptionPanel;
class ToolPanelHost;
struct ToolPanelRow;

// The row's panel, or null when the row is not one of the shape panels (or memory ran out).
OptionPanel* MakeShapePanel(const ToolPanelRow& row, ToolPanelHost& host);
