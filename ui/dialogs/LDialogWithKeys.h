// Dialogs that take keyboard and input-method messages themselves. They run in a local message loop
// of their own: the window is created modeless, the owner's top-level window is disabled, and each
// message is offered to the keyboard input before the usual dialog-message processing.
#pragma once

#include "ui/window/LDialog.h"
#include "ui/window/LKeyboardInput.h"

#include <cstdint>

// The sizing of a resizable dialog: the dialog supplies it; the size handlers call it.
class LSizeRecord {
public:
    // New client width and height (not called while minimised).
    virtual void OnSize(int width, int height);
    // The smallest window size; the recorded minimum by default.
    virtual void GetMinimumSize(int& width, int& height);

    int minimumWidth = 0;
    int minimumHeight = 0;

protected:
    ~LSizeRecord() = default;
};

class LDialogWithKeys : public LDialog, public LKeyboardInput {
public:
    LDialogWithKeys() = default;

    using LDialog::RunModal;
    // Runs the dialog in the local loop from a template of width by height dialog units (no caption,
    // centred, modal frame, context help); true when it ended with 1.
    bool RunModal(HWND owner, int width, int height);
    // Runs a resizable dialog (width by 30 character cells, at least minimumWidth by 30) in the local
    // loop, its size kept in the settings section; true when it ended with 1.
    bool RunResizableModal(HWND owner, int width, int minimumWidth, const wchar_t* section, LSizeRecord& sizes);
    // Creates the resizable window (width by 30 character cells) modeless and themed; false when it
    // cannot be created.
    bool CreateResizable(HWND owner, int width);
    // Enables the parent, keeps the result and destroys the window, which ends the local loop.
    void EndModal(int result);
    // Inside the local loop ending is EndModal; otherwise the dialog's End.
    void End(INT_PTR result) override;

    int Result() const { return m_result; }

protected:
    // The loop: runs while the window exists; WM_QUIT destroys the window (not posted again).
    void RunLocalLoop();

    int32_t m_result = 2;
    bool m_inLocalLoop = false;
};

// Size handlers of resizable windows, registered for the record by RestoreSize.
INT_PTR MinimumSizeHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
INT_PTR SizeHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);

// Sizes a resizable window in character cells (width x 4 and height x 8 dialog units) with the minimum
// likewise: the minimum goes into the record and the size is restored from the section.
void InitResizableSize(LWindow& window, LSizeRecord& record, const wchar_t* section, int width, int height,
                       int minimumWidth, int minimumHeight);
// Reads "Width" and "Height" of the section (the defaults when missing), raises values below the
// record's minimum and writes them back, sizes the window and registers the size handlers.
void RestoreSize(LWindow& window, LSizeRecord& record, const wchar_t* section, int defaultWidth, int defaultHeight);
