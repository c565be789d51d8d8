// The self-painted parts of an option panel: the header bar with its title and its collapse,
// delete and dock buttons, the size grip of the floating window, and the separator strips.
#pragma once

#include "ui/controls/LCustomControl.h"

class OptionPanel;
class OptionPanelContainer;

// Header notifications, passed on by the panel to its parent.
enum OptionPanelNotification : int {
    kPanelCollapse = 100,
    kPanelDelete = 101,
    kPanelValue = 102,
    kPanelDragDocked = 103,
    kPanelDragFloating = 104,
    kPanelDragState = 105,
    kPanelDrop = 106,
    kPanelDock = 107,
    kPanelUndock = 108,
};

class OptionPanelHeader : public LCustomControl {
public:
    enum Button { kNoButton, kCollapseButton, kDeleteButton, kDockButton };

    explicit OptionPanelHeader(OptionPanel* panel) : m_panel(panel) {}
    ~OptionPanelHeader() override;

    void AttachToDialogItem(LWindow* owner, int id) override;
    void Paint(LGraphics& graphics) override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseLeave() override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // The button under the point (client pixels), by the geometry in average characters.
    Button HitButton(int x, int y) const;
    RECT ButtonRect(Button button) const;
    // The header font: the owner's font one unit larger, bold when asked; owned by the header.
    void SetFontFrom(HFONT base, bool bold);
    HFONT Font() const { return m_font; }
    bool IsDragging() const { return m_dragging; }
    POINT DragStart() const { return m_dragStart; }

private:
    void Draw(HDC dc);
    void Notify(int code, uintptr_t wparam, intptr_t lparam);
    bool PrimaryButtonDown() const;

    OptionPanel* m_panel;
    bool m_collapseHot = false;
    bool m_deleteHot = false;
    bool m_dockHot = false;
    bool m_pressed = false;
    bool m_dragging = false;
    POINT m_dragStart = {};
    COLORREF m_textColour = 0xFFFFFF;
    HFONT m_font = nullptr;
    HCURSOR m_savedCursor = nullptr;
};

class OptionPanelSizeGrip : public LCustomControl {
public:
    OptionPanelSizeGrip(OptionPanelContainer* container, int minWidth, int minHeight)
            : m_container(container), m_minWidth(minWidth), m_minHeight(minHeight)
    {}

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }
    void SetMinimum(int width, int height)
    {
        m_minWidth = width;
        m_minHeight = height;
    }
    void SetContainer(OptionPanelContainer* container) { m_container = container; }

private:
    OptionPanelContainer* m_container;
    int m_minWidth;
    int m_minHeight;
    bool m_dragging = false;
    POINT m_last = {};
};

class OptionPanelSeparator : public LCustomControl {
public:
    void Paint(LGraphics& graphics) override;
};

// Keeps an item's toggled state in bit 0 of its GWLP_USERDATA; repaints it (without erasing) when
// the state changes.
void SetItemToggled(LWindow* panel, int itemId, bool toggled);
bool IsItemToggled(LWindow* panel, int itemId);
