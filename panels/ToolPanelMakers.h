// The option panels the tool panel host makes: installs the maker of ToolPanelTable.h for the panels
// built so far (the colour panel, the Bezier and poly-line panels, the brush panels); every other row stays empty until its panel exists.
#pragma once

void InstallToolPanelMakers();
