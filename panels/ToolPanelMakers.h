// The option panels the tool panel host makes: installs the maker of ToolPanelTable.h for the panels
// built so far (the colour, path, brush, stroke, shape, effect, text, crop and picture panels); every
// other row stays empty until its panel exists.
#pragma once

void InstallToolPanelMakers();
