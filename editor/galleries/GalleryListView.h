// GalleryListView: the drop-down gallery of presets under a ribbon button. A bordered popup holding an
// icon list (item 2124) with one group header, a picture per preset and a tooltip per item. A click on
// an item sends notification 78 with the item's id to the owner and closes the popup; opening sends
// notification 67 with the popup's window and screen rectangle (the gallery's own record, Area()),
// closing 67 with the window and no rectangle.
#pragma once

#include "ui/dialogs/LModelessWindow.h"

#include <string>
#include <vector>

class LImage;

constexpr int kGalleryListId = 2124;
constexpr int kCmdGalleryItemClicked = 2125;
constexpr int kNotifyGalleryChosen = 78;
constexpr int kNotifyGalleryArea = 67;

struct GalleryShape {
    int maxColumns = 3;
    int minColumns = 2;
    int pictureWidth = -1; // pixels; -1 until the opener sets them
    int pictureHeight = -1;
    float labelLines = 0.0f;
    // The list's background; CLR_DEFAULT keeps the system's. The dark skin's colour also makes the
    // labels white.
    COLORREF listBackground = CLR_DEFAULT;
};

class GalleryListView : public LModelessWindow {
public:
    explicit GalleryListView(const GalleryShape& shape);
    ~GalleryListView() override;

    // Makes the hidden popup and its list under the owner. True when it exists.
    bool Create(HWND owner);
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The first call turns group view on; each call opens a group with the header (numbered from 0),
    // adds 2.0 character heights to the content and starts a new row.
    void AddGroup(const wchar_t* header);
    // A picture (pictureWidth x pictureHeight, premultiplied 32-bit) with its optional label in the
    // current group; the item's value is its id; the tooltip text is kept for the item.
    bool AddItem(const wchar_t* tooltip, int itemId, const LImage& picture, const wchar_t* label);
    // Places the popup at the screen point and fits it to the owner window: height up to the owner's
    // bottom, fewer columns (not below the minimum) and then a move left so that it ends 10 pixels
    // inside the owner's right edge.
    void ShowAt(HWND owner, POINT screenPoint);
    // Sizes and shows the popup, scrolls the list to its top and tells the owner its rectangle.
    void Finish();

    // The tooltip of the item with the id: its stored text or "No tooltip set".
    const wchar_t* TooltipText(int itemId) const;
    int Columns() const { return m_columns; }
    int ContentHeight() const { return m_contentHeight; }
    int PopupWidth() const { return PopupWidthFor(m_columns); }
    POINT Position() const { return m_position; }
    // The popup's screen rectangle once shown.
    const RECT& Area() const { return m_area; }

private:
    struct Tooltip {
        int itemId;
        std::wstring text;
    };

    int PopupWidthFor(int columns) const;
    int ItemSpacingX() const;
    void ChooseItem(int row);

    GalleryShape m_shape;
    HWND m_owner = nullptr;
    int m_columns;
    int m_currentGroup = -1;
    int m_columnPosition = 0;
    int m_contentHeight = 0;
    int m_maxHeight = 0;
    POINT m_position = {};
    RECT m_area = {};
    HWND m_shownWindow = nullptr;
    std::vector<Tooltip> m_tooltips;
    int m_shownTooltipItem = -1;
};
