// The base of the picture-browsing windows (clip art, templates): a dialog with its own keyboard
// handling that also answers for the size of the pictures it shows.
#pragma once

#include "ui/dialogs/LDialogWithKeys.h"

#include <cstdint>

// What a window that lays out pictures asks of the one that knows their size; the base answers
// nothing (0 by 0).
class LSizeSource {
public:
    virtual ~LSizeSource() = default;
    virtual SIZE GetPictureSize() const { return SIZE{0, 0}; }
};

class ImageBrowserWindow : public LDialogWithKeys, public LSizeSource {
public:
    ImageBrowserWindow() = default;

    // Closing the browser counts as a choice: the window ends with 1.
    void Cancel() override { End(1); }

    const wchar_t* Title() const { return m_title; }

protected:
    const wchar_t* m_title = L"";
    uint32_t m_state = 0;
};
