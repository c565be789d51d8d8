// The main window's own caption: program icon, separator, a row of caption toolbar buttons (commands
// with images and tooltips), the title, next to the system buttons. The handler attaches through the
// window's handler records, takes over the non-client messages and paints the caption in one of four
// frame modes chosen from what the system offers.
#pragma once

#include "ui/window/LWindow.h"

#include <windows.h>

#include <cstdint>

// Frame modes (process-wide).
enum LFrameMode : int {
    kFrameComposition = 1,   // desktop composition: the frame reaches into the client area
    kFrameThemed = 2,        // the "window" theme on Windows Vista or later
    kFrameThemedBitmaps = 3, // the "window" theme on older Windows: bitmap caption backgrounds
    kFrameClassic = 4,       // no visual theme
};

// What the mode choice asks of the system; tests install their own answers.
struct LFrameSystem {
    bool (*compositionEnabled)();
    // The "window" visual theme opens for the window.
    bool (*windowThemeActive)(HWND window);
    bool (*vistaOrLater)();
    bool (*windows10OrLater)();
};
// Installs answers for tests (kept alive while installed); null restores the system's.
void SetFrameSystemForTesting(const LFrameSystem* system);

// The title colour of the composited caption: the caption text colour when active (white on Windows 10
// or later); when inactive the inactive caption text colour in high-contrast mode, else the theme's
// colour (themeColour, or the inactive caption text colour when the theme has none).
COLORREF CompositedTitleColour(bool active, bool windows10OrLater, bool highContrast, bool hasThemeColour,
                               COLORREF themeColour);

// The process's frame mode (chosen by the last attachment or theme change; 4 before any).
int CurrentFrameMode();

// The non-client metrics of the system (read once, again at WM_SETTINGCHANGE).
struct LCaptionMetrics {
    int borderWidth;
    int captionButtonWidth;
    int captionHeight;
    LOGFONTW captionFont;
};
const LCaptionMetrics& CaptionMetrics();

struct LCaptionButton {
    int command;
    wchar_t tooltip[260];
    HBITMAP image; // normal state; hot and pressed draw it inside a frame, disabled greyed
    int x, y, width, height;
    bool enabled;
    bool hot;
    bool pressed;
    LCaptionButton* next;
};

// A search field the caption hosts (the shell's feature search): painted after the caption's buttons
// and offered the caption's mouse first. Points are relative to the window's top-left corner.
class LCaptionSearchPart {
public:
    virtual ~LCaptionSearchPart() = default;
    // Paints the field into the caption band; rightMargin is the width the system buttons take.
    virtual void PaintInCaption(HDC dc, const RECT& band, int rightMargin) = 0;
    // The field's rectangle at the last painting (empty while it draws nothing).
    virtual RECT CaptionFieldRect() const = 0;
    virtual bool CaptionHitTest(int x, int y) const = 0;
    // True when the part took the press, move or release.
    virtual bool CaptionMouseDown(int x, int y) = 0;
    virtual bool CaptionMouseMove(int x, int y) = 0;
    virtual bool CaptionMouseUp(int x, int y) = 0;
    // The drop-down or the field is open: the frame keeps its caption as it is.
    virtual bool IsCaptionPartOpen() const = 0;
};

class LFrameCaptionHandler {
public:
    LFrameCaptionHandler() = default;
    ~LFrameCaptionHandler();
    LFrameCaptionHandler(const LFrameCaptionHandler&) = delete;
    LFrameCaptionHandler& operator=(const LFrameCaptionHandler&) = delete;

    // Takes over the window's caption; the table (count entries) names the commands' shortcuts in
    // the tooltips. False when the handler records could not be added.
    bool Attach(LWindow* window, const LShortcut* shortcuts, int count = 66);
    // Appends a button with the bitmap resource as its image; false without memory.
    bool AddButton(int imageId, int command, const wchar_t* tooltip);
    void EnableButton(int command, bool enabled);
    // The caption's search field (null: none); the part stays the caller's.
    void SetSearchPart(LCaptionSearchPart* part) { m_searchPart = part; }
    LCaptionSearchPart* SearchPart() const { return m_searchPart; }
    bool IsSearchBarVisible() const { return m_searchPart != nullptr; }
    // Paints the caption band again at once.
    void RepaintCaption() { RepaintButton(nullptr); }

    // Re-reads the mode (at attachment and when theme or composition change).
    void ChooseMode();

    // Frame sizes of the current mode.
    int TopFrame() const;
    int SideFrame() const;
    int SystemButtonsWidth() const;
    int CaptionToolbarWidth() const;
    // Height of the caption band: caption height + top frame (less 2 when maximised, plus 4 except
    // in the classic mode).
    int CaptionBandHeight() const;

    // The non-client hit test of a screen point (the default answer for the frame, as given).
    LRESULT HitTest(POINT screen, LRESULT defaultAnswer) const;

    // Caption toolbar mouse handling; points are relative to the window's top-left corner.
    void MouseMove(POINT point);
    void ButtonDown(POINT point);
    void ButtonUp(POINT point);
    void MouseLeave();

    const LCaptionButton* Buttons() const { return m_buttons; }
    HWND Tooltip() const { return m_tooltip; }
    // Paints the caption band (the window's own device context).
    void PaintCaption(HDC dc, bool active);

private:
    LCaptionButton* ButtonAt(POINT point) const;
    // Mode 3: the caption bitmap for the caption colour, state and placement, stretched over the band;
    // false when there is none.
    bool PaintBackgroundBitmap(HDC dc, const RECT& band, bool active);
    // The title drawn with the theme's glowing text (composited caption); false when the theme cannot.
    bool DrawCompositedTitle(HDC dc, const wchar_t* title, int x, int top, int right, bool active);
    void LayoutButtons();
    // The close, maximise (or restore) and minimise buttons at the band's right, as the system draws them.
    void PaintSystemButtons(HDC dc, int width) const;
    void RepaintButton(const LCaptionButton* button);
    void ShowTooltip(const LCaptionButton* button);
    void DestroyTooltip();
    HWND Window() const { return m_owner ? m_owner->Handle() : nullptr; }

    LWindow* m_owner = nullptr;
    LCaptionSearchPart* m_searchPart = nullptr;
    const LShortcut* m_shortcuts = nullptr;
    int m_shortcutCount = 0;
    LCaptionButton* m_buttons = nullptr;
    HWND m_tooltip = nullptr;
    const LCaptionButton* m_tipButton = nullptr;
    HBITMAP m_backgrounds[4] = {};
};

// Height of the caption of a window with a caption toolbar in the composition mode (menu bar + top
// frame + 4 + caption height); 0 otherwise.
int GetCaptionHeight(HWND window);
