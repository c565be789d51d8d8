// The rating prompt shown after the ninth normal close, and the task dialog that the installer and
// uninstaller can find and close while it shows.
#pragma once

#include "ui/dialogs/LTaskDialog.h"

#include <windows.h>

// A hidden window of class "QibSoftware_InstanceChain" titled "Quorvel" whose user data is target:
// closing the program's instances before files are replaced closes target through it. Null when it
// could not be made; the caller destroys it.
HWND CreateInstanceChainWindow(HWND target);

// A task dialog that owns such a window while it shows.
class InstanceChainTaskDialog : public LTaskDialog {
public:
    using LTaskDialog::LTaskDialog;
    ~InstanceChainTaskDialog() override;
    void OnDialogCreated(HWND window) override;
    int Show();

private:
    HWND m_chain = nullptr;
};

// The prompt "Rate Quorvel": the chosen button (5000 to 5004), -1 when it was closed.
int ChooseRatingInDialog();
// Asks for the rating and opens the rating page for the first four answers.
void ShowRatingPrompt();
