// Sign-in callbacks: the browser hands a finished sign-in back to the editor as a "qib.quorvel:" URL
// (on the command line or from a second start). A callback is taken only while a sign-in of its kind
// is pending, so an outside program cannot push a sign-in the user never started.
#pragma once

#include <cstddef>

enum class SignInKind { Flickr, Dropbox, Google };

// count random bytes from the system's generator (the clock and process id when it fails).
void MakeRandomBytes(void* bytes, size_t count);
// A fresh random state of 32 hexadecimal digits (33 bytes with the terminator) for a sign-in's hand-back.
void MakeSignInState(char* state);

// The sign-in flow marks its kind pending when it sends the user to the browser, and clears it when
// it gives up.
void BeginPendingSignIn(SignInKind kind);
void EndPendingSignIn(SignInKind kind);
bool IsSignInPending(SignInKind kind);

// Runs the handler of a callback URL: "qib.quorvel:" and "flickrauth", "dropboxauth" or "googleauth",
// then the end or anything but a letter or digit. False, with nothing changed, for any other URL and
// for a kind without a pending sign-in. Otherwise the URL goes to the waiter of that name
// (DispatchRedirectUrl), which takes it only with the state of its request; the sign-in ends its
// pending state itself when it stops waiting, so a stray URL cannot use it up.
bool HandleSignInCallback(const wchar_t* url);

// The default browser's kind (GetDefaultBrowserKind): 5, Edge, keeps the editor from bringing its
// window to the front, since Edge then keeps the hand-back page in front of it.
int CheckBrowserState();
// Unless the default browser is Edge, makes the process's visible top-level window without owner not
// top-most and puts it in the foreground.
void BringMainWindowToFront();
