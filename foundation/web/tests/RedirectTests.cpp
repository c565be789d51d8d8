#include "foundation/settings/LSettings.h"
#include "foundation/web/RedirectWaiter.h"
#include "foundation/web/UrlProtocol.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

bool Received(const RedirectWaiter& waiter)
{
    return WaitForSingleObject(waiter.Event(), 0) == WAIT_OBJECT_0;
}

} // namespace

TEST(RedirectWaiter, UrlsReachTheWaiterTheyName)
{
    RedirectWaiterRegistry& registry = GetRedirectWaiterRegistry();
    const struct {
        const wchar_t* url;
        bool reaches;
        const wchar_t* received;
    } cases[] = {
            {L"qib.quorvel://callback/?code=1&state=s1", true, L"callback/?code=1&state=s1"},
            {L"qib.quorvel:callback#state=s1&token=t", true, L"callback#state=s1&token=t"},
            {L"QIB.QUORVEL://callback?state=s1", true, L"callback?state=s1"},
            {L"qib.quorvel:///", false, nullptr},
            {L"qib.quorvel:///callback?state=s1", false, nullptr},
            {L"qib.quorvel://callback?state=s2", false, nullptr}, // somebody else's state
            {L"qib.quorvel://callback?state=s1x", false, nullptr},
            {L"qib.quorvel://callback?xstate=s1", false, nullptr},
            {L"qib.quorvel://callback", false, nullptr}, // no state at all
            {L"qib.quorvel://other?state=s1", false, nullptr},
            {L"http://callback?state=s1", false, nullptr},
    };
    for (const auto& c : cases) {
        RedirectWaiter waiter(L"callback", L"s1");
        DispatchRedirectUrl(registry, c.url);
        EXPECT_EQ(c.reaches, Received(waiter)) << c.url;
        if (c.received) {
            EXPECT_STREQ(c.received, waiter.ReceivedUrl().Text()) << c.url;
        }
    }
}

TEST(RedirectWaiter, OnlyTheFirstOfTwoNamesakesReceives)
{
    RedirectWaiter first(L"googleauth", L"abc");
    RedirectWaiter second(L"googleauth", L"abc");
    DispatchRedirectUrl(GetRedirectWaiterRegistry(), L"qib.quorvel:googleauth?state=abc");
    EXPECT_TRUE(Received(first));
    EXPECT_FALSE(Received(second));

    RedirectWaiter noState(L"dropboxauth", L"");
    DispatchRedirectUrl(GetRedirectWaiterRegistry(), L"qib.quorvel:dropboxauth?state=");
    EXPECT_FALSE(Received(noState));
}

TEST(UrlProtocol, RegistersTheSchemeUnderTheGivenRoot)
{
    const wchar_t testPath[] = L"Software\\Qib Software\\QuorvelUrlTest";
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, testPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr));
    ASSERT_TRUE(RegisterUrlProtocol(root, L"C:\\Program Files\\Quorvel\\quorvel.exe"));
    wchar_t text[MAX_PATH];
    const struct {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
            {L"Software\\Classes\\qib.quorvel", nullptr, L"URL:Quorvel Protocol"},
            {L"Software\\Classes\\qib.quorvel", L"URL Protocol", L""},
            {L"Software\\Classes\\qib.quorvel\\DefaultIcon", nullptr, L"\"C:\\Program Files\\Quorvel\\quorvel.exe,1\""},
            {L"Software\\Classes\\qib.quorvel\\shell\\open\\command", nullptr,
             L"\"C:\\Program Files\\Quorvel\\quorvel.exe\" \"%1\""},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ReadRegistryString(text, root, c.path, c.name, L"<missing>")) << c.path;
        EXPECT_STREQ(c.value, text) << c.path;
    }
    RegCloseKey(root);
    SHDeleteKeyW(HKEY_CURRENT_USER, testPath);
}
