#include "net/SignInCallback.h"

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
        // An accepted callback ends its sign-in; a refused one leaves it as it was.
        EXPECT_EQ(c.pendingDropbox && !c.accepted, IsSignInPending(SignInKind::Dropbox)) << c.url;
    }
    BeginPendingSignIn(SignInKind::Flickr);
    EXPECT_TRUE(HandleSignInCallback(L"qib.quorvel:flickrauth&oauth_token=t"));
    EXPECT_FALSE(HandleSignInCallback(L"qib.quorvel:flickrauth&oauth_token=t")); // used once
    EXPECT_FALSE(HandleSignInCallback(nullptr));
}

} // namespace
