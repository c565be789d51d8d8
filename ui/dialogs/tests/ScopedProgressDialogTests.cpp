#include "testsupport/DialogFixture.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <gtest/gtest.h>

TEST(ScopedProgressDialog, ShownOverTheDisabledOwnerForTheObjectsLife)
{
    HWND owner = CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND progressWindow = nullptr;
    {
        ScopedProgressDialog progress(owner, L"Working");
        progressWindow = progress.Handle();
        ASSERT_NE(progressWindow, nullptr);
        EXPECT_TRUE(IsWindow(progressWindow));
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(progress.Owner(), owner);
        wchar_t title[32] = {};
        GetWindowTextW(progressWindow, title, 32);
        EXPECT_STREQ(title, L"Working");
        progress.SetProgress(0.5);
        uitest::Pump();
    }
    EXPECT_FALSE(IsWindow(progressWindow));
    EXPECT_TRUE(IsWindowEnabled(owner));

    // Cancel closes the window at once; the destructor then has nothing left to close.
    {
        ScopedProgressDialog progress(owner, L"Again");
        HWND handle = progress.Handle();
        progress.Cancel();
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(progress.Handle(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    DestroyWindow(owner);
}
