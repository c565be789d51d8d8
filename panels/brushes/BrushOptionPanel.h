// The base of the brush tools' option panels (custom brush, pixel brush, colorize brush, eraser): the
// notifications to the host window (WM_APP + 200 + code), the updating guard that makes the panel
// ignore the change commands of its own control writes, the range messages shown as balloons at a
// field, and the row geometry the panels share (rows 15 dialog units high, 4 apart, 7 of margin).
#pragma once

#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

class BrushOptionPanel : public OptionPanel, public ToolPanelAccess {
public:
    // notify: the window that gets the notifications (the host), may be null.
    BrushOptionPanel(int panelId, const wchar_t* title, HWND notify);

    // The text of the last range message the panel showed (empty before any).
    const wchar_t* LastMessage() const { return m_lastMessage; }
    bool IsUpdating() const { return m_updating != 0; }

protected:
    static constexpr int kRowUnits = 15;
    static constexpr int kGapUnits = 4;
    static constexpr int kMarginUnits = 7;
    static constexpr int kContentUnits = 172;
    // Notifications to the host (WM_APP + 200 + code).
    static constexpr int kNotifyApplied = 2;
    static constexpr int kNotifyChanged = 35;
    static constexpr int kNotifySize = 36;
    static constexpr int kNotifyDensity = 37;
    static constexpr int kNotifyStyle = 58;
    static constexpr int kNotifySmoothing = 82;

    // The density percent an alpha shows: round(alpha x 0.003921569 x 100).
    static int DensityPercentOf(uint8_t alpha);

    void Send(int code, WPARAM wparam = 0, LPARAM lparam = 0);
    // A balloon without title at the item; the text is kept as the last message.
    void ShowMessageAt(int itemId, const wchar_t* text);
    // The integer of the edit's text; false when the text does not begin with one.
    bool ReadInt(int editId, int& value) const;
    // Writes a spin edit's value (its buddy edit is spinId + 1) without the panel reacting to it.
    void SetSpinQuietly(int spinId, int value);
    // The width of the widest of the texts in the panel's font.
    int WidestText(const wchar_t* const* texts, int count) const;
    // Sets the content height (pixels) and the floating window's minimum from it.
    void SetContentPixels(int height);
    int RowPixels() const { return DialogUnitsToPixelsY(kRowUnits); }
    int GapPixels() const { return DialogUnitsToPixelsY(kGapUnits); }
    int MarginPixels() const { return DialogUnitsToPixelsX(kMarginUnits); }

    HWND m_notify;
    HWND m_tooltip = nullptr;
    uint8_t m_updating = 0;
    wchar_t m_lastMessage[260] = {};
};
