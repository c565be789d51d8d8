#include <gtest/gtest.h>

#include <string>

#include "setup/UpdateCheck.h"

struct VersionCheckRequest {
    int calls = 0;
    uint32_t value = 0;
    std::wstring status;
};

namespace {

int FakeCheck(LTaskContext& task, VersionCheckRequest* request, uint32_t value)
{
    ++request->calls;
    request->value = value;
    task.SetStatusText(L"fake check", 0);
    return request->calls == 1 ? 0 : 7;
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetVersionCheck(&FakeCheck); }
    void TearDown() override { SetVersionCheck(m_previous); }
    VersionCheckFunction m_previous = nullptr;
};

TEST_F(UpdateCheck, TaskBodyStoresTheCheckResultInTheWindow)
{
    VersionCheckRequest request;
    UpdateCheckDialog window(&request, 0x12345678u);
    EXPECT_STREQ(L"Checking for Updates", window.Title());
    EXPECT_EQ(kVersionCheckUnavailable, window.Result()) << "before the body runs";

    EXPECT_TRUE(RunUpdateCheckTask(&window));
    EXPECT_EQ(1, request.calls);
    EXPECT_EQ(0x12345678u, request.value);
    EXPECT_EQ(0, window.Result());

    // A failing check's code is kept as it is, and the body still reports that it ran.
    EXPECT_TRUE(window.RunTask());
    EXPECT_EQ(7, window.Result());
}

TEST_F(UpdateCheck, StandInAnswersUnavailableWithoutCallingOut)
{
    EXPECT_EQ(&FakeCheck, SetVersionCheck(nullptr));
    VersionCheckRequest request;
    UpdateCheckDialog window(&request, 1);
    window.SetResult(0);
    EXPECT_TRUE(RunUpdateCheckTask(&window));
    EXPECT_EQ(kVersionCheckUnavailable, window.Result());
    EXPECT_EQ(0, request.calls);
}

} // namespace
