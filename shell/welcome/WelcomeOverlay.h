// The welcome overlay of the first runs: a borderless window over the editor's client area showing a
// softened picture of the editor, ten balloons that point out its parts and a large "Click to Get
// Started" button. A release of the left button on the picture closes it; closing posts the owner the
// notification 96 once.
#pragma once

#include "graphics/LFont.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LModelessWindow.h"
#include "ui/window/LMouseHandler.h"

#include <windows.h>

constexpr int kWelcomePictureId = 2500;
constexpr int kWelcomePictureResource = 2172;
constexpr int kWelcomeClosedCode = 96;
constexpr int kWelcomePictureClickCode = 3000;
constexpr int kWelcomeHintCount = 10;

struct WelcomeHint {
    const wchar_t* text;
    float x; // fractions of the overlay's width and height
    float y;
};
extern const WelcomeHint kWelcomeHints[kWelcomeHintCount];

// Where a balloon points: (width x hint x + x offset, height x hint y + y offset), truncated.
POINT WelcomeBalloonPoint(int index, int width, int height, int xOffset, int yOffset);
// The picture's ratio r and the overlay's q fit when r x 0.7692308 <= q <= r x 1.3.
bool WelcomePictureFits(int pictureWidth, int pictureHeight, int width, int height);

// The picture window ("LPC", id 2500): the picture scaled over the whole window and the button.
class WelcomePictureWindow : public LCustomControl {
public:
    WelcomePictureWindow();
    // The picture of resource 2172, softened once; false when it does not decode.
    bool LoadPicture();
    const LImage& Picture() const { return m_picture; }
    // The button for the window's size: 30 character widths by 2.25 lines when small (narrower than 60
    // character widths or lower than 30 lines), else 58 by 6, centred.
    RECT ButtonRect() const;
    bool IsSmall() const;
    bool IsHovered() const { return m_hovered; }

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonUp(int x, int y) override;

private:
    LImage m_picture;
    bool m_hovered = false;
    LFont m_buttonFont;
    bool m_fontMade = false;
};

class WelcomeOverlayDialog;

// The overlay's mouse: a release of the left button closes it.
class WelcomeOverlaySink : public LMouseHandler {
public:
    explicit WelcomeOverlaySink(WelcomeOverlayDialog& overlay) : m_overlay(overlay) {}
    bool OnLButtonUp(int x, int y) override;

private:
    WelcomeOverlayDialog& m_overlay;
};

class WelcomeOverlayDialog : public LModelessWindow {
public:
    WelcomeOverlayDialog(HWND owner, int width, int height, int xOffset, int yOffset);
    ~WelcomeOverlayDialog() override;

    // Loads the picture and tells whether it fits the overlay's size; the editor shows it only then.
    bool PictureFits();
    // Creates the window over the owner's client area.
    bool Show();
    // Closes it when its window exists.
    void CloseOverlay();

    void OnInitDialog() override;
    void OnAfterShow() override;
    void OnDestroy() override;

    WelcomePictureWindow& PictureWindow() { return m_pictureWindow; }
    HWND BalloonAt(int index) const
    {
        return index >= 0 && index < kWelcomeHintCount ? m_balloons[index].tip : nullptr;
    }
    int ClosedNotifications() const { return m_closedPosts; }

private:
    // Puts the balloons whose bodies start higher in front of those below them.
    void StackBalloonsTopFirst();

    HWND m_owner;
    int m_width, m_height, m_xOffset, m_yOffset;
    WelcomeOverlaySink m_sink;
    WelcomePictureWindow m_pictureWindow;
    bool m_pictureTried = false;
    bool m_pictureLoaded = false;
    LBalloonTip m_balloons[kWelcomeHintCount] = {};
    int m_closedPosts = 0;
};

// The editor's timer 2: during the first runs ("Settings" "Runs" below 4), once per run, with the
// frame active and not minimised, shows the overlay over the frame's client area; otherwise the timer
// waits for the frame to become active.
constexpr UINT_PTR kWelcomeOverlayTimer = 2;
void StartWelcomeOverlayTimer(HWND frame);
void OnWelcomeOverlayTimer(HWND frame);
// Closes and frees the overlay (the frame goes).
void CloseWelcomeOverlay();
// The overlay shown in this run, while it exists.
WelcomeOverlayDialog* CurrentWelcomeOverlay();
// True while the overlay is open, or is still to be shown in this run (its first runs): the start
// screen waits until then, so that the two never lie over each other.
bool IsWelcomeOverlayPending();
// Lets the overlay show again in this run (tests).
void ResetWelcomeOverlayForTesting();
