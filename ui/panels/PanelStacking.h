// The parts of the option-panel side area that the toolkit supplies: the host that holds a title bar
// above the panel dock, the title bar itself, and the translucent window that covers a target while a
// panel is dragged over it.
#pragma once

#include "ui/dialogs/LModelessWindow.h"
#include "ui/window/BackgroundPatternBrush.h"
#include "ui/panels/OptionPanelDock.h"

constexpr int kHostTitleBarId = 900;

// A caption bar: a fill derived from the button face colour, the caption at x 8 and a frame.
class PanelTitleBar : public LCustomControl {
public:
    ~PanelTitleBar() override;

    // Attaches to the owner's item with the owner's font one unit larger (bold when asked).
    void Attach(LWindow* owner, int id, bool bold);
    void Paint(LGraphics& graphics) override;
    void SetCaption(const wchar_t* caption) { m_caption = caption; }

    // The light and dark ends of the fill for a face colour (channels x 1.3 at most 255, x 0.8).
    static COLORREF LightEnd(COLORREF face);
    static COLORREF DarkEnd(COLORREF face);

private:
    const wchar_t* m_caption = L"";
    HFONT m_font = nullptr;
};

// A column of option panels: an optional title bar above the panel dock. Every notification that reaches
// it from its dock is passed on to its parent with the same code and arguments. Positions are zero-based
// indices in the dock's list.
class OptionPanelHost : public LChildDialog {
public:
    // title: null or empty for a host without a title bar (the text must outlive the host).
    explicit OptionPanelHost(const wchar_t* title) : LChildDialog(false, false), m_title(title) {}

    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Appends the panel to the dock's list and creates its window in the dock (under Wine its content
    // right after), then lays the dock out again. False, with the panel not listed, when no dock window
    // exists or the panel's window cannot be made.
    bool AddPanel(OptionPanel* panel);
    // Position of the first panel with that identifier, or -1.
    int IndexOfPanel(int panelId) const;
    // The panel at the position, or null.
    OptionPanel* PanelAt(int position) const;
    // Shows or hides the panel at the position and lays the dock out again; false for no such position.
    bool ShowPanelAt(int position, bool show);
    // Destroys every panel's window and hands the panel objects to the dock, which deletes them when it is
    // destroyed (with no dock window, they are deleted at once); the list is then empty.
    void DestroyPanels();

    OptionPanelDock& Dock() { return m_dock; }
    PanelTitleBar& TitleBar() { return m_titleBar; }
    // The title bar's height: 10 vertical dialog units and 8 pixels, worked out once.
    int TitleBarHeight();

private:
    const wchar_t* m_title;
    OptionPanelDock m_dock;
    PanelTitleBar m_titleBar;
    int m_titleBarHeight = -1;
};

// A translucent pop-up in the highlight colour laid over a window.
class FloatingPanelWindow : public LModelessWindow {
public:
    void OnInitDialog() override;
    void OnDestroy() override;
    // Covers the target's client area; false when the window cannot be made.
    bool CoverWindow(HWND target);
    // Covers the target when show is set, hides otherwise.
    void ShowOver(bool show, HWND target);

private:
    BackgroundPatternBrush m_background;
};
