// The About window: the dialog resource "LAbout" with the tabs "About" (the splash picture in About
// mode), "License Terms" (the licence agreement and the components' notices) and "Credits" (removed
// when no entry carries credits, as with the program's own).
#pragma once

#include "foundation/text/LString.h"
#include "shell/diagnostics/SplashWindow.h"
#include "ui/window/LDialog.h"

constexpr int kAboutTabs = 101;
constexpr int kAboutText = 998;
constexpr int kAboutPicture = 999;
// The command a tab change is turned into.
constexpr int kAboutTabChanged = 1024;

class LAbout : public LDialog {
public:
    LAbout();
    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Shows tab 0 (picture), 1 (terms) or 2 (credits).
    void ShowTab(int tab);
    const LString& TermsText() const { return m_terms; }

private:
    SplashWindow m_splash;
    LString m_terms;
    LString m_credits;
    HBRUSH m_white = nullptr;
};

// Runs the About window modally over parent.
void ShowAboutWindow(HWND parent);
// The program's licence agreement.
const wchar_t* LicenceAgreementText();
