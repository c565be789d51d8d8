// EllipseOptionsPanel: "Ellipse Options" (panel 4004), captioned "Circle Options" for the circle. With a
// circle selected a typed width sets the height too, and a typed height the width.
#pragma once

#include "elements/EllipseProperties.h"
#include "panels/shapes/ShapePanel.h"

constexpr int kEllipsePanelId = 4004;

class EllipseOptionsPanel : public ShapePanel {
public:
    EllipseOptionsPanel(ColourPanelAccess* colour, HWND host);

    EllipseProperties& GetProperties(EllipseProperties& out, const EllipseProperties* base) const;
    void LoadProperties(const EllipseProperties& record);

    bool BuildEllipseRecord(EllipseProperties& out, const EllipseProperties* base) const override
    {
        GetProperties(out, base);
        return true;
    }
    void LoadEllipseRecord(const EllipseProperties& record) override { LoadProperties(record); }

protected:
    int BaseContentHeight() const override;
    void ApplyTypedSize(int command, long double width, long double height) override;
};
