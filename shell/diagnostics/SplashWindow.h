// The splash window: a borderless, topmost picture window that shows the product picture, name,
// version, distributor and web address while the editor starts, with four chevrons fading in. In
// About mode the same object paints the About window's picture, with the build date in the version
// line, and neither animates nor closes itself.
#pragma once

#include "graphics/LResourceBitmap.h"

#include <windows.h>

class SplashWindow {
public:
    enum Mode { kStartMode = 0, kAboutMode = 1 };

    // Loads the picture ("splash.jpg" of the program folder when it exists, else resource 338 of type
    // 800) and registers the window class "LAW".
    explicit SplashWindow(Mode mode);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Creates and shows the window centred on the main window's monitor, unless it exists.
    void ShowSplash();
    SIZE PictureSize() const;
    HWND Handle() const { return m_window; }
    bool HasPicture() const { return m_picture.bitmap != nullptr; }

    // Paints picture and texts into a client rectangle of a device context (the window's own paint,
    // and the About window's picture).
    void Paint(HDC dc, const RECT& client);

    // The window procedure's handling; exposed for the tests' posted messages.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void PaintAnimation(HDC dc, double sx, double sy);
    void Destroy();

    Mode m_mode;
    HWND m_window = nullptr;
    RECT m_linkRect = {};
    RECT m_animationRect = {};
    LOlePicture m_picture;
};

// The scale of the splash for a screen DPI: 1 or more rounded to whole numbers (halves away from
// zero); below 96 DPI 1 / 2^n with n the rounded base-2 logarithm of 96 / DPI.
double SplashScaleForDpi(int dpi);

// The path of the program folder's "splash.jpg" into out (260 characters). The shared data folder
// is not looked at: any user could plant a picture there.
void SplashPicturePath(wchar_t* out);

// The run's splash in start mode, shown at once (null without memory); destroyed with its window.
void* ShowStartupSplash();
void DestroySplash(void* splash);
