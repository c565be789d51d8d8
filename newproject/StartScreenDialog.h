// The start screen: a borderless modal window over the editor's main window with the header of large
// picture buttons. A chosen button closes it and hands its command to the editor (the notification
// WM_APP + 200 + 64 posted to the parent); while it is open it lets the editor recover unsaved projects.
#pragma once

#include "newproject/StartScreenHeader.h"
#include "ui/window/LDialog.h"
#include "ui/window/LTimer.h"

#include <windows.h>

constexpr int kStartScreenNotifyCode = 64;
constexpr int kStartScreenHeaderId = 1001;

// What the start screen needs of the editor that shows it.
class StartScreenOwner {
public:
    virtual ~StartScreenOwner() = default;
    // The editor's main window: the screen's parent and the receiver of the chosen command.
    virtual HWND StartScreenParent() = 0;
    // The recovery of unsaved projects with the window as the parent of its question; true when it
    // reopened at least one project.
    virtual bool RecoverUnsavedProjects(HWND parent) = 0;
};

class StartScreenDialog : public LDialog, private LTimer {
public:
    StartScreenDialog();
    ~StartScreenDialog() override;

    StartScreenHeader& Header() { return m_header; }
    StartScreenOwner* Owner() const { return m_owner; }
    bool IsShown() const { return Handle() != nullptr; }
    // The hand-off posts tried before giving up (the parent may refuse while its queue is full).
    static constexpr int kHandOffTries = 100;

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool OnOK() override { return true; }
    bool OnCancel() override;
    void Layout(int x, int y, int width, int height) override;
    void OnDestroy() override;

private:
    friend bool ShowStartScreen(StartScreenOwner* owner, int width, int height, LImage* headerPicture,
                                StartScreenDialog& dialog);
    void OnTimer(UINT_PTR timerId) override;

    StartScreenHeader m_header;
    StartScreenOwner* m_owner = nullptr;
    int m_width = 0; // dialog units
    int m_height = 0;
};

// Shows the screen modally over the owner's window, sized from the editor's client size in dialog
// units; the header picture (when given) is taken over. True when it ended with OK.
bool ShowStartScreen(StartScreenOwner* owner, int width, int height, LImage* headerPicture, StartScreenDialog& dialog);

// The editor's client size in dialog units: width x 8 / (8 horizontal units in pixels), height x 8 /
// (8 vertical units in pixels); 800 x 600 pixels when the client size cannot be read.
void StartScreenSizeForWindow(HWND window, int& width, int& height);
