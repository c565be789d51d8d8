// The editor's second frame window: the modeless frame from the program's dialog resource 1 with the
// program's own caption and the Help-menu commands of a frame (the launcher, close, the product's
// pages, the problem report, the release notice and About).
#pragma once

#include "ui/dialogs/LMainFrameWindow.h"
#include "ui/skin/LFrameCaptionHandler.h"

class MainFrameWindow : public LMainFrameWindow {
public:
    MainFrameWindow() = default;
    // Frees the root cell grid, then destroys the window while the caption handler still serves it.
    ~MainFrameWindow() override;

    // Creates the frame (LMainFrameWindow::Create) and gives it the program's caption; false when the
    // window cannot be made.
    bool Create(HWND owner, const wchar_t* section);

    // The frame's Help-menu commands (HandleMainFrameCommand); any other command does nothing.
    void OnCommand(WPARAM wparam, int notificationCode) override;

    LFrameCaptionHandler& Caption() { return m_caption; }

private:
    LFrameCaptionHandler m_caption;
};
