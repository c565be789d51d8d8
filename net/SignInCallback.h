// Sign-in callbacks: the browser hands a finished sign-in back to the editor as a "qib.quorvel:" URL
// (on the command line or from a second start). A callback is taken only while a sign-in of its kind
// is pending, so an outside program cannot push a sign-in the user never started.
#pragma once

enum class SignInKind { Flickr, Dropbox, Google };

// The sign-in flow marks its kind pending when it sends the user to the browser, and clears it when
// it gives up.
void BeginPendingSignIn(SignInKind kind);
void EndPendingSignIn(SignInKind kind);
bool IsSignInPending(SignInKind kind);

// Runs the handler of a callback URL: "qib.quorvel:" and "flickrauth", "dropboxauth" or "googleauth",
// then the end or anything but a letter or digit. False, with nothing changed, for any other URL and
// for a kind without a pending sign-in; an accepted callback ends its pending sign-in. The flows that
// finish the sign-in come with the network services.
bool HandleSignInCallback(const wchar_t* url);

// The state of the sign-in flows' browser check; 5 while it keeps the editor from bringing its window
// to the front. 0 until the flows that run the check come with the network services.
int CheckBrowserState();
