// PreviewDialog: the full-screen view of a project. A modeless window without frame that covers the
// monitor of its owner and shows one image fitted on black, with a round close button in the top right
// corner. The button (hovered: a grey disc behind it) and Esc (the dialog's Cancel) close it; closing
// gives the window its old placement back and destroys it, the object stays for the next showing.
#pragma once

#include "editor/preview/FullScreenMode.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LModelessWindow.h"

// Children of the preview window.
constexpr int kPreviewImagePaneId = 2001;
constexpr int kPreviewClosePaneId = 2002;
// Notifications of the image pane to the window: the close area entered, left, clicked.
constexpr int kPreviewNotifyCloseHovered = 1;
constexpr int kPreviewNotifyCloseLeft = 2;
constexpr int kPreviewNotifyClose = 3;

// The image fitted into the pane on black; it tells the window when the pointer enters, leaves or
// releases the button in the close area (the top right 5 character widths).
class PreviewPane : public LBufferedContentControl {
public:
    explicit PreviewPane(const LImage& image) : m_image(image) {}
    void DrawContent(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void SetCloseArea(const RECT& area) { m_closeArea = area; }
    bool IsCloseHovered() const { return m_hover; }

private:
    const LImage& m_image;
    RECT m_closeArea = {};
    bool m_hover = false;
};

// The close button's picture (resource 2203), on a grey disc while hovered.
class PreviewIconPane : public LBufferedContentControl {
public:
    PreviewIconPane();
    void DrawContent(LGraphics& graphics) override;
    // The pointer passes through to the image pane beneath, whose close area covers the button.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool hover = false;

private:
    LImage m_picture;
};

class PreviewDialog : public LModelessWindow {
public:
    PreviewDialog();
    ~PreviewDialog() override;

    // The image shown; the caller fills it before ShowFullScreen.
    LImage& Image() { return m_image; }
    // Only with a valid image: releases the mouse capture, creates the window owned by the owner (or
    // activates it when it is open) and puts it over the owner's monitor. True when it shows.
    bool ShowFullScreen(HWND owner);
    bool IsShown() const { return Handle() != nullptr; }
    // Leaves the full screen and closes the window (the close button's action).
    void Close();
    const FullScreenMode& FullScreen() const { return m_fullScreen; }
    PreviewPane& Pane() { return m_pane; }
    PreviewIconPane& CloseButton() { return m_closeButton; }

    void OnInitDialog() override;
    void OnDestroy() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Layout(int x, int y, int width, int height) override;

private:
    FullScreenMode m_fullScreen;
    LImage m_image;
    PreviewPane m_pane;
    PreviewIconPane m_closeButton;
};
