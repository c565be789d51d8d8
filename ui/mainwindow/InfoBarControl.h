// The main window's message bar: a light yellow strip with a message, up to two buttons and a close
// cross. A click released over the element it was pressed on hides the bar and sends the element's
// command to the owner window as WM_COMMAND.
#pragma once

#include "ui/controls/LCustomControl.h"
#include "graphics/LFont.h"

#include <windows.h>

#include <cstdint>

constexpr int kInfoBarItemId = 9599;

class InfoBarControl : public LCustomControl {
public:
    struct Button {
        wchar_t text[260] = {};
        int command = 0;
        RECT hit = {};
        bool isDefault = false;
    };

    // The colours of the cross, the button frames and the button texts, in table order.
    static constexpr COLORREF kColours[8] = {0x000000, 0x000000, 0x328A9B, 0x00009B,
                                             0x6FADB9, 0x7BC4D1, 0x000000, 0x6FADB9};

    InfoBarControl() = default;
    ~InfoBarControl() override;

    // Creates the hidden "LPC" item 9599 in the owner, binds the bar to it and gives it a tooltip.
    bool Create(LWindow* owner);
    // Shows the message with the buttons (a null text: no button) and the close command (-1 none).
    void Show(const wchar_t* message, const wchar_t* firstText, int firstCommand, const wchar_t* secondText,
              int secondCommand, int closeCommand);
    void Hide();

    bool IsShown() const { return m_shown; }
    const wchar_t* Message() const { return m_message; }
    const Button& ButtonAt(int i) const { return m_buttons[i]; }
    int CloseCommand() const { return m_closeCommand; }
    RECT CloseHit() const { return m_closeHit; }
    int HotCommand() const { return m_hot; }
    int PressedCommand() const { return m_pressed; }
    RECT TextRect() const { return m_textRect; }

    // Places the cross, the buttons and the text for the bar's size.
    void LayoutElements(int width, int height);
    // The command of the element under the point, -1 when none.
    int CommandAt(int x, int y) const;

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnSize() override;

protected:
    // Seams for tests: the width of a text in the bar's font and the Windows 8 look.
    virtual int TextWidth(const wchar_t* text);
    virtual bool IsFlatLook() const;

private:
    int UnitsX(int units) const;
    int UnitsY(int units) const;
    void RelayoutOwner();
    void PaintCross(HDC dc);
    void PaintButton(HDC dc, const Button& button);

    bool m_shown = false;
    wchar_t m_message[260] = {};
    Button m_buttons[2];
    int m_closeCommand = 0;
    RECT m_closeHit = {};
    RECT m_crossRect = {};
    RECT m_textRect = {};
    int m_hot = -1;
    int m_pressed = -1;
    HWND m_tooltip = nullptr;
    HPEN m_borderPen = nullptr;
    LFont m_font;
};
