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

protected:
    int BaseContentHeight() const override;
};
