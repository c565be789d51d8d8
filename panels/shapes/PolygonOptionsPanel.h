// PolygonOptionsPanel: "Polygon Options" (panel 4003): the shape panel's rows plus "Number of Sides:",
// a spin field of 3 to 10.
#pragma once

#include "elements/PolygonProperties.h"
#include "panels/shapes/ShapePanel.h"

constexpr int kPolygonPanelId = 4003;
constexpr int kSidesLabel = 3003;
constexpr int kSidesSpin = 3004;
constexpr int kSidesTyped = 1002;
constexpr int kSidesLeft = 1004;

class PolygonOptionsPanel : public ShapePanel {
public:
    PolygonOptionsPanel(ColourPanelAccess* colour, HWND host);

    PolygonProperties& GetProperties(PolygonProperties& out, const PolygonProperties* base) const;
    void LoadProperties(const PolygonProperties& record);
    int32_t Sides() const { return m_sides; }

    bool BuildPolygonRecord(PolygonProperties& out, const PolygonProperties* base) const override
    {
        GetProperties(out, base);
        return true;
    }
    void LoadPolygonRecord(const PolygonProperties& record) override { LoadProperties(record); }

protected:
    void CreateExtraRow() override;
    void LayoutExtraRow(int x, int& y, int width) override;
    int ExtraRowLabel() const override { return kSidesLabel; }
    bool OnExtraCommand(int command) override;
    int BaseContentHeight() const override;
    int ExtraRowsHeight() const override;

private:
    int32_t m_sides = PolygonProperties().sides;
};
