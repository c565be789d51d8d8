#include "net/SignInCallback.h"

#include "foundation/web/RedirectWaiter.h"

#include <gtest/gtest.h>

namespace {

TEST(SignInCallbackTest, RefusedUnlessItsKindIsPending)
{
    struct Case {
        const wchar_t* url;
        bool pendingDropbox;
        bool accepted;
    };
    const Case cases[] = {
            {L"qib.quorvel:dropboxauth?code=1", false, false}, // nobody started a sign-in
            {L"qib.quorvel:dropboxauth?code=1", true, true},
            {L"qib.quorvel:dropboxauth", true, true},
            {L"qib.quorvel:googleauth?code=1", true, false}, // another kind is pending
            {L"qib.quorvel:dropboxauthx", true, false},
            {L"QIB.QUORVEL:dropboxauth", true, false},
            {L"qib.quorvel:", true, false},
            {L"dropboxauth", true, false},
    };
    for (const Case& c : cases) {
        EndPendingSignIn(SignInKind::Dropbox);
        EndPendingSignIn(SignInKind::Google);
        if (c.pendingDropbox)
            BeginPendingSignIn(SignInKind::Dropbox);
        EXPECT_EQ(c.accepted, HandleSignInCallback(c.url)) << c.url;
        // Only the sign-in itself ends its pending state: a stray callback cannot use it up.
        EXPECT_EQ(c.pendingDropbox, IsSignInPending(SignInKind::Dropbox)) << c.url;
    }
    EndPendingSignIn(SignInKind::Dropbox);
    EXPECT_FALSE(HandleSignInCallback(nullptr));
}

TEST(SignInCallbackTest, AcceptedCallbackReachesOnlyTheWaiterWithItsState)
{
    BeginPendingSignIn(SignInKind::Flickr);
    RedirectWaiter waiter(L"flickrauth", L"s1");
    // Without the state, or with another, the waiter ignores the URL.
    EXPECT_TRUE(HandleSignInCallback(L"qib.quorvel:flickrauth?oauth_token=t"));
    EXPECT_TRUE(HandleSignInCallback(L"qib.quorvel:flickrauth?state=s2&oauth_token=t"));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(waiter.Event(), 0));
    EXPECT_TRUE(HandleSignInCallback(L"qib.quorvel:flickrauth?state=s1&oauth_token=t&oauth_verifier=v"));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(waiter.Event(), 0));
    EXPECT_STREQ(L"flickrauth?state=s1&oauth_token=t&oauth_verifier=v", waiter.ReceivedUrl().Text());
    EndPendingSignIn(SignInKind::Flickr);
    EXPECT_FALSE(HandleSignInCallback(L"qib.quorvel:flickrauth?state=s1"));
}

} // namespace
