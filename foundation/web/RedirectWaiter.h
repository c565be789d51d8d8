// The hand-back of OAuth sign-ins: the browser opens a "qib.quorvel:" URL, which reaches the program
// (on the command line or from a second instance) and is routed to the sign-in that waits for it.
//
// A waiter takes a redirect only when its query or fragment carries "state=" with the value the
// sign-in put into its request, so a URL crafted elsewhere cannot complete a sign-in.
#pragma once

#include "foundation/text/LString.h"
#include "foundation/threads/LTaskContext.h"

using RedirectCallback = void (*)(void* context, const wchar_t* url);

// The process-wide list of waiters {name, callback, context}, guarded by one lock under which the
// callbacks run.
class RedirectWaiterRegistry {
public:
    RedirectWaiterRegistry();
    ~RedirectWaiterRegistry();
    RedirectWaiterRegistry(const RedirectWaiterRegistry&) = delete;
    RedirectWaiterRegistry& operator=(const RedirectWaiterRegistry&) = delete;

    bool Add(const wchar_t* name, RedirectCallback callback, void* context);
    // Removes the first entry with the name.
    void Remove(const wchar_t* name);
    // Calls the callback of the first entry named name with the URL; false when none has the name.
    bool Deliver(const wchar_t* name, const wchar_t* url);

private:
    struct Entry {
        Entry* next;
        wchar_t name[MAX_PATH];
        RedirectCallback callback;
        void* context;
    };
    Entry* m_head = nullptr;
    CRITICAL_SECTION m_lock;
};

RedirectWaiterRegistry& GetRedirectWaiterRegistry();

class RedirectWaiter {
public:
    // Registers under name (259 characters at most) in the process-wide registry; expectedState is
    // the state value of the sign-in request (a waiter without one takes no redirect).
    RedirectWaiter(const wchar_t* name, const wchar_t* expectedState);
    ~RedirectWaiter();
    RedirectWaiter(const RedirectWaiter&) = delete;
    RedirectWaiter& operator=(const RedirectWaiter&) = delete;

    HANDLE Event() const { return m_event; }
    // The URL after the scheme (and "//"), query included, once a redirect came.
    const LString& ReceivedUrl() const { return m_url; }

private:
    static void OnRedirect(void* context, const wchar_t* url);

    wchar_t m_name[MAX_PATH];
    LString m_expectedState;
    HANDLE m_event;
    LString m_url;
};

// Routes a "qib.quorvel:" URL: the text after the scheme and an optional "//", up to "?" or "#" and
// without one trailing "/", names the waiter. URLs that no waiter expects are ignored.
void DispatchRedirectUrl(RedirectWaiterRegistry& registry, const wchar_t* url);

// Opens a web page in the user's browser; true when it was handed over.
using BrowserOpenFunction = bool (*)(const wchar_t* url);
// Test seam: the function WaitForBrowserRedirect opens pages with (null: the shell's default browser).
// Returns the one installed before.
BrowserOpenFunction SetBrowserOpenerForTesting(BrowserOpenFunction open);

// Opens the sign-in page (http or https only) in the default browser and waits, with a marquee and
// two status lines, until the waiter's redirect comes (0) or the user cancels (1); 2 when the page
// could not be opened.
LWaitResult WaitForBrowserRedirect(LTaskContext& task, RedirectWaiter& waiter, const wchar_t* signInUrl);
