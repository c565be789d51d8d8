#include "shell/diagnostics/SplashWindow.h"

#include <gtest/gtest.h>

#include <string>

TEST(SplashWindow, ScaleFollowsTheScreenDpi)
{
    const struct {
        int dpi;
        double scale;
    } cases[] = {{96, 1.0}, {120, 1.0}, {144, 2.0}, {48, 0.5}, {192, 2.0}, {240, 3.0}, {72, 1.0}, {24, 0.25}};
    for (const auto& row : cases)
        EXPECT_EQ(row.scale, SplashScaleForDpi(row.dpi)) << row.dpi;
}

TEST(SplashWindow, PictureComesFromTheProgramOnly)
{
    // Without "splash.jpg" beside the program, the picture resource of the program is used.
    wchar_t path[MAX_PATH];
    SplashPicturePath(path);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    EXPECT_EQ(folder + L"splash.jpg", std::wstring(path));

    SplashWindow splash(SplashWindow::kAboutMode);
    ASSERT_TRUE(splash.HasPicture());
    const SIZE size = splash.PictureSize();
    EXPECT_EQ(460, size.cx);
    EXPECT_EQ(260, size.cy);
}

TEST(SplashWindow, StartSplashShowsAndClosesWhenTheProgramLosesActivation)
{
    void* splash = ShowStartupSplash();
    ASSERT_NE(nullptr, splash);
    auto* window = static_cast<SplashWindow*>(splash);
    HWND handle = window->Handle();
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_NE(0, GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SendMessageW(handle, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(nullptr, window->Handle());
    DestroySplash(splash);
}
