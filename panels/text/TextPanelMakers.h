// The text panels of the tool panel host's table: "Text Options" and "Curved Text Options".
#pragma once

class OptionPanel;
class ToolPanelHost;
struct ToolPanelRow;

// The text panel of the row, its notifications going to the host; null for other rows or when memory
// ran out.
OptionPanel* MakeTextPanel(const ToolPanelRow& row, ToolPanelHost& host);
