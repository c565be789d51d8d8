// The tabbed command bar's buttons as feature-search entries: each button's label is the name, its
// hint the description and "Toolbar - <tab>" the location; the bar hands them in through its services.
#pragma once

#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/FeatureSearchEntry.h"

// A list of count entries (null when there are none or none could be made), in the bar's order.
FeatureSearchEntry* BuildCommandBarSearchEntries(const ToolBarSearchEntry* entries, int count);

// The services the editor gives its command bar: the buttons it hands in join the feature search.
class CommandBarSearchServices : public ToolBarServices {
public:
    void AddFeatureSearchEntries(void* index, const ToolBarSearchEntry* entries, int count) override;
};
