// TriangleOptionsPanel: "Triangle Options" (panel 4005): the shape panel's rows without an extra row.
#pragma once

#include "elements/TriangleElement.h"
#include "panels/shapes/ShapePanel.h"

constexpr int kTrianglePanelId = 4005;

class TriangleOptionsPanel : public ShapePanel {
public:
    TriangleOptionsPanel(ColourPanelAccess* colour, HWND host);

    TriangleProperties& GetProperties(TriangleProperties& out, const TriangleProperties* base) const;
    void LoadProperties(const TriangleProperties& record);

    bool BuildTriangleRecord(TriangleProperties& out, const TriangleProperties* base) const override
    {
        GetProperties(out, base);
        return true;
    }
    void LoadTriangleRecord(const TriangleProperties& record) override { LoadProperties(record); }
    // A triangle's edit tool takes the panel's stroke width (its outline keeps the exact width, the tool's
    // whole-unit width the rounded one) and, when the panel holds a box, that box as its start box.
    // False for any other tool.
    bool ApplyToTool(Tool* tool) override;

protected:
    int BaseContentHeight() const override;
};
