// LayerRow: the custom control at the top of a layer's item that shows the layer: the expand box, the
// name, the opacity percent with its arrow, the eye and the lock. It reads the item's copy of the
// layer's values and reports clicks, drags and the context menu to its owner (the item).
#pragma once

#include "editor/layers/LayerPanelGeometry.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

class LayerRowOwner {
public:
    virtual ~LayerRowOwner() = default;
    virtual void RowSelect() = 0;
    virtual void RowToggleVisible() = 0;
    virtual void RowToggleLock() = 0;
    // The name was clicked: a rename on the current row, else the row is selected.
    virtual void RowNameClicked() = 0;
    virtual void RowToggleExpand() = 0;
    // The opacity popup at the screen point (the bottom right of the arrow).
    virtual void RowOpenOpacity(POINT screen) = 0;
    virtual void RowDragStarted() = 0;
    // The pointer, in screen coordinates, while the row is dragged.
    virtual void RowDragged(POINT screen) = 0;
    virtual void RowDropped() = 0;
    virtual void RowMenu() = 0;
    virtual bool IsOpacityPopupOpen() const = 0;
};

// The item's copy of what the row shows.
struct LayerRowState {
    bool locked = false;
    bool visible = true;
    bool current = false;
    bool expanded = false;
    bool dropMarker = false; // elements are dragged over this row
    uint32_t percent = 100;
    wchar_t name[260] = {};
};

// The tooltip of the whole item, and of each zone (null: none, the item's shows).
constexpr const wchar_t* kLayerItemTip = L"The checkbox on the right toggles this layer's visibility. The + on the "
                                         L"left expands the list of elements in this layer.";
const wchar_t* LayerRowZoneTip(int zone);

class LayerRow : public LGdipCustomControl {
public:
    LayerRow(LayerRowOwner& owner, const LayerRowState& state) : m_rowOwner(owner), m_state(state) {}

    void Paint(LGraphics& graphics) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnSize() override;

    // The zones at the row's size (pixels per character and line through the owner's dialog font).
    LayerRowZones Zones() const;
    int HoveredZone() const { return m_hoveredZone; }
    bool IsDragging() const { return m_dragging; }
    // The fitted size of the opacity font (-1 until the first paint after a layout).
    int OpacityFontSize() const { return m_opacityFontSize; }
    // The tooltip control of the owner's item that the row's zone tips go to.
    void SetTooltip(HWND tooltip) { m_tooltip = tooltip; }

private:
    void SetHovered(int zone);
    void DrawIcon(LGraphics& graphics, int resourceId, const RECT& zone, float side);

    LayerRowOwner& m_rowOwner;
    const LayerRowState& m_state;
    int m_hoveredZone = kLayerZoneNone;
    int m_pressedZone = kLayerZoneNone;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_opacityFontSize = -1;
    HWND m_tooltip = nullptr;
};
