#include "foundation/web/RedirectWaiter.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/TextHelpers.h"

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr wchar_t kScheme[] = L"qib.quorvel:";
constexpr size_t kSchemeLength = 12;

// The value of parameter key in a query or fragment ("a=1&state=xyz"), compared as raw text.
bool ParameterEquals(const wchar_t* parameters, const wchar_t* key, const wchar_t* expected)
{
    const size_t keyLength = wcslen(key);
    const size_t expectedLength = wcslen(expected);
    for (const wchar_t* at = parameters; at && *at;) {
        const wchar_t* end = at;
        while (*end && *end != L'&' && *end != L'#' && *end != L'?')
            ++end;
        if (static_cast<size_t>(end - at) == keyLength + 1 + expectedLength && wcsncmp(at, key, keyLength) == 0 &&
            at[keyLength] == L'=' && wcsncmp(at + keyLength + 1, expected, expectedLength) == 0)
            return true;
        at = *end ? end + 1 : end;
    }
    return false;
}

bool OpenInShellBrowser(const wchar_t* url)
{
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

BrowserOpenFunction g_openBrowser = OpenInShellBrowser;

} // namespace

BrowserOpenFunction SetBrowserOpenerForTesting(BrowserOpenFunction open)
{
    const BrowserOpenFunction previous = g_openBrowser;
    g_openBrowser = open ? open : OpenInShellBrowser;
    return previous;
}

RedirectWaiterRegistry::RedirectWaiterRegistry()
{
    InitializeCriticalSection(&m_lock);
}

RedirectWaiterRegistry::~RedirectWaiterRegistry()
{
    while (m_head) {
        Entry* next = m_head->next;
        LFree(m_head);
        m_head = next;
    }
    DeleteCriticalSection(&m_lock);
}

bool RedirectWaiterRegistry::Add(const wchar_t* name, RedirectCallback callback, void* context)
{
    auto* entry = static_cast<Entry*>(LMalloc(sizeof(Entry)));
    if (!entry)
        return false;
    entry->next = nullptr;
    CopyToBufferW(entry->name, name ? name : L"", MAX_PATH);
    entry->callback = callback;
    entry->context = context;
    EnterCriticalSection(&m_lock);
    Entry** link = &m_head;
    while (*link)
        link = &(*link)->next;
    *link = entry;
    LeaveCriticalSection(&m_lock);
    return true;
}

void RedirectWaiterRegistry::Remove(const wchar_t* name)
{
    EnterCriticalSection(&m_lock);
    for (Entry** link = &m_head; *link; link = &(*link)->next) {
        if (CompareWideStrings((*link)->name, name) == 0) {
            Entry* entry = *link;
            *link = entry->next;
            LFree(entry);
            break;
        }
    }
    LeaveCriticalSection(&m_lock);
}

bool RedirectWaiterRegistry::Deliver(const wchar_t* name, const wchar_t* url)
{
    bool found = false;
    EnterCriticalSection(&m_lock);
    for (Entry* entry = m_head; entry; entry = entry->next) {
        if (CompareWideStrings(entry->name, name) == 0) {
            entry->callback(entry->context, url);
            found = true;
            break;
        }
    }
    LeaveCriticalSection(&m_lock);
    return found;
}

RedirectWaiterRegistry& GetRedirectWaiterRegistry()
{
    static RedirectWaiterRegistry registry;
    return registry;
}

RedirectWaiter::RedirectWaiter(const wchar_t* name, const wchar_t* expectedState) : m_expectedState(expectedState)
{
    CopyToBufferW(m_name, name ? name : L"", MAX_PATH);
    m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    GetRedirectWaiterRegistry().Add(m_name, OnRedirect, this);
}

RedirectWaiter::~RedirectWaiter()
{
    GetRedirectWaiterRegistry().Remove(m_name);
    if (m_event)
        CloseHandle(m_event);
}

void RedirectWaiter::OnRedirect(void* context, const wchar_t* url)
{
    auto* waiter = static_cast<RedirectWaiter*>(context);
    if (waiter->m_expectedState.IsEmpty())
        return;
    const wchar_t* parameters = wcspbrk(url, L"?#");
    if (!parameters || !ParameterEquals(parameters + 1, L"state", waiter->m_expectedState.Text()))
        return;
    waiter->m_url.Assign(url);
    SetEvent(waiter->m_event);
}

void DispatchRedirectUrl(RedirectWaiterRegistry& registry, const wchar_t* url)
{
    if (!url || _wcsnicmp(url, kScheme, kSchemeLength) != 0)
        return;
    const wchar_t* rest = url + kSchemeLength;
    if (rest[0] == L'/' && rest[1] == L'/')
        rest += 2;
    wchar_t name[MAX_PATH];
    size_t length = 0;
    while (rest[length] && rest[length] != L'?' && rest[length] != L'#' && length < MAX_PATH - 1) {
        name[length] = rest[length];
        ++length;
    }
    if (length > 0 && name[length - 1] == L'/')
        --length;
    if (length == 0)
        return;
    name[length] = 0;
    registry.Deliver(name, rest);
}

LWaitResult WaitForBrowserRedirect(LTaskContext& task, RedirectWaiter& waiter, const wchar_t* signInUrl)
{
    // Only web pages are opened: the shell would run anything else it is given.
    if (!signInUrl || (_wcsnicmp(signInUrl, L"https://", 8) != 0 && _wcsnicmp(signInUrl, L"http://", 7) != 0))
        return LWaitTimedOut;
    if (!g_openBrowser(signInUrl))
        return LWaitTimedOut;
    task.BeginMarquee();
    task.SetStatusText(L"Waiting for redirect from web browser", 0);
    task.SetStatusText(L"Click Cancel if there is a problem in the browser.", 1);
    const LWaitResult result = task.Wait(waiter.Event());
    task.EndMarquee();
    return result;
}
