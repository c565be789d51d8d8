// GDI+ is started once for the whole test program, as the application does at start-up. Shared by
// the test programs that draw with it (imaging's brush tips, the UI toolkit).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace {

class GdiplusSession : public ::testing::Environment {
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token); }

private:
    ULONG_PTR token = 0;
};

const auto* const session = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

} // namespace
