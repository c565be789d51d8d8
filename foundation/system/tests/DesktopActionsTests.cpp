#include "foundation/system/DesktopActions.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cwchar>

namespace {

TEST(DesktopActionsTest, ComGuardUndoesOnlyWhatItDid)
{
    {
        LComInit outer;
        EXPECT_TRUE(outer.IsInitialised());
        LComInit inner; // already initialised on this thread: S_FALSE, still balanced
        EXPECT_TRUE(inner.IsInitialised());
    }
    // A thread in the other apartment mode cannot be initialised again and is left alone.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    {
        LComInit guard;
        EXPECT_FALSE(guard.IsInitialised());
    }
    CoUninitialize();
}

TEST(DesktopActionsTest, ProgramThatCannotStartGivesZero)
{
    EXPECT_EQ(0, RunProcessAndWaitIdle(L"Z:\\no\\such\\program.exe", SW_HIDE));
}

TEST(DesktopActionsTest, AntivirusNameIsAlwaysATerminatedText)
{
    wchar_t name[260];
    wmemset(name, L'x', 260);
    GetAntivirusProductName(name);
    EXPECT_LT(wcslen(name), 260u);
}

} // namespace
