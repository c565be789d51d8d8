// ElementOptionsStrip: the column of nine icons of the object toolbar beside a selected element: border
// (or stroke, or font) colour, fill colour, flip horizontal, flip vertical, bring to front, send to back,
// visibility, duplicate and delete. Actions the element does not support are greyed; clicking one
// explains why. A click sends notification 115 to the parent: wParam the item, or -1 with lParam its
// message for a disabled one.
#pragma once

#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

#include <cstdint>

class Tool;

constexpr int kElementOptionsItemCount = 9;
constexpr int kElementOptionsNotify = 115;
constexpr int kElementOptionsStripId = 2000;
// The items' pictures (24 by 24 PNG), in item order.
constexpr int kElementOptionsFirstPicture = 2420;

enum ElementOptionsAction : int {
    kOptionBorderColour = 0,
    kOptionFillColour = 1,
    kOptionFlipHorizontal = 2,
    kOptionFlipVertical = 3,
    kOptionBringToFront = 4,
    kOptionSendToBack = 5,
    kOptionVisibility = 6,
    kOptionDuplicate = 7,
    kOptionDelete = 8,
};

struct ElementOptionsItem {
    wchar_t name[260] = {};
    wchar_t disabledMessage[260] = {};
    bool enabled = true;
    LImage icon;
    LImage disabledIcon;
};

// The greyed picture of an icon: half its alpha, and grey from its luminance weighted by the new alpha.
// False (out left empty) when the icon is not valid or the copy cannot be made.
bool MakeDisabledIcon(LImage& icon, LImage& out);

// Whether an element type of 20 or above shows the object toolbar: not the tool widgets (20 to 26), the
// frame (28), the watermark (29), the pixel brush (31), the canvas selection (33) or the colorize brush
// (34). Types below 20 always do.
bool ElementTypeHasOptionsPopup(int32_t type);

class ElementOptionsStrip : public LGdipCustomControl {
public:
    // The nine items with their pictures, names and messages.
    ElementOptionsStrip();

    // What the tool's element supports, and whether it is the top-most or bottom-most of its layer.
    void UpdateItems(const Tool& tool, bool topMost, bool bottomMost);
    const ElementOptionsItem& Item(int index) const { return m_items[index]; }
    // One item enabled or greyed (until the next UpdateItems); an index outside 0 to 8 does nothing.
    void SetItemEnabled(int index, bool enabled);
    int HoverIndex() const { return m_hover; }
    bool PointerInside() const { return m_pointerInside; }
    // The tooltip control of the popup, whose text follows the hovered item.
    void SetTooltipHolder(HWND* holder) { m_tooltip = holder; }

    // The item under the window row y (the hover index, -1 above the first item; it may pass the last).
    int HitTest(int y);
    // The gap between icons (one text line) and the icon size (item 0's picture height).
    int Gap() const { return LinesToPixels(1.0f); }
    int IconSize() const;

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseEnter() override { m_pointerInside = true; }
    void OnMouseLeave() override;

private:
    ElementOptionsItem m_items[kElementOptionsItemCount];
    int m_hover = -1;
    bool m_pointerInside = false;
    HWND* m_tooltip = nullptr;
};
