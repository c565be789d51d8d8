// The effect panels of the tool panel host's table: "Drop Shadow", "Bevel/Emboss", "Inner Glow" and
// "Outer Glow".
#pragma once

class OptionPanel;
class ToolPanelHost;
struct ToolPanelRow;

// The effect panel of the row, its notifications going to the host; null for other rows or when memory
// ran out.
OptionPanel* MakeEffectPanel(const ToolPanelRow& row, ToolPanelHost& host);
